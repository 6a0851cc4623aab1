#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The game on the coin pack screen for a few seconds, with the store answering as `store` says
// and a script that taps the second pack (500 coins) once the screen takes taps.
int runCoinScreen(const std::filesystem::path& data, const char* store, const char* script) {
    setenv("BRASSFIELD_STORE", store, 1);
    std::ofstream(data / "buy.txt") << script;
    ChildProcess game({BRASSFIELD_GAME_BIN, "--headless", "--data-dir", data.string(), "--scene", "BuyCoinPack-c#",
                  "--script", (data / "buy.txt").string(), "--seconds", "4", "--dump-state",
                  (data / "state.json").string()},
                 data / "out.txt", data / "err.txt");
    const int code = game.wait(120);
    unsetenv("BRASSFIELD_STORE");
    return code;
}

nlohmann::json prefs(const std::filesystem::path& data) {
    return nlohmann::json::parse(std::ifstream(data / "state.json"))["prefs"];
}

// The program ends between the store's payment and the grant, or between the grant and the
// store's record of it; every later start grants the pack exactly once.
TEST(StorePurchaseKillTest, AStopAroundThePaymentNeverLosesOrDoublesTheCoins) {
    for (const char* fault : {"stop-after-payment", "stop-before-finish"}) {
        SCOPED_TRACE(fault);
        TempFolder folder;
        const auto data = folder.path();
        const std::string store = std::string("confirm,") + fault;
        const int stopped = runCoinScreen(data, store.c_str(), "2.5 tap coinPack_2\n");
        ASSERT_EQ(stopped, 86) << "the store stand-in ends the program at the fault";
        ASSERT_FALSE(std::filesystem::exists(data / "state.json"));
        for (int start = 1; start <= 2; ++start) {
            ASSERT_EQ(runCoinScreen(data, "ask", ""), 0) << "start " << start;
            EXPECT_EQ(prefs(data).value("PlayerMoney", -1), 500) << "start " << start;
        }
        const auto ledger = nlohmann::json::parse(std::ifstream(data / "store-purchases.json"));
        EXPECT_TRUE(ledger["unfinished"].empty());
    }
}

} // namespace
