// The whole game process: how many times faster than real time a headless autoplay match runs
// (process start, start-up, the match, writing the dump, exit) and how long start-up takes to the
// first frame, each set against a baseline measured in the same run.
//   - match: match time (the run's unscaled seconds, from an in-process run of the same seed, whose
//     state dump must equal the process's) divided by the wall time of the process;
//   - start-up: a process that runs one frame next to one that only loads and exits (--help), and the
//     in-process start-up (engine, scene build, first frame) next to the 50 ms budget.
#include "bench/HeadlessMatch.h"
#include "engine/app/Engine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/MatchStateDump.h"
#include "game/scenes/BuildList.h"
#include "game/shell/AutoplayBot.h"
#include "game/shell/LanguageManager.h"

#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRepeats = 15;
constexpr const char* kSeed = "7";

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Cost {
    double wall = 0;
    double cpu = 0; // user and system time of the process: what it costs on a machine shared with others
};

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// One run of the game with these arguments, its output thrown away.
Cost runGame(std::vector<std::string> args) {
    auto started = Clock::now();
    pid_t pid = 0;
    int status = -1;
    rusage usage{};
    if (bench::spawnGame(pid, std::move(args))) {
        wait4(pid, &status, 0, &usage);
    }
    Cost cost{std::chrono::duration<double>(Clock::now() - started).count(),
              seconds(usage.ru_utime) + seconds(usage.ru_stime)};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the game failed: status %d\n", status);
        std::exit(1);
    }
    return cost;
}

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct InProcess {
    double matchSeconds = 0;   // unscaled time the match ran
    double startupSeconds = 0; // CPU time from the engine's creation to the end of the first frame
    std::string dump;
};

InProcess playInProcess(const fs::path& dataDir) {
    InProcess result;
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    eng::PlayerPrefs::open(dataDir / "prefs.sqlite");
    const double started = cpuNow();
    {
        eng::Engine engine(eng::Engine::Options{std::stoull(kSeed)});
        bench::startMatch(engine, std::make_unique<eng::Box2DWorld>());
        AutoplayBot bot;
        long long frames = bench::playWithBot(engine, bot, 1);
        result.startupSeconds = cpuNow() - started;
        frames += bench::playWithBot(engine, bot);
        result.matchSeconds = static_cast<double>(frames) * eng::HeadlessRunner::kFrameSeconds;
        result.dump = stateDump().dump();
    }
    eng::PlayerPrefs::close();
    return result;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false).dump();
}

} // namespace

int main() {
    eng::Log::setEcho(false);
    const fs::path folder =
        fs::temp_directory_path() / ("brassfield-bench-process-" + std::to_string(getpid()));
    const std::string data = (folder / "data").string();

    // the same match in this process and in the game's, compared by their dumps
    const InProcess reference = playInProcess(folder / "reference");
    fs::create_directories(data);
    runGame({"--headless", "--scene", "Game-c#", "--autoplay", "--until-finished", "--data-dir", data,
             "--seed", kSeed, "--dump-state", (folder / "dump.json").string()});
    const bool sameMatch = readFile(folder / "dump.json") == reference.dump;

    std::vector<double> matchWall, matchCpu, frameCpu, loadCpu, startup;
    for (int i = 0; i < kRepeats; ++i) {
        fs::remove_all(data);
        fs::create_directories(data);
        Cost match = runGame({"--headless", "--scene", "Game-c#", "--autoplay", "--until-finished",
                              "--data-dir", data, "--seed", kSeed});
        matchWall.push_back(match.wall);
        matchCpu.push_back(match.cpu);
        frameCpu.push_back(runGame({"--headless", "--seconds", "0.0334", "--data-dir", data}).cpu);
        loadCpu.push_back(runGame({"--help"}).cpu);
        startup.push_back(playInProcess(folder / "startup").startupSeconds);
    }
    fs::remove_all(folder);

    const double played = reference.matchSeconds;
    std::printf("match: %.1f s of match time; the same match in and out of process: %s; medians of %d runs\n",
                played, sameMatch ? "yes" : "NO", kRepeats);
    std::printf("whole process of the match, wall %8.1f ms   %6.0f x real time (target >= 1000)\n",
                median(matchWall) * 1e3, played / median(matchWall));
    std::printf("whole process of the match, CPU  %8.1f ms   %6.0f x real time\n", median(matchCpu) * 1e3,
                played / median(matchCpu));
    std::printf("process to its first frame, CPU  %8.1f ms\n", median(frameCpu) * 1e3);
    std::printf("process that only loads, CPU     %8.1f ms   (start-up after loading: %.1f ms)\n",
                median(loadCpu) * 1e3, (median(frameCpu) - median(loadCpu)) * 1e3);
    std::printf("in-process start-up to frame 1   %8.1f ms CPU, %.2f of the 50 ms budget\n",
                median(startup) * 1e3, median(startup) / 0.05);
    return sameMatch ? 0 : 1;
}
