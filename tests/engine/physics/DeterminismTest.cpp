/*
 * Plays the same physics scene twice and compares the recorded motion bit for bit. Each run builds
 * its own engine and objects in the same order, applies two impulses at fixed frame numbers and
 * appends five floats per piece per frame to the outcome. The comparison relies on this fixed
 * order, since the recorded numbers carry no labels. Contacts are counted as well, to show that
 * the pieces did collide.
 */
#include "PhysicsScene.h"

#include <bit>
#include <cstdint>

namespace physics_test {
namespace {

struct Outcome {
    std::vector<std::uint32_t> bits; // x, y, rotation and velocity of every piece, every frame
    long contacts = 0;
};

// Five pieces and a ball in a walled box, flicked twice; every value that moves is recorded.
Outcome playScenario() {
    eng::Engine engine;
    engine.setPhysics(std::make_unique<eng::Box2DWorld>());
    std::vector<eng::GameObject*> pieces;
    for (int i = 0; i < 5; ++i) {
        auto* piece = eng::GameObject::create("Piece", "Player");
        // The pieces stand 2 apart in x, at y = -0.6 for even numbers and 0.7 for odd ones, so
        // with a radius of 0.6 they start clear of each other.
        piece->transform().setPosition({-4.0f + 2 * static_cast<float>(i), (i % 2) * 1.3f - 0.6f, -0.5f});
        auto* rb = piece->addComponent<eng::Rigidbody>();
        rb->drag = 0.7f;
        piece->addComponent<eng::SphereCollider>()->radius = 0.6f;
        piece->addComponent<ContactLog>();
        pieces.push_back(piece);
    }
    auto* ball = eng::GameObject::create("Ball", "ball");
    ball->addComponent<eng::Rigidbody>()->drag = 0.6f;
    ball->addComponent<eng::SphereCollider>()->radius = 0.3f;
    ball->addComponent<ContactLog>();
    pieces.push_back(ball);
    const eng::Vec3 walls[][2] = {{{0, 5, 0}, {20, 1, 1}},
                                  {{0, -5, 0}, {20, 1, 1}},
                                  {{10, 0, 0}, {1, 10, 1}},
                                  {{-10, 0, 0}, {1, 10, 1}}};
    for (const auto& wall : walls) {
        auto* object = eng::GameObject::create("Wall", "border");
        object->transform().setPosition(wall[0]);
        // A slight turn of 3 degrees, so that the walls do not lie exactly along the axes.
        object->transform().setEulerAngles({0, 0, 3});
        object->addComponent<eng::BoxCollider>()->size = wall[1];
        eng::PhysicMaterial rubber{0.4f, 0.8f};
        object->getComponent<eng::BoxCollider>()->material = rubber;
    }

    Outcome outcome;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 1) {
            pieces[0]->getComponent<eng::Rigidbody>()->addForce({40, 7, 0}, eng::ForceMode::Impulse);
        }
        if (frame == 50) {
            pieces[4]->getComponent<eng::Rigidbody>()->addForce({-30, -11, 0}, eng::ForceMode::Impulse);
        }
        engine.runFrame(kFrame);
        for (auto* piece : pieces) {
            eng::Vec3 p = piece->transform().position();
            eng::Vec3 v = piece->getComponent<eng::Rigidbody>()->velocity();
            for (float value : {p.x, p.y, piece->transform().eulerAngles().z, v.x, v.y}) {
                // Raw bits are stricter than comparing floats: 0 and -0 are equal as floats but
                // differ here.
                outcome.bits.push_back(std::bit_cast<std::uint32_t>(value));
            }
        }
    }
    for (auto* piece : pieces) {
        // Entries and exits both count, and a meeting of two pieces is written down by each.
        outcome.contacts += static_cast<long>(piece->getComponent<ContactLog>()->lines.size());
    }
    return outcome;
}

TEST(PhysicsDeterminism, TheSameInputsGiveTheSamePositionsBitForBit) {
    Outcome first = playScenario();
    Outcome second = playScenario();
    EXPECT_GT(first.contacts, 4); // the pieces really met each other and the walls
    EXPECT_EQ(first.contacts, second.contacts);
    EXPECT_EQ(first.bits, second.bits);
}

} // namespace
} // namespace physics_test
