/*
 * Compares this device's ball and units with a received snapshot and, when applying, glides them
 * onto it. captureBodies fills a snapshot from the local bodies, receive measures one and may
 * start a blend, and step carries that blend out frame by frame. Capture and receive pair bodies
 * with snapshot slots purely by index, so bodies() and both slot lists must keep the same order.
 */
#include "game/match/MatchSync.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/scenes/PitchLayout.h"

#include <algorithm>
#include <cmath>

using matchprotocol::MatchSnapshot;

namespace {

// Depth is left out: bodies 3 apart in x and 4 in y are 5 apart, whatever their z.
float distance(eng::Vec3 a, eng::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

MatchSync::MatchSync(bool server, bool apply) : server_(server), apply_(apply) {}

// An object that isn't found still gets an entry with null pointers, so later indexes don't shift.
// The pointers are kept from the first call on, so this instance must not be used once those
// objects are destroyed.
const std::vector<MatchSync::Body>& MatchSync::bodies() {
    if (!bodies_.empty()) {
        return bodies_;
    }
    auto add = [this](eng::GameObject* object) {
        bodies_.push_back({object, object ? object->getComponent<eng::Rigidbody>() : nullptr});
    };
    add(eng::GameObject::findWithTag("ball"));
    // Each device names its own units "PlayerUnit-" and the other device's "Player2Unit-".
    for (const char* prefix :
         server_ ? std::array{"PlayerUnit-", "Player2Unit-"} : std::array{"Player2Unit-", "PlayerUnit-"}) {
        // Index 1 is thus "PlayerUnit-1" on the server and "Player2Unit-1" on the other device:
        // the same unit of side 1.
        for (int n = 1; n <= MatchSnapshot::kUnitsPerSide; ++n) {
            add(eng::GameObject::find(eng::cat(prefix, n)));
        }
    }
    return bodies_;
}

void MatchSync::captureBodies(MatchSnapshot& snapshot) {
    const auto& all = bodies();
    std::vector<MatchSnapshot::Body*> slots{&snapshot.ball};
    for (auto& unit : snapshot.side1) {
        slots.push_back(&unit);
    }
    for (auto& unit : snapshot.side2) {
        slots.push_back(&unit);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        // A slot without a local body keeps what the caller put there.
        if (all[i].body) {
            *slots[i] = {all[i].body->position(), all[i].body->velocity()};
        }
    }
}

float MatchSync::receive(const MatchSnapshot& snapshot, bool scoreAgrees, bool countsAsTurn) {
    const auto& all = bodies();
    std::vector<const MatchSnapshot::Body*> slots{&snapshot.ball};
    for (const auto& unit : snapshot.side1) {
        slots.push_back(&unit);
    }
    for (const auto& unit : snapshot.side2) {
        slots.push_back(&unit);
    }
    float largest = 0;
    std::vector<Blend> blend;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!all[i].body) {
            continue;
        }
        const eng::Vec3 here = all[i].body->position();
        // The depth comes from the pitch layout, not from the snapshot, so a glide ends at
        // unitDepth whatever z was received.
        const eng::Vec3 there{slots[i]->position.x, slots[i]->position.y, pitch::unitDepth};
        largest = std::max(largest, distance(here, there));
        blend.push_back({all[i].body, here, there, slots[i]->velocity});
    }
    figures.largestCorrection = std::max(figures.largestCorrection, largest);
    if (countsAsTurn) {
        ++figures.snapshots;
        // Kept apart, the screens show what each has; settled, the blend is checked once it ends.
        if (!apply_ && (!scoreAgrees || largest > kAgreementDistance)) {
            ++figures.disagreements;
        }
    }
    if (apply_) {
        // A snapshot that arrives during a blend replaces it, starting from where the bodies are
        // now. The pending check is dropped too, since its targets are out of date.
        blend_ = std::move(blend);
        frame_ = 0;
        settled_.clear();
        eng::Log::info(eng::cat("Snapshot applied; largest correction ", largest));
    }
    return largest;
}

void MatchSync::step() {
    if (!settled_.empty()) {
        float apart = 0;
        for (const Blend& each : settled_) {
            apart = std::max(apart, distance(each.body->position(), each.to));
        }
        if (apart > kAgreementDistance) {
            ++figures.disagreements;
            eng::Log::warning(eng::cat("After its snapshot a body is still ", apart, " away"));
        }
        settled_.clear();
    }
    if (blend_.empty()) {
        return;
    }
    ++frame_;
    // frame_ is already raised, so the first step moves the bodies. With 8 frames, frame 2 gives t
    // of about 0.16, frame 4 gives 0.5 and frame 8 gives 1, which lands exactly on the target.
    const float t = eng::smoothstep(0, 1, static_cast<float>(frame_) / kBlendFrames);
    const bool last = frame_ >= kBlendFrames;
    for (const Blend& each : blend_) {
        each.body->movePosition(each.from + (each.to - each.from) * t);
        // The bodies stand still while they glide, then move on as the snapshot had them.
        each.body->setVelocity(last ? each.velocity : eng::Vec3{});
        if (last) {
            each.body->setAngularVelocity(0);
        }
    }
    if (last) {
        settled_ = std::move(blend_);
        // A moved-from vector has no guaranteed content, and blending() relies on this one being
        // empty.
        blend_.clear();
    }
}
