/*
 * Builds small scenes from tables of shapes, sends a ray through each and checks which object is
 * hit and how far away. The table test creates its shapes in listed order, casts along +z and
 * clears the scene before the next case. A second test follows the same picking from the pointer
 * through the camera to a button's mouse callback. The last one checks that a ray of zero
 * direction is refused and logged.
 */
#include "PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <optional>

namespace physics_test {
namespace {

using eng::GameObject;
using eng::Vec3;

// Describes one object for build. Position, angles and scale are local, so they are relative to
// the parent when one is named.
struct Shape {
    const char* name;
    bool sphere;
    Vec3 position;
    float extent = 1; // sphere radius, or the edge of a cube
    Vec3 euler{};
    Vec3 scale{1, 1, 1};
    bool active = true;
    bool enabled = true;
    bool trigger = false;
    // The name of a shape listed earlier in the same case, since build looks it up among the
    // objects that already exist.
    const char* parent = nullptr;
};

struct RayCase {
    const char* description;
    std::vector<Shape> shapes;
    // Left empty when the ray should hit nothing; the distance is then not read.
    std::optional<const char*> expected; // the name of the object hit
    float distance = 0;
    Vec3 origin{0, 0, -10};
    float maxDistance = 100;
};

// Attaches the object to its parent first and then sets the local values, so that these end up
// exactly as the table gives them. The size goes to the collider and the scale to the transform,
// which lets a case test the two separately.
GameObject* build(const Shape& shape) {
    auto* object = GameObject::create(shape.name);
    if (shape.parent) {
        object->transform().setParent(&GameObject::find(shape.parent)->transform(), false);
    }
    object->transform().setLocalPosition(shape.position);
    object->transform().setLocalEulerAngles(shape.euler);
    object->transform().setLocalScale(shape.scale);
    eng::Collider* collider = nullptr;
    if (shape.sphere) {
        auto* sphere = object->addComponent<eng::SphereCollider>();
        sphere->radius = shape.extent;
        collider = sphere;
    } else {
        auto* box = object->addComponent<eng::BoxCollider>();
        box->size = Vec3::one() * shape.extent;
        collider = box;
    }
    collider->enabled = shape.enabled;
    collider->isTrigger = shape.trigger;
    object->setActive(shape.active);
    return object;
}

class RaycastTest : public PhysicsScene {};

TEST_F(RaycastTest, TheNearestEnabledColliderOfAnActiveObjectIsHit) {
    // Its near side is at z = -0.5, so a ray from z = -10 meets it after 9.5.
    const Shape ball{"Ball", true, {0, 0, 0}, 0.5f};
    // Distances follow from the near face. The box turned by 45 degrees reaches half its diagonal,
    // 0.7071, towards the ray: 10 - 2 - 0.7071 = 7.2929. The sphere scaled by 3 has a radius of
    // 1.5 and is met at 8.5, before the box at 8.7. The turned bar spans y from -2 to 2 and is hit
    // at 1.5; unturned it ends at 0.25. The child lies at z = 5 - 2 * 2 = 1 with a half edge of 1,
    // which gives 10, ahead of its parent at 14.
    const RayCase cases[] = {
        {"a sphere before a box", {{"Box", false, {0, 0, 3}}, ball}, "Ball", 9.5f},
        {"a box turned about y shows its edge",
         {ball, {"Box", false, {0, 0, -2}, 1, {0, 45, 0}}},
         "Box",
         7.2928932f},
        {"a box stretched along z reaches nearer",
         {{"Ball", true, {0, 0, -4}, 0.5f}, {"Box", false, {0, 0, -3}, 1, {}, {1, 1, 4}}},
         "Box",
         5},
        {"a sphere grows with its largest scale",
         {{"Box", false, {0, 0, -0.8f}}, {"Ball", true, {0, 0, 0}, 0.5f, {}, {1, 3, 1}}},
         "Ball",
         8.5f},
        {"inactive objects and switched-off colliders are passed by",
         {{"Hidden", false, {0, 0, -5}, 1, {}, {1, 1, 1}, false},
          {"Off", false, {0, 0, -4}, 1, {}, {1, 1, 1}, true, false},
          ball},
         "Ball",
         9.5f},
        {"triggers are hit",
         {ball, {"Goal", false, {0, 0, -4}, 1, {}, {1, 1, 1}, true, true, true}},
         "Goal",
         5.5f},
        {"a bar turned about z is hit off its centre",
         {{"Bar", false, {0, 0, 0}, 1, {0, 0, 90}, {4, 0.5f, 1}}},
         "Bar",
         9.5f,
         {0, 1.5f, -10}},
        {"the same bar unturned is missed",
         {{"Bar", false, {0, 0, 0}, 1, {}, {4, 0.5f, 1}}},
         std::nullopt,
         0,
         {0, 1.5f, -10}},
        {"nothing within the distance", {ball}, std::nullopt, 0, {0, 0, -10}, 9},
        {"a ray starting inside a box passes out of it",
         {{"Room", false, {0, 0, -10}, 4}, ball},
         "Ball",
         9.5f},
        {"a child box takes its parent's scale",
         {{"Holder", false, {0, 0, 5}, 1, {}, {2, 2, 2}},
          {"Child", false, {0, 0, -2}, 1, {}, {1, 1, 1}, true, true, false, "Holder"}},
         "Child",
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        for (const auto& shape : c.shapes) {
            build(shape);
        }
        runFrames(1); // the world has seen them; rays do not depend on it
        auto hit = eng::Physics::raycast(eng::Ray{c.origin, {0, 0, 1}}, c.maxDistance);
        if (!c.expected) {
            EXPECT_FALSE(hit) << hit->gameObject->name();
        } else {
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->gameObject->name(), *c.expected);
            EXPECT_EQ(hit->collider, hit->gameObject->getComponent<eng::Collider>());
            EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
            EXPECT_NEAR(hit->point.z, c.origin.z + c.distance, 1e-4f);
        }
        // Shapes left over would stand in the path of the next case's ray.
        clearScene();
    }
}

struct PressCounter : eng::Behaviour {
    int presses = 0;
    void onMouseDown() override { ++presses; }
};

TEST_F(RaycastTest, APressReachesTheButtonUnderThePointerOnlyWhileItsColliderIsOn) {
    auto* camera = GameObject::create("Camera", "MainCamera");
    camera->transform().setPosition({0, 0, -10});
    camera->addComponent<eng::Camera>();
    auto* button = GameObject::create("Btn-Play");
    auto* collider = button->addComponent<eng::BoxCollider>();
    auto* counter = button->addComponent<PressCounter>();
    runFrames(1);

    // The camera looks from x = 0, y = 0, and the middle of the screen is where its axis passes.
    eng::Vec2 middle{eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f};
    auto press = [&] {
        // Down and up arrive in the same frame, so no button is left held when press is called
        // again.
        const eng::InputEvent events[] = {{eng::InputEvent::Type::PointerDown, 0, middle},
                                          {eng::InputEvent::Type::PointerUp, 0, middle}};
        engine.runFrame(kFrame, events);
    };
    press();
    EXPECT_EQ(counter->presses, 1);
    auto hit = eng::Physics::raycast(*camera->getComponent<eng::Camera>(), middle);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, button);

    // The button and its counter stay active, so a count that remains at 1 shows that the collider
    // alone decides whether the press arrives.
    collider->enabled = false;
    press();
    EXPECT_EQ(counter->presses, 1);
}

TEST(RaycastInput, ARayWithoutDirectionIsRefused) {
    eng::Engine engine;
    // Cleared after the engine is built, so that the message found below comes from the raycast.
    eng::Log::clear();
    EXPECT_FALSE(eng::Physics::raycast(eng::Ray{{0, 0, 0}, {0, 0, 0}}));
    EXPECT_TRUE(eng::Log::contains("the ray has no direction"));
}

} // namespace
} // namespace physics_test
