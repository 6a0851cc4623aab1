#pragma once

#include "engine/core/Math.h"
#include "game/online/MatchSnapshot.h"

#include <array>
#include <vector>

namespace eng {
class GameObject;
class Rigidbody;
} // namespace eng

struct SnapshotFigures {
    int snapshots = 0;           // end-of-turn snapshots received
    int disagreements = 0;       // of those, how many left the screens apart once the turn was settled
    float largestCorrection = 0; // the furthest a body was from the snapshot (moved, when applying)
};

// The bodies of an online match as the snapshot sees them, and the blend that brings this device's
// copy to another device's snapshot over a few frames instead of a visible jump.
class MatchSync {
  public:
    static constexpr int kBlendFrames = 8;
    // Two screens agree on a turn when they show the same score and no body is further apart.
    static constexpr float kAgreementDistance = 0.25f;

    // What this device measured of the snapshots it received; in the state dump, for benchmarks.
    static inline SnapshotFigures figures;

    // server: this device is side 1. apply: bring this device to what it receives; without it the
    // snapshots are only measured, and each device keeps its own run as before snapshots existed.
    MatchSync(bool server, bool apply);

    bool applies() const { return apply_; }
    int localSide() const { return server_ ? 1 : 2; }
    int otherSide() const { return server_ ? 2 : 1; }

    // Positions and velocities of the ball and every unit; the score, clock and turn are the caller's.
    void captureBodies(matchprotocol::MatchSnapshot& snapshot);
    // Measures how far this device is from the snapshot and, when applying, starts the blend
    // towards it. scoreAgrees: whether the scores matched before any settling; countsAsTurn: an
    // end-of-turn snapshot (counted in the figures). Returns the largest distance.
    float receive(const matchprotocol::MatchSnapshot& snapshot, bool scoreAgrees, bool countsAsTurn);
    bool blending() const { return !blend_.empty(); }
    // Once a frame: one step of the blend; the last step hands the bodies their velocities, and the
    // frame after checks that the bodies are where the snapshot had them.
    void step();

  private:
    struct Body {
        eng::GameObject* object = nullptr;
        eng::Rigidbody* body = nullptr;
    };
    struct Blend {
        eng::Rigidbody* body = nullptr;
        eng::Vec3 from;
        eng::Vec3 to;
        eng::Vec3 velocity;
    };
    // Found once, in snapshot order: the ball, side 1's units, side 2's units.
    const std::vector<Body>& bodies();

    bool server_;
    bool apply_;
    std::vector<Body> bodies_;
    std::vector<Blend> blend_;
    std::vector<Blend> settled_; // the last blend's targets, checked on the frame after it
    int frame_ = 0;
};
