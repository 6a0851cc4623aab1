#pragma once

#include "engine/core/Math.h"
#include "services/rooms/RealtimeValue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace matchprotocol {

// The whole match as one device sees it, in side terms (side 1 is the room's master client), so
// both devices read it the same way. The device that had the turn sends one each time the turn
// passes; the other brings its copy to it. It is also sent to a device that took its seat back.
struct MatchSnapshot {
    enum class Kind : std::int32_t {
        TurnEnd = 0, // the sender's turn is over; nextTurnSide plays next
        Resume = 1,  // the other device took its seat back; the match goes on from here
        MatchEnd = 2 // the sender's match is over; the score is final
    };
    struct Body {
        eng::Vec3 position;
        eng::Vec3 velocity;
        bool operator==(const Body&) const = default;
    };
    static constexpr int kUnitsPerSide = 5;

    Kind kind = Kind::TurnEnd;
    std::int32_t nextTurnSide = 1; // 1 or 2
    std::int32_t side1Goals = 0;
    std::int32_t side2Goals = 0;
    std::string goalSides; // every goal of the match in order: '1' or '2' for the side that scored
    float clock = 0;       // match seconds left
    Body ball;
    std::array<Body, kUnitsPerSide> side1; // in formation place order, the goalkeeper first
    std::array<Body, kUnitsPerSide> side2;

    bool operator==(const MatchSnapshot&) const = default;
};

// Longest goal list a snapshot carries; a match ends at the eleventh goal of a side.
inline constexpr size_t kMaxSnapshotGoals = 64;

// The event content: kind, next side, both goal counts, the goal list, the clock, then position and
// velocity of the ball, side 1's units and side 2's units.
RealtimeList encodeSnapshot(const MatchSnapshot& snapshot);
// None for a content of another shape, or one whose numbers make no sense (a side other than 1
// or 2, negative goals, a goal list that does not add up, numbers that are not finite).
std::optional<MatchSnapshot> decodeSnapshot(const std::optional<RealtimeList>& content);

} // namespace matchprotocol
