// Many headless autoplay matches, modes, seeds and teams varied, in this process and in child
// processes of the game. After every match it checks that nothing outlived it: no object, routine,
// body, collider or camera once its engine ended, no object of the old scene after a scene change,
// no leak (under AddressSanitizer), and that the stored profile paid exactly the result.
//   soak [--matches N] [--processes N] [--jobs N]
#include "bench/HeadlessMatch.h"
#include "engine/app/Engine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/MatchStateDump.h"
#include "game/pitch/TeamArt.h"
#include "game/progression/PrefKeys.h"
#include "game/scenes/BuildList.h"
#include "game/shell/AutoplayBot.h"
#include "game/shell/LanguageManager.h"

#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// GCC defines the sanitizer's macro when building with AddressSanitizer. Other builds have no leak
// checker to link against, so both the check and the closing line that reports it depend on this.
#define BRASSFIELD_LEAK_CHECK 1
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The set-up of match `index`: every mode against every pairing of teams, spread over the seeds.
struct Setup {
    unsigned seed;
    int mode;     // 0 against the computer, 1 two players on one device (the bot plays side 1)
    int gameTime; // 0: 60 s, 1: 180 s
    int playerFlag;
    int player2Flag;
};

// Depends on nothing but the index, so a failed match can be set up again from the number in its
// label.
Setup setupOf(int index) {
    Setup s;
    // Unsigned arithmetic wraps, and the odd multiplier gives different indices different seeds: 0
    // gives 1, 1 gives 2654435762 and 2 gives 1013904227.
    s.seed = static_cast<unsigned>(index) * 2654435761u + 1;
    s.mode = index % 2;
    // One match in 17 is a long one: 16, 33, 50 and so on. As 17 is odd, these alternate between
    // even and odd indices, so both modes get long matches.
    s.gameTime = index % 17 == 16 ? 1 : 0;
    s.playerFlag = (index * 7) % TeamArt::teamCount;
    s.player2Flag = (index * 11 + 3) % TeamArt::teamCount;
    // The two sequences sometimes meet on one team; the second side then takes the next one, with
    // the last team wrapping round to 0.
    if (s.player2Flag == s.playerFlag) {
        s.player2Flag = (s.player2Flag + 1) % TeamArt::teamCount;
    }
    return s;
}

// The part of a stored profile that a match may change, read from the open preferences or from a
// child's state dump.
struct Profile {
    long long wins = 0;
    long long money = 0;
};

int failures = 0;

// Counts and reports but doesn't stop, so one bad match doesn't hide later ones. The count decides
// the exit code.
void fail(const std::string& what) {
    ++failures;
    std::fprintf(stderr, "soak: %s\n", what.c_str());
}

// A win pays one win and the normal prize; any other result pays nothing.
void checkPaid(const std::string& label, const Profile& before, const Profile& after, int result, int prize) {
    const bool won = result == 1;
    if (after.wins != before.wins + (won ? 1 : 0) || after.money != before.money + (won ? prize : 0) ||
        after.money < 0) {
        fail(label + ": the profile does not match the result " + std::to_string(result) + " (wins " +
             std::to_string(before.wins) + " -> " + std::to_string(after.wins) + ", money " +
             std::to_string(before.money) + " -> " + std::to_string(after.money) + ")");
    }
}

// Reads whichever preferences file is open, so it belongs between open() and close().
Profile storedProfile() {
    return {eng::PlayerPrefs::getInt(prefkeys::PlayerNormalWins),
            eng::PlayerPrefs::getInt(prefkeys::PlayerMoney)};
}

// Looks at registries shared by the whole process, so it must run after the engine's scope has
// closed; while an engine lives, they are rightly filled.
void checkNothingOutlived(const std::string& label) {
    if (!eng::World::liveObjects().empty() || eng::RoutineScheduler::count() != 0 ||
        !eng::ComponentList<eng::Rigidbody>::instance().items().empty() ||
        !eng::ComponentList<eng::Collider>::instance().items().empty() ||
        !eng::ComponentList<eng::Camera>::instance().items().empty()) {
        fail(label + ": something outlived its engine (" + std::to_string(eng::World::liveObjects().size()) +
             " objects, " + std::to_string(eng::RoutineScheduler::count()) + " routines)");
    }
#ifdef BRASSFIELD_LEAK_CHECK
    // The recoverable check reports leaks without ending the process, so it can run after each
    // match and the soak goes on.
    if (__lsan_do_recoverable_leak_check() != 0) {
        fail(label + ": memory leaked");
    }
#endif
}

// The profile carries on from match to match in the same file, so payments are checked against a
// growing balance and not always from zero. The set-up is written before the engine starts.
void playInProcess(int index, const fs::path& prefsFile) {
    const Setup s = setupOf(index);
    const std::string label = "match " + std::to_string(index);
    eng::PlayerPrefs::open(prefsFile);
    eng::PlayerPrefs::setInt(prefkeys::GameMode, s.mode);
    eng::PlayerPrefs::setInt(prefkeys::GameTime, s.gameTime);
    eng::PlayerPrefs::setInt(prefkeys::PlayerFlag, s.playerFlag);
    eng::PlayerPrefs::setInt(prefkeys::Player2Flag, s.player2Flag);
    // Must be taken before the match is played, as the payment check compares the stored profile
    // with it.
    const Profile before = storedProfile();
    {
        // The inner block ends the engine, the bot and the scene before checkNothingOutlived()
        // looks for remains.
        eng::Engine engine(eng::Engine::Options{s.seed});
        bench::startMatch(engine, std::make_unique<eng::Box2DWorld>());
        AutoplayBot bot;
        bench::playWithBot(engine, bot);
        if (!GlobalGameManager::gameIsFinished) {
            fail(label + ": the match did not finish");
        }
        checkPaid(label, before, storedProfile(), GlobalGameManager::matchResult,
                  GlobalGameManager::normalWinPrize);

        // a rematch: nothing of the old scene may survive the change but what is kept on purpose
        const unsigned long long lastOfOldScene = eng::GameObject::newestId();
        eng::SceneManager::loadNow("Game-c#");
        engine.runFrame(1.0f / 30.0f);
        for (const auto* object : eng::World::liveObjects()) {
            if (object->id() <= lastOfOldScene && !object->survivesSceneChange()) {
                fail(label + ": \"" + object->name() + "\" outlived its scene");
            }
        }
    }
    checkNothingOutlived(label);
    // what was written must read back the same from disk
    const Profile written = storedProfile();
    eng::PlayerPrefs::close();
    eng::PlayerPrefs::open(prefsFile);
    const Profile reread = storedProfile();
    if (reread.wins != written.wins || reread.money != written.money) {
        fail(label + ": the stored profile changed on reopening");
    }
    eng::PlayerPrefs::close();
}

// One game process per match; each job slot keeps its own profile across its matches.
struct Child {
    pid_t pid = 0;
    int index = 0;
    fs::path dataDir, dump;
    Profile before;
};

// Parsing without exceptions yields a discarded value on bad input. A missing file reads as empty
// and ends the same way, so both come back as nullopt.
std::optional<nlohmann::json> readJson(const fs::path& path) {
    std::ifstream in(path);
    auto parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

// The caller must have checked that "prefs" is there, since at() throws without it. A key that was
// never stored counts as 0.
Profile dumpedProfile(const nlohmann::json& dump) {
    const auto& prefs = dump.at("prefs");
    return {prefs.value(prefkeys::PlayerNormalWins, 0LL), prefs.value(prefkeys::PlayerMoney, 0LL)};
}

// Passes the set-up as command-line preferences, where playInProcess() writes it directly. The
// child reports back through the dump file, as its memory can't be inspected from here.
bool startChild(Child& child) {
    const Setup s = setupOf(child.index);
    std::vector<std::string> args{"--headless",
                                  "--scene",
                                  "Game-c#",
                                  "--autoplay",
                                  "--until-finished",
                                  "--data-dir",
                                  child.dataDir.string(),
                                  "--seed",
                                  std::to_string(s.seed),
                                  "--pref",
                                  "GameMode=" + std::to_string(s.mode),
                                  "--pref",
                                  "GameTime=" + std::to_string(s.gameTime),
                                  "--pref",
                                  "PlayerFlag=" + std::to_string(s.playerFlag),
                                  "--pref",
                                  "Player2Flag=" + std::to_string(s.player2Flag),
                                  "--dump-state",
                                  child.dump.string()};
    return bench::spawnGame(child.pid, std::move(args), "/dev/null", (child.dataDir / "log.txt").string());
}

// Takes the raw status from wait(). A child killed by a signal fails the first test, and no dump
// is read after a bad exit, since the slot's file may be left from its previous match.
void finishChild(const Child& child, int status) {
    const std::string label = "process match " + std::to_string(child.index);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fail(label + ": the game exited with status " + std::to_string(status) + " (log in " +
             (child.dataDir / "log.txt").string() + ")");
        return;
    }
    auto dump = readJson(child.dump);
    if (!dump || !dump->contains("match") || !dump->contains("prefs")) {
        fail(label + ": no readable state dump");
        return;
    }
    const auto& match = dump->at("match");
    if (!match.value("gameIsFinished", false)) {
        fail(label + ": the match did not finish");
    }
    // A missing result becomes -1, which isn't a win, so the profile is then expected to be
    // unchanged.
    checkPaid(label, child.before, dumpedProfile(*dump), match.value("matchResult", -1),
              match.value("normalWinPrize", 0));
}

// Fills every free slot, then blocks until one child ends, and repeats until none are left to
// start or running. Two children never share a data folder, because a slot stays busy until its
// child has been checked.
void playProcesses(int count, int jobs, const fs::path& folder) {
    std::vector<Child> running;
    // Each slot's folder is new, so its first match is checked against zero wins and zero money.
    std::vector<Profile> slotProfile(static_cast<size_t>(jobs));
    std::vector<bool> slotBusy(static_cast<size_t>(jobs), false);
    int next = 0;
    while (next < count || !running.empty()) {
        for (int slot = 0; slot < jobs && next < count; ++slot) {
            if (slotBusy[static_cast<size_t>(slot)]) {
                continue;
            }
            Child child;
            // Numbering from 100000 gives these matches set-ups apart from the in-process ones,
            // which count from 0, as long as there are fewer than 100000 of those.
            child.index = 100000 + next++;
            child.dataDir = folder / ("slot-" + std::to_string(slot));
            child.dump = child.dataDir / "dump.json";
            fs::create_directories(child.dataDir);
            child.before = slotProfile[static_cast<size_t>(slot)];
            if (!startChild(child)) {
                fail("cannot start " BRASSFIELD_GAME_PATH);
                return;
            }
            slotBusy[static_cast<size_t>(slot)] = true;
            running.push_back(child);
        }
        int status = 0;
        // Returns whichever child ends first, so a long match in one slot doesn't keep the others
        // idle.
        pid_t done = wait(&status);
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->pid != done) {
                continue;
            }
            finishChild(*it, status);
            // The slot number is what follows the five characters of "slot-", so "slot-3" gives 3.
            const auto slot = static_cast<size_t>(std::stoi(it->dataDir.filename().string().substr(5)));
            if (auto dump = readJson(it->dump); dump && dump->contains("prefs")) {
                // The profile is taken from the dump even when the match failed its checks, so one
                // wrong payment doesn't make every later match in the slot fail as well.
                slotProfile[slot] = dumpedProfile(*dump);
            }
            slotBusy[slot] = false;
            // Erasing invalidates the iterator, so the loop must end here; one wait() accounts for
            // one child anyway.
            running.erase(it);
            break;
        }
    }
}

// Returns the value after the first occurrence of the name. A name in last place has no value and
// leaves the fallback; text that isn't a number becomes 0.
int argument(int argc, char** argv, const std::string& name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            return std::atoi(argv[i + 1]);
        }
    }
    return fallback;
}

// Linux gives the peak in KiB. It covers this process alone, so the child games don't add to the
// figure.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    const int matches = argument(argc, argv, "--matches", 1000);
    const int processes = argument(argc, argv, "--processes", 1000);
    // At least one slot is needed: with none, playProcesses() would start nothing and never finish
    // its loop.
    const int jobs = std::max(1, argument(argc, argv, "--jobs", 4));
    eng::Log::setEcho(false);
    // The process id keeps soaks running at the same time apart. Ids are reused, so a folder left
    // under the same name is removed first, as an old profile would upset the children's zero
    // start.
    const fs::path folder = fs::temp_directory_path() / ("brassfield-soak-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);

    auto started = Clock::now();
    for (int i = 0; i < matches; ++i) {
        eng::Log::clear();
        playInProcess(i, folder / "prefs.sqlite");
    }
    const double inProcess = std::chrono::duration<double>(Clock::now() - started).count();
    started = Clock::now();
    playProcesses(processes, jobs, folder);
    const double inProcesses = std::chrono::duration<double>(Clock::now() - started).count();

    // With no matches the average would divide by zero, so 0.0 is printed.
    std::printf("in one process: %d matches in %.1f s (%.1f ms each), peak memory %.1f MB\n", matches,
                inProcess, matches ? 1000 * inProcess / matches : 0.0, peakMegabytes());
    std::printf("in processes:   %d matches in %.1f s with %d at a time\n", processes, inProcesses, jobs);
#ifdef BRASSFIELD_LEAK_CHECK
    std::printf("leak checked after every match\n");
#endif
    std::printf("%s: %d failures\n", failures ? "FAILED" : "clean", failures);
    fs::remove_all(folder);
    return failures ? 1 : 0;
}
