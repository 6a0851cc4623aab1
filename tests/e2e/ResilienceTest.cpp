// Two headless games through a bad network: each reaches the room server through a fault proxy of
// its own, and each pair has a server of its own, so pairs run side by side without meeting.
#include "tests/support/OnlinePair.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Paths of the two programs, the game and the room server, set at build time and handed to each
// OnlinePair below.
const OnlinePrograms kPrograms{BRASSFIELD_GAME_BIN, BRASSFIELD_ROOMS_BIN};

} // namespace

TEST(ResilienceTest, MatchesThroughALossySlowLinkEndWithTheSameScoreOnBothScreens) {
    constexpr int kMatches = 50;
    constexpr int kAtOnce = 10;
    constexpr int kMatchSeconds = 15;
    const FaultProxy::Faults faults{0.05, 150, 50, 0, 0};
    TempFolder folder;
    int agreed = 0;
    // Five rounds of ten: ids 0 to 9, then 10 to 19, up to 40 to 49. Ids stay distinct over all
    // rounds because the pairs share one temp folder. The vector lives inside the loop, so a
    // round's pairs are destroyed before the next round starts. kMatches has to stay a multiple of
    // kAtOnce: with 45 the loop would still play 50 and the final count would not match.
    for (int first = 0; first < kMatches; first += kAtOnce) {
        std::vector<std::unique_ptr<OnlinePair>> pairs;
        for (int id = first; id < first + kAtOnce; ++id) {
            pairs.push_back(std::make_unique<OnlinePair>(kPrograms, folder.path(), id, 30, faults));
            ASSERT_TRUE(pairs.back()->ready());
        }
        // Matches start only after each pair in the round has reported ready.
        startAll(pairs, kMatchSeconds, 90);
        for (auto& pair : pairs) {
            for (int side = 0; side < 2; ++side) {
                ASSERT_EQ(pair->wait(side, 120), 0) << pair->log(side);
            }
            auto host = pair->match(0);
            auto guest = pair->match(1);
            ASSERT_TRUE(host["gameIsFinished"]) << pair->log(0);
            ASSERT_TRUE(guest["gameIsFinished"]) << pair->log(1);
            // Summed over both sides, so it is enough that one of the two counted a snapshot.
            EXPECT_GT(host["snapshots"].get<int>() + guest["snapshots"].get<int>(), 0)
                << "turns were settled";
            // Each screen counts from its own player's view, so the fields are compared crosswise.
            // For a 2:1 win by the host, the host has playerGoals 2 and opponentGoals 1, the guest
            // 1 and 2. goalSides takes opposite flags for the same reason.
            const bool same = host["playerGoals"] == guest["opponentGoals"] &&
                              host["opponentGoals"] == guest["playerGoals"] &&
                              goalSides(host, true) == goalSides(guest, false);
            EXPECT_TRUE(same) << pair->name(0) << " " << goalSides(host, true) << " against "
                              << goalSides(guest, false) << "\n"
                              << pair->log(0) << "\n=====GUEST=====\n"
                              << pair->log(1);
            // Adds 1 or 0. The EXPECT above does not end the test, so one mismatch still lets the
            // remaining pairs be compared.
            agreed += same;
        }
    }
    EXPECT_EQ(agreed, kMatches);
}

TEST(ResilienceTest, ATenSecondCutMidMatchIsFollowedByARejoinAndANormalEnd) {
    TempFolder folder;
    OnlinePair pair(kPrograms, folder.path(), 1, 30, {});
    ASSERT_TRUE(pair.ready());
    pair.start(20, 90);
    // The cut must fall inside a running match, so both logs have to show the game time before the
    // clock for it starts.
    ASSERT_TRUE(pair.bothLog("Game time for OnlineMode", 40)) << pair.log(0) << pair.log(1);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // Only the guest's link is cut. The host stays connected, which is why the two logs are
    // checked for different lines below: the host notes the other player's absence, the guest its
    // own return.
    pair.proxy(1).cut(10);
    ASSERT_EQ(pair.wait(0, 120), 0) << pair.log(0);
    ASSERT_EQ(pair.wait(1, 120), 0) << pair.log(1);
    auto host = pair.match(0);
    auto guest = pair.match(1);
    EXPECT_TRUE(host["gameIsFinished"]);
    EXPECT_TRUE(guest["gameIsFinished"]);
    EXPECT_TRUE(pair.logged(0, "other player is away")) << pair.log(0);
    EXPECT_TRUE(pair.logged(1, "back in the match")) << pair.log(1);
    EXPECT_TRUE(pair.logged(0, "GAME IS FINISHED.")) << pair.log(0);
    EXPECT_TRUE(pair.logged(1, "GAME IS FINISHED.")) << pair.log(1);
    EXPECT_FALSE(pair.lostTheOtherBeforeTheEnd(0)) << pair.log(0);
    EXPECT_EQ(host["playerGoals"], guest["opponentGoals"]);
    EXPECT_EQ(host["opponentGoals"], guest["playerGoals"]);
}

TEST(ResilienceTest, ACutLongerThanTheGraceEndsWithTheLostConnectionResult) {
    TempFolder folder;
    // The fourth argument is 4 here against 30 in the other tests, so the cut of 60 below outlasts
    // the grace.
    OnlinePair pair(kPrograms, folder.path(), 1, 4, {});
    ASSERT_TRUE(pair.ready());
    pair.start(30, 90);
    ASSERT_TRUE(pair.bothLog("Game time for OnlineMode", 40)) << pair.log(0) << pair.log(1);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    pair.proxy(1).cut(60);
    // Neither game crashes or hangs: both reach the end of the match and exit.
    ASSERT_EQ(pair.wait(0, 90), 0) << pair.log(0);
    ASSERT_EQ(pair.wait(1, 90), 0) << pair.log(1);
    EXPECT_TRUE(pair.match(0)["gameIsFinished"]);
    EXPECT_TRUE(pair.match(1)["gameIsFinished"]);
    // The two sides end for different reasons: the host is told that the other player has gone,
    // while the guest loses its own connection.
    EXPECT_TRUE(pair.logged(0, "other player disconnected")) << pair.log(0);
    EXPECT_TRUE(pair.logged(1, "Connection to the realtime service was lost")) << pair.log(1);
}

TEST(ResilienceTest, AGameStoppedAndStartedAgainReturnsToItsMatchWithTheSameScore) {
    TempFolder folder;
    OnlinePair pair(kPrograms, folder.path(), 1, 30, {});
    ASSERT_TRUE(pair.ready());
    pair.start(25, 90);
    ASSERT_TRUE(pair.bothLog("Game time for OnlineMode", 40)) << pair.log(0) << pair.log(1);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    pair.kill(1);
    // The player starts the game again and takes the offer on the menu.
    // The menu opens its taps a moment after it shows, so the script tries a few times.
    std::ofstream(pair.file("return.script"))
        << "1 tap ReturnToMatchBtn\n2 tap ReturnToMatchBtn\n3 tap ReturnToMatchBtn\n";
    // The script file is complete by now, because the temporary stream that wrote it closed at the
    // end of its statement. The guest starts on the menu scene, so its way back into the match is
    // the scripted tap.
    pair.restart(1, 25, 90, "Menu-c#", {"--script", pair.file("return.script").string()});
    ASSERT_EQ(pair.wait(0, 120), 0) << pair.log(0);
    ASSERT_EQ(pair.wait(1, 120), 0) << pair.log(1);
    EXPECT_TRUE(pair.logged(1, "Returning to the open match")) << pair.log(1);
    EXPECT_FALSE(pair.lostTheOtherBeforeTheEnd(0)) << pair.log(0);
    auto host = pair.match(0);
    auto guest = pair.match(1);
    EXPECT_TRUE(host["gameIsFinished"]);
    EXPECT_TRUE(guest["gameIsFinished"]);
    EXPECT_EQ(host["playerGoals"], guest["opponentGoals"]);
    EXPECT_EQ(host["opponentGoals"], guest["playerGoals"]);
    // Equal totals could hide goals recorded differently, so the goalSides results are compared as
    // well.
    EXPECT_EQ(goalSides(host, true), goalSides(guest, false));
}
