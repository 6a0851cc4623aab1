// For each network setting and each way of using the end-of-turn snapshots (only measured: each
// device keeps its own run, as before snapshots; taken over: the device without the turn settles
// on the other's), plays whole online matches between two headless games through fault proxies and
// prints the share of matches whose two screens agreed after every turn, and the largest distance
// a snapshot found between them (the correction it applied, when taken over).
#include "tests/support/OnlinePair.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Plays matches in batches for each combination of network setting and snapshot mode, and boils
// each combination down to one table row. main owns the settings and a temporary folder; play
// builds the pairs, starts a batch together, waits for both programs of each pair and folds their
// two reports into one Result. A match enters the totals only when both programs ended with code
// 0, so the printed shares are shares of finished matches, not of those asked for.
struct Setting {
    const char* name;
    FaultProxy::Faults faults;
};

struct Result {
    int matches = 0;
    int agreedEveryTurn = 0;
    int sameFinalScore = 0;
    int turns = 0;
    double largestCorrection = 0;
};

Result play(const Setting& setting, bool settle, int matches, int atOnce, int matchSeconds,
            const std::filesystem::path& folder) {
    const OnlinePrograms programs{BRASSFIELD_GAME_BIN, BRASSFIELD_ROOMS_BIN};
    Result result;
    // The last batch may be smaller: 10 matches with 4 at once run as 4, 4 and 2.
    for (int first = 0; first < matches; first += atOnce) {
        std::vector<std::unique_ptr<OnlinePair>> pairs;
        for (int id = first; id < std::min(matches, first + atOnce); ++id) {
            pairs.push_back(std::make_unique<OnlinePair>(
                programs, folder, id, 30, setting.faults,
                std::vector<std::string>{settle ? "OnlineSnapshots=1" : "OnlineSnapshots=0"}));
        }
        // Pairs that are not ready leave the batch before the start, so they count neither as
        // matches nor as disagreements.
        std::erase_if(pairs, [](const auto& pair) {
            if (!pair->ready()) {
                std::fprintf(stderr, "a pair could not start: %s\n", pair->name(0).c_str());
            }
            return !pair->ready();
        });
        startAll(pairs, matchSeconds, matchSeconds + 60);
        for (auto& pair : pairs) {
            // The guest's 30 seconds begin only when the wait for the host has returned; if the
            // host fails, the guest is not waited for.
            if (pair->wait(0, matchSeconds + 90) != 0 || pair->wait(1, 30) != 0) {
                std::fprintf(stderr, "a match did not finish: %s\n", pair->name(0).c_str());
                continue;
            }
            auto host = pair->match(0);
            auto guest = pair->match(1);
            ++result.matches;
            // Either side may notice a disagreement, so both counts are added; a report without
            // the key adds zero.
            const int disagreements =
                host.value("snapshotDisagreements", 0) + guest.value("snapshotDisagreements", 0);
            result.agreedEveryTurn += disagreements == 0;
            // Each side reports from its own point of view, so the scores must mirror: a host's 3
            // to 1 needs 1 to 3 from the guest, and the goal sides must match too.
            result.sameFinalScore += host["playerGoals"] == guest["opponentGoals"] &&
                                     host["opponentGoals"] == guest["playerGoals"] &&
                                     goalSides(host, true) == goalSides(guest, false);
            result.turns += host.value("snapshots", 0) + guest.value("snapshots", 0);
            // The default is 0.0 rather than 0 because its type decides what value() returns; an
            // int would cut off the fraction.
            result.largestCorrection =
                std::max({result.largestCorrection, host.value("largestSnapshotCorrection", 0.0),
                          guest.value("largestSnapshotCorrection", 0.0)});
        }
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    int matches = 10;
    int atOnce = 5;
    int matchSeconds = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        int value = std::atoi(argv[i + 1]);
        // atoi gives 0 for text, so words are refused like zero. A zero --at-once would also keep
        // the batch loop in play from ever advancing.
        if (value <= 0) {
            std::fprintf(stderr, "online_agreement: %s needs a positive number\n", option.c_str());
            return 2;
        }
        if (option == "--matches") {
            matches = value;
        } else if (option == "--at-once") {
            atOnce = value;
        } else if (option == "--match-seconds") {
            matchSeconds = value;
        } else {
            std::fprintf(stderr, "usage: online_agreement [--matches N] [--at-once N] [--match-seconds S]\n");
            return 2;
        }
    }
    const std::vector<Setting> settings{
        {"clean loopback", {}},
        {"5 % loss, 150 +- 50 ms", {0.05, 150, 50, 0, 0}},
        {"10 % loss, 250 +- 100 ms, 2 % reordered", {0.10, 250, 100, 0.02, 0}},
    };
    const auto folder =
        std::filesystem::temp_directory_path() / ("online_agreement-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::printf("%-42s %-10s %8s %12s %12s %8s %12s\n", "network", "snapshots", "matches", "agree/turn",
                "same score", "turns", "largest");
    for (const auto& setting : settings) {
        for (bool settle : {false, true}) {
            Result r = play(setting, settle, matches, atOnce, matchSeconds, folder);
            // With no finished match the share is 0 instead of a division by zero; 9 agreed of 10
            // gives 90.
            const double share = r.matches ? 100.0 * r.agreedEveryTurn / r.matches : 0;
            const double same = r.matches ? 100.0 * r.sameFinalScore / r.matches : 0;
            std::printf("%-42s %-10s %8d %11.0f%% %11.0f%% %8d %12.3f\n", setting.name,
                        settle ? "settled" : "measured", r.matches, share, same, r.turns,
                        r.largestCorrection);
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(folder);
    return 0;
}
