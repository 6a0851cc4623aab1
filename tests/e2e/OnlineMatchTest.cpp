#include "tests/support/ChildProcess.h"
#include "tests/support/RedisProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// "Player" on one device is "Opponent" on the other.
std::vector<std::string> scorersBySide(const nlohmann::json& match, bool server) {
    std::vector<std::string> sides;
    for (const auto& goal : match["goals"]) {
        // A goal by the host is "Player" in Alpha's dump (true == true) and "Opponent" in Beta's
        // (false == false), so both give "side 1". A goal by the guest gives "side 2" in both.
        bool local = goal["by"] == "Player";
        sides.push_back(local == server ? "side 1" : "side 2");
    }
    return sides;
}

// Headless games that meet online, each playing its own side with the bot; `roomsArgs` says how
// they find their room server.
class OnlineGamesTest : public ::testing::Test {
  protected:
    // Handed to both games as OnlineGameTime; the rematch test works out its tap times from it.
    static constexpr int kMatchSeconds = 12;

    std::unique_ptr<ChildProcess> game(const std::string& name, int flag, double seconds,
                                       const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{BRASSFIELD_GAME_BIN,
                                      "--headless",
                                      "--scene",
                                      "Login-c#",
                                      "--autoplay",
                                      "--data-dir",
                                      (folder.path() / name).string(),
                                      "--seconds",
                                      std::to_string(seconds),
                                      "--dump-state",
                                      (folder.path() / (name + ".json")).string(),
                                      "--pref",
                                      "GameMode=3",
                                      "--pref",
                                      "IsOnline=1",
                                      "--pref",
                                      "OnlineGameTime=" + std::to_string(kMatchSeconds),
                                      "--pref",
                                      "PlayerFlag=" + std::to_string(flag),
                                      "--pref-text",
                                      "PlayerName=" + name};
        args.insert(args.end(), roomsArgs.begin(), roomsArgs.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return std::make_unique<ChildProcess>(args, folder.path() / (name + ".out"),
                                              folder.path() / (name + ".err"));
    }

    nlohmann::json dump(const std::string& name) {
        // A missing or broken dump gives a discarded value here instead of a parse exception.
        return nlohmann::json::parse(readFile(folder.path() / (name + ".json")), nullptr, false);
    }
    std::string log(const std::string& name) { return readFile(folder.path() / (name + ".err")); }

    // Alpha hosted and Beta joined; both finished the one match and agree on every goal, each
    // keeping the score from its own side.
    void expectOneFinishedMatch() {
        auto alpha = dump("Alpha")["match"];
        auto beta = dump("Beta")["match"];
        ASSERT_TRUE(alpha["gameIsFinished"]) << log("Alpha");
        ASSERT_TRUE(beta["gameIsFinished"]) << log("Beta");
        EXPECT_EQ(alpha["player1Name"], "Alpha");
        EXPECT_EQ(alpha["player2Name"], "Beta");
        EXPECT_EQ(beta["player1Name"], "Alpha");
        EXPECT_EQ(beta["player2Name"], "Beta");
        EXPECT_EQ(alpha["playerGoals"], beta["opponentGoals"]);
        EXPECT_EQ(alpha["opponentGoals"], beta["playerGoals"]);
        EXPECT_EQ(scorersBySide(alpha, true), scorersBySide(beta, false));
    }

    std::filesystem::path script(const std::string& name, const std::string& text) {
        auto path = folder.path() / (name + ".script");
        // The temporary stream closes at the end of this statement, so the script is complete
        // before a game opens it.
        std::ofstream(path) << text;
        return path;
    }

    TempFolder folder;
    std::vector<std::string> roomsArgs;
};

// A room server on a free port that both games are pointed at.
class OnlineMatchTest : public OnlineGamesTest {
  protected:
    void SetUp() override {
        std::string port = startRooms(server, "rooms", {});
        ASSERT_FALSE(port.empty());
        roomsArgs = {"--rooms", "127.0.0.1:" + port};
    }

    // A room server on a free port; its port, or empty when it never said where it listens.
    std::string startRooms(std::unique_ptr<ChildProcess>& into, const std::string& name,
                           const std::vector<std::string>& extra) {
        // No kept seats: these matches end the moment a player is gone.
        std::vector<std::string> args{BRASSFIELD_ROOMS_BIN, "--port", "0", "--seat-grace", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        into = std::make_unique<ChildProcess>(args, folder.path() / (name + ".out"),
                                              folder.path() / (name + ".err"));
        std::string at = awaitPortLine(folder.path() / (name + ".out"), 10);
        EXPECT_FALSE(at.empty()) << "the room server never said where it listens";
        return at;
    }

    // The server stops cleanly on SIGTERM once the games are done.
    void TearDown() override {
        if (!server) {
            return;
        }
        server->signal(SIGTERM);
        // A server that died of the signal itself would give -1, so 0 shows that it left through
        // its own shutdown.
        EXPECT_EQ(server->wait(10), 0);
        EXPECT_NE(readFile(folder.path() / "rooms.err").find("Rooms: stopped"), std::string::npos);
    }

    std::unique_ptr<ChildProcess> server;
};

// Two room servers sharing matchmaking through a Redis of the test's own.
class ClusterMatchTest : public OnlineMatchTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(redis.ready()) << redis.log();
        std::string port = startRooms(server, "rooms", {"--redis", redis.url()});
        secondPort = startRooms(second, "rooms2", {"--redis", redis.url()});
        ASSERT_FALSE(port.empty());
        ASSERT_FALSE(secondPort.empty());
        roomsArgs = {"--rooms", "127.0.0.1:" + port};
    }
    void TearDown() override {
        OnlineMatchTest::TearDown();
        second->signal(SIGTERM);
        EXPECT_EQ(second->wait(10), 0);
    }

    RedisProcess redis;
    std::unique_ptr<ChildProcess> second;
    std::string secondPort;
};

// No room server is given: the first game hosts one inside itself at the local address, the second
// finds it taken and connects there.
class EmbeddedRoomsTest : public OnlineGamesTest {
  protected:
    void SetUp() override {
        const int port = freeUdpPort();
        ASSERT_GT(port, 0);
        roomsArgs = {"--local-rooms", "127.0.0.1:" + std::to_string(port)};
    }

    // A port nothing listens on now; the kernel does not hand it out again at once.
    static int freeUdpPort() {
        const int probe = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = -1;
        if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
        if (probe >= 0) {
            close(probe);
        }
        return port;
    }
};

} // namespace

TEST_F(OnlineMatchTest, TwoProcessesPlayAWholeMatchAndAgreeOnTheScore) {
    auto host = game("Alpha", 3, 40, {"--until-finished"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // so Alpha opens the room
    auto guest = game("Beta", 7, 40, {"--until-finished"});
    ASSERT_EQ(host->wait(60), 0) << log("Alpha");
    ASSERT_EQ(guest->wait(60), 0) << log("Beta");

    expectOneFinishedMatch();
    EXPECT_EQ(dump("Beta")["prefs"]["Player2Flag"], 3) << "each stores the other's team";
    EXPECT_EQ(dump("Alpha")["prefs"]["Player2Flag"], 7);
}

TEST_F(ClusterMatchTest, GamesAtDifferentRoomServersMeetAndPlay) {
    auto host = game("Alpha", 3, 40, {"--until-finished"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    roomsArgs = {"--rooms", "127.0.0.1:" + secondPort};
    auto guest = game("Beta", 7, 40, {"--until-finished"});
    ASSERT_EQ(host->wait(60), 0) << log("Alpha");
    ASSERT_EQ(guest->wait(60), 0) << log("Beta");
    expectOneFinishedMatch();
    std::string logs = log("Alpha") + log("Beta");
    EXPECT_NE(logs.find("Realtime service: the room is on 127.0.0.1:"), std::string::npos)
        << "one of them was sent to the other's server";
}

TEST_F(OnlineMatchTest, ARematchHandshakeRestartsBothMatches) {
    // The host asks for a rematch once the result shows; the guest accepts when it is asked.
    std::string ask, accept;
    // With 12 second matches the taps come at 16 to 23, and the guest's half a second after each
    // of the host's, at 16.5 to 23.5. Repeating them spares the test from knowing exactly when the
    // result and the request show.
    for (int t = kMatchSeconds + 4; t < kMatchSeconds + 12; ++t) {
        ask += std::to_string(t) + " tap RematchBtn\n";
        accept += std::to_string(t) + ".5 tap ConfirmRematchBtn\n";
    }
    // 26 seconds, two more than the end of the tap window. --until-finished is left out because
    // the run has to go on past the end of the first match.
    double seconds = kMatchSeconds + 14;
    auto host = game("Alpha", 3, seconds, {"--script", script("ask", ask).string()});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto guest = game("Beta", 7, seconds, {"--script", script("accept", accept).string()});
    ASSERT_EQ(host->wait(seconds + 20), 0) << log("Alpha");
    ASSERT_EQ(guest->wait(seconds + 20), 0) << log("Beta");
    EXPECT_NE(log("Beta").find("Rematch Request Received"), std::string::npos) << log("Beta");
    EXPECT_NE(log("Alpha").find("Rematch confirmation received"), std::string::npos) << log("Alpha");
    // Both set up a second match; whoever stops first ends the other's, so that is not checked.
    for (const char* name : {"Alpha", "Beta"}) {
        EXPECT_EQ(dump(name)["scene"], "Game-c#") << name;
        std::string text = log(name);
        size_t starts = 0;
        // Searching again from at + 1 counts each occurrence once. The line has to appear twice:
        // for the first match and for the rematch.
        for (size_t at = text.find("Game time for OnlineMode"); at != std::string::npos;
             at = text.find("Game time for OnlineMode", at + 1)) {
            ++starts;
        }
        EXPECT_EQ(starts, 2u) << name;
    }
}

TEST_F(OnlineMatchTest, KillingOneProcessLeavesTheOtherWithTheLostConnectionResult) {
    auto host = game("Alpha", 3, 40, {"--until-finished"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto guest = game("Beta", 7, 40);
    // Killed only once both are in the match (a loaded machine can take long to get there).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The loop goes on while either log lacks the line, so a single game in the match is not
    // enough.
    while (std::chrono::steady_clock::now() < deadline &&
           (log("Alpha").find("Game time for OnlineMode") == std::string::npos ||
            log("Beta").find("Game time for OnlineMode") == std::string::npos)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // SIGKILL cannot be caught, so Beta has no chance to say that it leaves.
    guest->signal(SIGKILL);
    // Collects the killed process. The result is not checked, as death by a signal gives -1.
    guest->wait(5);
    // Losing the other player must end Alpha's match normally, with exit code 0, not with a crash
    // or a hang.
    ASSERT_EQ(host->wait(40), 0) << log("Alpha");
    auto alpha = dump("Alpha")["match"];
    EXPECT_TRUE(alpha["gameIsFinished"]);
    EXPECT_NE(log("Alpha").find("other player disconnected"), std::string::npos) << log("Alpha");
}

TEST_F(EmbeddedRoomsTest, TwoGamesWithoutARoomServerMeetThroughTheOneTheFirstHosts) {
    // The host outlives the guest's match: its rooms close with it.
    auto host = game("Alpha", 3, 2 * kMatchSeconds + 12);
    // the host takes the port before the guest looks for it
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline &&
           log("Alpha").find("Hosting the room server on 127.0.0.1:") == std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    auto guest = game("Beta", 7, 40, {"--until-finished"});
    ASSERT_EQ(guest->wait(60), 0) << log("Beta");
    ASSERT_EQ(host->wait(60), 0) << log("Alpha");
    EXPECT_NE(log("Alpha").find("Hosting the room server on " + roomsArgs[1]), std::string::npos)
        << log("Alpha");
    EXPECT_NE(log("Beta").find("A room server already runs on " + roomsArgs[1]), std::string::npos)
        << log("Beta");
    expectOneFinishedMatch();
}
