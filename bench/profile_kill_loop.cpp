// Hundreds of kills at random moments of matches and payments, and damage to the store at random
// moments; after each, the profile must open with the last committed balance (the backup's when the
// file itself was damaged), never as an empty profile without a word. Prints the figures.
//   profile_kill_loop [rounds (300)] [path of brassfield (../game/brassfield beside this program)]
#include "tests/support/ProfileTorture.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <spawn.h>

extern char** environ;

namespace {

// A headless match the bot plays to its end, killed after up to two seconds: before, during or
// after the payment.
bool killedMatch(const std::filesystem::path& game, const std::filesystem::path& folder, int seed,
                 int millis) {
    const std::string dir = folder.string();
    const std::string seedText = std::to_string(seed);
    const char* argv[] = {game.c_str(), "--headless", "--scene",    "Game-c#",
                          "--data-dir", dir.c_str(),  "--autoplay", "--until-finished",
                          "--pref",     "GameTime=0", "--seed",     seedText.c_str(),
                          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int rc =
        posix_spawn(&child, game.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(millis));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return true;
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
        } else {
            torture.writerRound(kind >= 6);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto& f = torture.figures();
    std::printf("payment rounds %d (kills %d, damage %d: restored %d, fresh %d), matches killed %d, %.1f s\n",
                f.rounds, f.kills, f.damages, f.restored, f.fresh, matches, seconds);
    std::printf("final balance %d; faults %zu\n", torture.money(), f.faults.size());
    for (const auto& fault : f.faults) {
        std::printf("  %s\n", fault.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return f.faults.empty() ? 0 : 1;
}
