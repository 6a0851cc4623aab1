// Hundreds of kills at random moments of matches, store purchases and payments, and damage to the
// store at random moments; after each, the profile must open with the last committed balance (the
// backup's when the file itself was damaged), never as an empty profile without a word, and every
// coin pack the store charged for must be granted exactly once. Prints the figures.
//   profile_kill_loop [rounds (300)] [path of brassfield (../game/brassfield beside this program)]
#include "tests/support/ProfileTorture.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <spawn.h>

extern char** environ;

namespace {

// The game with these arguments (after --headless --data-dir) and the store answering as `store`
// says; killed after `millis`, or left to end when that is negative. False when it did not start.
bool run(const std::filesystem::path& game, const std::filesystem::path& folder,
         const std::vector<std::string>& arguments, const char* store, int millis) {
    std::vector<std::string> words{game.string(), "--headless", "--data-dir", folder.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> settings;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "BRASSFIELD_STORE=", 17) != 0) {
            settings.emplace_back(*entry);
        }
    }
    settings.push_back(std::string("BRASSFIELD_STORE=") + store);
    std::vector<char*> envp;
    for (auto& setting : settings) {
        envp.push_back(setting.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int rc = posix_spawn(&child, game.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return false;
    }
    if (millis >= 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(millis * 1000));
        kill(child, SIGKILL);
    }
    waitpid(child, nullptr, 0);
    return true;
}

// A headless match the bot plays to its end, killed after up to two seconds: before, during or
// after the payment.
bool killedMatch(const std::filesystem::path& game, const std::filesystem::path& folder, int seed,
                 int millis) {
    return run(game, folder,
               {"--scene", "Game-c#", "--autoplay", "--until-finished", "--pref", "GameTime=0", "--seed",
                std::to_string(seed)},
               "ask", millis);
}

// Payments the store has taken so far: its ledger counts every transaction it ever opened.
long long storePayments(const std::filesystem::path& folder) {
    std::ifstream in(folder / "store-purchases.json");
    const auto record = nlohmann::json::parse(in, nullptr, false);
    return record.is_object() ? record.value("nextTransaction", 1LL) - 1 : 0;
}

bool storeHasUnfinished(const std::filesystem::path& folder) {
    std::ifstream in(folder / "store-purchases.json");
    const auto record = nlohmann::json::parse(in, nullptr, false);
    return record.is_object() && !record.value("unfinished", nlohmann::json::array()).empty();
}

// A coin pack bought on its screen, the store's dialogue confirming by itself, killed at `share` of
// the screen's run (the tap comes at 2.1 s, the payment and the grant 0.4 s later, the end at 2.8 s);
// the next start of the screen delivers what was paid and not completed. Headless frames run as fast
// as they can, so the kill moment is a share of the last uncut run's real time, `runMillis`.
struct Purchase {
    bool paid = false;        // the store charged before the kill
    bool redelivered = false; // ... and the grant came only at the next start
    std::string fault;        // empty when the balance is right
};

Purchase killedPurchase(const std::filesystem::path& game, const std::filesystem::path& folder, int pack,
                        double share, double& runMillis, int before) {
    static constexpr int kCoins[] = {200, 500, 2000};
    const auto script = folder / "buy.txt";
    std::ofstream(script) << "2.1 tap coinPack_" << pack + 1 << "\n";
    const long long paidBefore = storePayments(folder);
    const std::vector<std::string> coinScreen{"--scene",       "BuyCoinPack-c#", "--script",
                                              script.string(), "--seconds",      "2.8"};
    Purchase result;
    if (!run(game, folder, coinScreen, "confirm", static_cast<int>(share * runMillis))) {
        result.fault = "the game did not start";
        return result;
    }
    result.redelivered = storeHasUnfinished(folder);
    std::ofstream(script) << "# nothing to tap\n";
    const auto start = std::chrono::steady_clock::now();
    run(game, folder, coinScreen, "ask", -1);
    runMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long long paid = storePayments(folder) - paidBefore;
    result.paid = paid > 0;
    std::string& fault = result.fault;
    if (storeHasUnfinished(folder)) {
        fault = "a paid purchase is still undelivered after the next start";
    }
    std::vector<std::string> notices;
    eng::PlayerPrefs::setNoticeListener([&](const std::string& text) { notices.push_back(text); });
    const bool opened = eng::PlayerPrefs::open(folder / "prefs.sqlite");
    const int after = eng::PlayerPrefs::getInt("PlayerMoney");
    eng::PlayerPrefs::close();
    eng::PlayerPrefs::setNoticeListener(nullptr);
    const long long wanted = before + paid * kCoins[pack];
    if (!opened) {
        fault = "the store did not open";
    } else if (notices.empty() && after != wanted) {
        fault = "coins " + std::to_string(after) + " after " + std::to_string(paid) + " payment(s) of pack " +
                std::to_string(pack + 1) + " on " + std::to_string(before) + ", wanted " +
                std::to_string(wanted);
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    eng::Log::setEcho(false);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
    const std::filesystem::path game =
        argc > 2 ? std::filesystem::path(argv[2])
                 : std::filesystem::absolute(argv[0]).parent_path().parent_path() / "game" / "brassfield";
    const bool withMatches = std::filesystem::exists(game);
    if (!withMatches) {
        std::fprintf(stderr, "no game at %s: payments only\n", game.c_str());
    }

    char pattern[] = "/tmp/brassfield-kill-loop-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    std::mt19937_64 random(2026);
    ProfileTorture torture(folder, 7);
    int matches = 0;
    int purchases = 0, paid = 0, redelivered = 0;
    double coinScreenMillis = 100; // until the first uncut run has measured it
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);

        if (withMatches && kind < 2) {
            const int before = torture.money();
            if (killedMatch(game, folder, round, std::uniform_int_distribution<int>(0, 2000)(random))) {
                ++matches;
                const int after = torture.money();
                if (after < before) {
                    torture.fault("match round " + std::to_string(round) + ": balance fell from " +
                                  std::to_string(before) + " to " + std::to_string(after));
                }
                torture.resync();
            }
        } else if (withMatches && kind == 2) {
            const int before = std::max(0, torture.money());
            const int pack = std::uniform_int_distribution<int>(0, 2)(random);
            const Purchase purchase =
                killedPurchase(game, folder, pack, std::uniform_real_distribution<double>(0.6, 1.05)(random),
                               coinScreenMillis, before);
            ++purchases;
            paid += purchase.paid ? 1 : 0;
            redelivered += purchase.redelivered ? 1 : 0;
            if (!purchase.fault.empty()) {
                torture.fault("purchase round " + std::to_string(round) + ": " + purchase.fault);
            }
            torture.resync();
        } else {
            torture.writerRound(kind >= 6);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto& f = torture.figures();
    std::printf("payment rounds %d (kills %d, damage %d: restored %d, fresh %d), matches killed %d, "
                "store purchases killed %d (paid %d, %d of them granted only at the next start), %.1f s\n",
                f.rounds, f.kills, f.damages, f.restored, f.fresh, matches, purchases, paid, redelivered,
                seconds);
    std::printf("final balance %d; faults %zu\n", torture.money(), f.faults.size());
    for (const auto& fault : f.faults) {
        std::printf("  %s\n", fault.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return f.faults.empty() ? 0 : 1;
}
