/*
 * Flattens a match snapshot into a list of realtime values and rebuilds it on the receiving
 * device. Encoding and decoding visit the bodies through the same walk, so the order of positions
 * and velocities is defined in one place. The decoder trusts nothing about its input: it checks
 * the element count, then the types, then the meaning of the numbers, and returns none at the
 * first failure, so a caller gets a complete snapshot or nothing.
 */
#include "game/online/MatchSnapshot.h"

#include <algorithm>
#include <cmath>

// GCC 12 reports the list inside a vector value as maybe uninitialised when the value is appended
// to the content; it is initialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace matchprotocol {

namespace {

constexpr size_t kHeader = 6; // kind, next side, side 1 goals, side 2 goals, goal list, clock
constexpr size_t kBodies = 1 + 2 * MatchSnapshot::kUnitsPerSide;
// A body takes two elements, position and velocity. With 5 units a side there are 1 + 2 * 5 = 11
// bodies, so a content holds 6 + 2 * 11 = 28 elements.
constexpr size_t kElements = kHeader + 2 * kBodies;

bool finite(eng::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Ball, side 1, side 2: the order of the content.
template <class Snapshot, class Visit> void eachBody(Snapshot& snapshot, Visit visit) {
    // Snapshot is deduced as const when encoding and as mutable when decoding, so the one walk can
    // both read and fill the bodies.
    visit(snapshot.ball);
    for (auto& unit : snapshot.side1) {
        visit(unit);
    }
    for (auto& unit : snapshot.side2) {
        visit(unit);
    }
}

} // namespace

RealtimeList encodeSnapshot(const MatchSnapshot& snapshot) {
    RealtimeList content{RealtimeValue(static_cast<std::int32_t>(snapshot.kind)),
                         RealtimeValue(snapshot.nextTurnSide),
                         RealtimeValue(snapshot.side1Goals),
                         RealtimeValue(snapshot.side2Goals),
                         RealtimeValue(snapshot.goalSides),
                         RealtimeValue(snapshot.clock)};
    eachBody(snapshot, [&content](const MatchSnapshot::Body& body) {
        content.push_back(RealtimeValue(body.position));
        content.push_back(RealtimeValue(body.velocity));
    });
    return content;
}

std::optional<MatchSnapshot> decodeSnapshot(const std::optional<RealtimeList>& content) {
    // The exact count comes first because the item lookups below dereference their results without
    // a check of their own.
    if (!content || content->size() != kElements) {
        return std::nullopt;
    }
    const RealtimeList& in = *content;
    const bool header = in.item(0)->is<std::int32_t>() && in.item(1)->is<std::int32_t>() &&
                        in.item(2)->is<std::int32_t>() && in.item(3)->is<std::int32_t>() &&
                        in.item(4)->is<std::string>() && in.item(5)->is<float>();
    if (!header) {
        return std::nullopt;
    }
    for (size_t i = kHeader; i < kElements; ++i) {
        if (!in.item(i)->is<eng::Vec3>() || !finite(in.get<eng::Vec3>(i, {}))) {
            return std::nullopt;
        }
    }
    MatchSnapshot snapshot;
    const std::int32_t kind = in.get<std::int32_t>(0, -1);
    // The range is checked on the plain integer, before the cast to Kind. MatchEnd has to stay the
    // highest value, as it is the upper bound here.
    if (kind < 0 || kind > static_cast<std::int32_t>(MatchSnapshot::Kind::MatchEnd)) {
        return std::nullopt;
    }
    snapshot.kind = static_cast<MatchSnapshot::Kind>(kind);
    snapshot.nextTurnSide = in.get<std::int32_t>(1, 0);
    snapshot.side1Goals = in.get<std::int32_t>(2, -1);
    snapshot.side2Goals = in.get<std::int32_t>(3, -1);
    snapshot.goalSides = in.get<std::string>(4, "");
    snapshot.clock = in.get<float>(5, NAN);
    const auto count = [&](char side) {
        return static_cast<std::int32_t>(
            std::count(snapshot.goalSides.begin(), snapshot.goalSides.end(), side));
    };
    // The goal list must agree with both counts: "1121" passes only with 3 goals for side 1 and 1
    // for side 2. A negative count fails too, since counting characters cannot give one.
    const bool sensible = (snapshot.nextTurnSide == 1 || snapshot.nextTurnSide == 2) &&
                          snapshot.goalSides.size() <= kMaxSnapshotGoals &&
                          snapshot.goalSides.find_first_not_of("12") == std::string::npos &&
                          count('1') == snapshot.side1Goals && count('2') == snapshot.side2Goals &&
                          std::isfinite(snapshot.clock);
    if (!sensible) {
        return std::nullopt;
    }
    // Reading resumes right after the header: the ball takes elements 6 and 7, side 1 takes 8 to
    // 17 and side 2 takes 18 to 27.
    size_t next = kHeader;
    eachBody(snapshot, [&in, &next](MatchSnapshot::Body& body) {
        body.position = in.get<eng::Vec3>(next++, {});
        body.velocity = in.get<eng::Vec3>(next++, {});
    });
    return snapshot;
}

} // namespace matchprotocol
