/*
 * Tests packing a match snapshot into an event's value list and unpacking it again. One valid
 * sample feeds both tests: the first expects it back unchanged, the second spoils one aspect at a
 * time, in the snapshot or in the encoded list, and expects decoding to give no snapshot.
 */
#include "game/online/MatchSnapshot.h"
#include "game/online/MatchProtocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using matchprotocol::MatchSnapshot;

namespace {

MatchSnapshot sample() {
    MatchSnapshot s;
    s.kind = MatchSnapshot::Kind::TurnEnd;
    s.nextTurnSide = 2;
    s.side1Goals = 2;
    s.side2Goals = 1;
    // Has to agree with the counts above: "121" holds two goals of side 1 and one of side 2.
    s.goalSides = "121";
    s.clock = 97.5f;
    s.ball = {{1.5f, -2, -0.5f}, {0.25f, 0, 0}};
    // Every unit gets different values, so a mix-up of units or sides breaks the equality. At i =
    // 3, side 1 stands at x = -7 and side 2 at x = 7.
    for (int i = 0; i < MatchSnapshot::kUnitsPerSide; ++i) {
        s.side1[i] = {{-10.0f + i, 1, -0.5f}, {}};
        s.side2[i] = {{10.0f - i, -1, -0.5f}, {0, 0.5f * i, 0}};
    }
    return s;
}

} // namespace

TEST(MatchSnapshotTest, ASnapshotSurvivesTheEventContentAndFitsTheWire) {
    MatchSnapshot s = sample();
    RealtimeList content = matchprotocol::encodeSnapshot(s);
    EXPECT_EQ(matchprotocol::decodeSnapshot(content), s);
    EXPECT_TRUE(matchprotocol::contentMatches(matchprotocol::Event::Snapshot, content));
    EXPECT_LE(content.size(), 64u) << "a list on the wire holds at most 64 values";
    EXPECT_EQ(matchprotocol::deliveryOf(matchprotocol::Event::Snapshot), RealtimeDelivery::Reliable);
}

TEST(MatchSnapshotTest, ContentsThatMakeNoSenseAreRefused) {
    struct Case {
        const char* what;
        std::function<void(MatchSnapshot&)> change;
    };
    const std::vector<Case> cases{
        {"a third side", [](MatchSnapshot& s) { s.nextTurnSide = 3; }},
        {"a goal list that does not add up", [](MatchSnapshot& s) { s.goalSides = "12"; }},
        {"a goal by nobody", [](MatchSnapshot& s) { s.goalSides = "1x1"; }},
        {"negative goals",
         [](MatchSnapshot& s) {
             // "11" still matches side 1's two goals, which leaves the count of -1 as the thing to
             // refuse.
             s.side2Goals = -1;
             s.goalSides = "11";
         }},
        {"a clock that is not a number", [](MatchSnapshot& s) { s.clock = NAN; }},
        {"a unit far beyond any number", [](MatchSnapshot& s) { s.side2[3].position.x = INFINITY; }},
        {"an unknown kind", [](MatchSnapshot& s) { s.kind = static_cast<MatchSnapshot::Kind>(7); }},
    };
    for (const auto& c : cases) {
        // A fresh sample per case keeps the changes from adding up.
        MatchSnapshot s = sample();
        c.change(s);
        EXPECT_FALSE(matchprotocol::decodeSnapshot(matchprotocol::encodeSnapshot(s))) << c.what;
    }
    RealtimeList shortened = matchprotocol::encodeSnapshot(sample());
    RealtimeList cut(std::vector<RealtimeValue>(shortened.items().begin(), shortened.items().end() - 1));
    EXPECT_FALSE(matchprotocol::decodeSnapshot(cut)) << "one value short";
    RealtimeList retyped(shortened.items());
    RealtimeList withIntClock{};
    for (size_t i = 0; i < retyped.size(); ++i) {
        // Index 5, counted from zero, is the clock's place and must follow any change in the
        // encoding order. 97 would be a plausible time, so only its type is wrong.
        withIntClock.push_back(i == 5 ? RealtimeValue(int32_t{97}) : retyped.items()[i]);
    }
    EXPECT_FALSE(matchprotocol::decodeSnapshot(withIntClock)) << "an int where the clock's float belongs";
    EXPECT_FALSE(matchprotocol::decodeSnapshot(std::nullopt));
}
