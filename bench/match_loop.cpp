// The match loop against bare Box2D doing the same physical work. A headless autoplay match is played
// once to record, before every physics step, what the game did to the bodies (flicks, teleports, bodies
// switched on or off); then it is played again, timed, and a copy of the same Box2D bodies in a raw
// b2World, with no engine layer and no contact callbacks, replays those changes step by step.
// Prints per step: the whole match loop (behaviours, fixed steps, contacts, the frame's other hooks),
// the engine's physics layer alone (synchronising, stepping, writing back, contacts) and bare Box2D.
#include "bench/HeadlessMatch.h"
#include "engine/app/Engine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/MatchStateDump.h"
#include "game/scenes/BuildList.h"
#include "game/shell/AutoplayBot.h"
#include "game/shell/LanguageManager.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRepeats = 7;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the game changed on one body since the previous step ended.
struct Change {
    int body = 0; // index among the copied bodies
    bool enabled = true;
    b2BodyType type = b2_dynamicBody;
    float damping = 0;
    b2Vec2 position{};
    float angle = 0;
    b2Vec2 velocity{};
    float spin = 0;
};

// One body as the engine's world held it after the first step.
struct BodyCopy {
    b2BodyDef def;
    struct Part {
        b2FixtureDef def; // its shape is set when built: the part may move in memory
        bool round = false;
        b2CircleShape circle;
        b2PolygonShape polygon;
    };
    std::vector<Part> parts;
    b2MassData mass{};
};

struct Recording {
    std::vector<std::vector<Change>> steps; // from the second step on
    std::vector<const b2Body*> sources;     // the engine's bodies in creation order, while it runs
    std::vector<BodyCopy> bodies;
    long long frames = 0;
    std::string dump;
};

BodyCopy copyOf(const b2Body& from) {
    BodyCopy copy;
    b2BodyDef& def = copy.def;
    def.type = from.GetType();
    def.position = from.GetPosition();
    def.angle = from.GetAngle();
    def.linearVelocity = from.GetLinearVelocity();
    def.angularVelocity = from.GetAngularVelocity();
    def.linearDamping = from.GetLinearDamping();
    def.angularDamping = from.GetAngularDamping();
    def.allowSleep = false;
    def.fixedRotation = from.IsFixedRotation();
    def.bullet = from.IsBullet();
    def.enabled = from.IsEnabled();
    def.gravityScale = from.GetGravityScale();
    for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) {
        BodyCopy::Part part;
        part.def.friction = f->GetFriction();
        part.def.restitution = f->GetRestitution();
        part.def.restitutionThreshold = f->GetRestitutionThreshold();
        part.def.density = f->GetDensity();
        part.def.isSensor = f->IsSensor();
        part.def.filter = f->GetFilterData();
        part.round = f->GetType() == b2Shape::e_circle;
        if (part.round) {
            part.circle = *static_cast<const b2CircleShape*>(f->GetShape());
        } else {
            part.polygon = *static_cast<const b2PolygonShape*>(f->GetShape());
        }
        copy.parts.push_back(part);
    }
    from.GetMassData(&copy.mass);
    return copy;
}

// Box2DWorld with a clock around its step and, when recording, a look at the bodies before each step.
class MeasuredPhysics final : public eng::PhysicsWorld {
  public:
    explicit MeasuredPhysics(Recording* recording) : recording_(recording) {}

    void step(float seconds) override {
        inner_.settings() = settings();
        if (recording_ && stepCount_ > 0) {
            recordChanges();
        }
        auto started = Clock::now();
        inner_.step(seconds);
        physicsSeconds += secondsSince(started);
        if (recording_ && stepCount_ == 0) {
            for (const b2Body* b = inner_.simulation().GetBodyList(); b; b = b->GetNext()) {
                recording_->sources.push_back(b);
            }
            std::reverse(recording_->sources.begin(),
                         recording_->sources.end()); // Box2D lists the newest first
            for (const b2Body* b : recording_->sources) {
                recording_->bodies.push_back(copyOf(*b));
            }
        }
        if (recording_) {
            remember();
        }
        ++stepCount_;
        contactsSeen += inner_.simulation().GetContactCount();
    }
    std::optional<eng::RaycastHit> raycast(const eng::Ray& ray, float maxDistance) override {
        return inner_.raycast(ray, maxDistance);
    }
    void forget(eng::Rigidbody& body) override { inner_.forget(body); }
    void forget(eng::Collider& collider) override { inner_.forget(collider); }

    double physicsSeconds = 0;
    long long contactsSeen = 0;
    int stepCount() const { return stepCount_; }

  private:
    struct State {
        bool enabled;
        b2BodyType type;
        float damping;
        b2Vec2 position;
        float angle;
        b2Vec2 velocity;
        float spin;
    };
    // The bodies as the game left them: the transform and the Rigidbody's values.
    std::vector<State> gameSide() const {
        std::vector<State> states;
        for (const b2Body* b : recording_->sources) {
            eng::Rigidbody* rigidbody = nullptr;
            // Box2D 2.4 reads user data through a non-const accessor only
            if (b2Fixture* f = const_cast<b2Body*>(b)->GetFixtureList()) {
                rigidbody = reinterpret_cast<eng::Collider*>(f->GetUserData().pointer)->attachedRigidbody();
            }
            if (!rigidbody) {
                states.push_back({b->IsEnabled(), b->GetType(), b->GetLinearDamping(), b->GetPosition(),
                                  b->GetAngle(), b->GetLinearVelocity(), b->GetAngularVelocity()});
                continue;
            }
            const eng::GameObject& object = rigidbody->gameObject();
            eng::Vec3 p = object.transform().position();
            eng::Vec3 v = rigidbody->velocity();
            states.push_back({object.activeInHierarchy() && !object.isDestroyed(),
                              rigidbody->isKinematic ? b2_kinematicBody : b2_dynamicBody,
                              rigidbody->drag,
                              {p.x, p.y},
                              object.transform().eulerAngles().z * eng::kDeg2Rad,
                              {v.x, v.y},
                              rigidbody->angularVelocity() * eng::kDeg2Rad});
        }
        return states;
    }
    void remember() { last_ = gameSide(); }
    void recordChanges() {
        std::vector<State> now = gameSide();
        std::vector<Change> changes;
        for (size_t i = 0; i < now.size() && i < last_.size(); ++i) {
            const State& a = last_[i];
            const State& b = now[i];
            if (a.enabled != b.enabled || a.type != b.type || a.damping != b.damping ||
                a.position != b.position || a.velocity != b.velocity || a.spin != b.spin ||
                std::abs(a.angle - b.angle) > 1e-4f) {
                changes.push_back({static_cast<int>(i), b.enabled, b.type, b.damping, b.position, b.angle,
                                   b.velocity, b.spin});
            }
        }
        recording_->steps.push_back(std::move(changes));
    }

    eng::Box2DWorld inner_;
    Recording* recording_;
    std::vector<State> last_;
    int stepCount_ = 0;
};

struct MatchRun {
    double loopSeconds = 0;
    double physicsSeconds = 0;
    int steps = 0;
    long long contacts = 0;
};

MatchRun playMatch(Recording* recording) {
    auto folder = std::filesystem::temp_directory_path() / "brassfield-bench";
    std::filesystem::create_directories(folder);
    eng::PlayerPrefs::open(folder / "prefs.sqlite");
    eng::PlayerPrefs::deleteAll();
    MatchRun run;
    {
        eng::Engine engine(eng::Engine::Options{7});
        auto physics = std::make_unique<MeasuredPhysics>(recording);
        MeasuredPhysics* measured = physics.get();
        bench::startMatch(engine, std::move(physics));
        AutoplayBot bot;
        auto started = Clock::now();
        long long frames = bench::playWithBot(engine, bot);
        run.loopSeconds = secondsSince(started);
        run.physicsSeconds = measured->physicsSeconds;
        run.steps = measured->stepCount();
        run.contacts = measured->contactsSeen;
        if (recording) {
            recording->sources.clear(); // they end with the engine
            recording->frames = frames;
            recording->dump = stateDump().dump();
        }
    }
    eng::PlayerPrefs::close();
    return run;
}

// The same bodies, fixtures and masses in a raw world.
std::vector<b2Body*> build(b2World& into, const std::vector<BodyCopy>& copies) {
    std::vector<b2Body*> bodies;
    for (const BodyCopy& copy : copies) {
        b2Body* body = into.CreateBody(&copy.def);
        for (const BodyCopy::Part& part : copy.parts) {
            b2FixtureDef def = part.def;
            def.shape = part.round ? static_cast<const b2Shape*>(&part.circle) : &part.polygon;
            body->CreateFixture(&def);
        }
        if (copy.def.type == b2_dynamicBody) {
            body->SetMassData(&copy.mass);
        }
        bodies.push_back(body);
    }
    return bodies;
}

struct BareRun {
    double seconds = 0;
    long long contacts = 0;
};

// The bodies are copied as they stood after the first step, so every repeat starts alike.
BareRun bareBox2D(const Recording& recording) {
    BareRun run;
    b2World world(b2Vec2(0, 0));
    world.SetAllowSleeping(false);
    std::vector<b2Body*> bodies = build(world, recording.bodies);
    const float step = eng::Time::fixedDeltaTime();
    auto started = Clock::now();
    world.Step(step, 8, 3);
    for (const auto& changes : recording.steps) {
        for (const Change& c : changes) {
            b2Body* body = bodies[static_cast<size_t>(c.body)];
            if (body->IsEnabled() != c.enabled) {
                body->SetEnabled(c.enabled);
            }
            if (body->GetType() != c.type && body->GetType() != b2_staticBody) {
                body->SetType(c.type);
                if (c.type == b2_dynamicBody) {
                    body->SetMassData(&recording.bodies[static_cast<size_t>(c.body)].mass);
                }
            }
            body->SetLinearDamping(c.damping);
            if (body->GetPosition() != c.position || std::abs(body->GetAngle() - c.angle) > 1e-4f) {
                body->SetTransform(c.position, c.angle);
            }
            body->SetLinearVelocity(c.velocity);
            body->SetAngularVelocity(c.spin);
        }
        world.Step(step, 8, 3);
        run.contacts += world.GetContactCount();
    }
    run.seconds = secondsSince(started);
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    eng::Log::setEcho(false);
    Recording recording;
    playMatch(&recording);
    const std::string recordedDump = recording.dump;

    std::vector<double> loop, physics, bare;
    MatchRun last;
    BareRun lastBare;
    for (int i = 0; i < kRepeats; ++i) {
        last = playMatch(nullptr);
        lastBare = bareBox2D(recording);
        loop.push_back(last.loopSeconds / last.steps);
        physics.push_back(last.physicsSeconds / last.steps);
        bare.push_back(lastBare.seconds / static_cast<double>(recording.steps.size() + 1));
    }
    // a control: the timed runs play the recorded match (same seed, same bot)
    Recording check;
    playMatch(&check);
    const bool sameMatch = check.dump == recordedDump && check.steps.size() == recording.steps.size();

    const double loopUs = median(loop) * 1e6, physicsUs = median(physics) * 1e6, bareUs = median(bare) * 1e6;
    std::printf("match: %lld frames, %d physics steps, %zu bodies, same match every run: %s\n",
                recording.frames, last.steps, recording.bodies.size(), sameMatch ? "yes" : "NO");
    std::printf("contacts summed over the steps: engine %lld, bare %lld\n", last.contacts, lastBare.contacts);
    std::printf("per physics step, median of %d runs:\n", kRepeats);
    std::printf("  whole match loop        %8.2f us\n", loopUs);
    std::printf("  engine physics layer    %8.2f us\n", physicsUs);
    std::printf("  bare Box2D              %8.2f us\n", bareUs);
    std::printf("match loop speed / bare Box2D speed:  %.2f (target >= 0.5)\n", bareUs / loopUs);
    std::printf("physics layer speed / bare Box2D speed: %.2f\n", bareUs / physicsUs);
    return sameMatch ? 0 : 1;
}
