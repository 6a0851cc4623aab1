// How each computer level plays over the same seeded matches: against the autoplay bot (a 60 s
// match) and against a side that never flicks (a 300 s match). Prints, per level and opponent, the
// computer's goals for and against, its own goals, and its wins, draws and losses.
//   cpu_levels [--seeds N] [--first-seed S] [--jobs J] [--level classic|hard]
#include "engine/app/Engine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/match/GlobalGameManager.h"
#include "game/pitch/CpuLevel.h"
#include "game/progression/PrefKeys.h"
#include "game/scenes/BuildList.h"
#include "game/shell/AutoplayBot.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using G = GlobalGameManager;

// The numeric values go through the pipes as 0 and 1 and form half of the tally key, so the
// writing and the reading side depend on them.
enum class Side { Autoplay, Idle };
constexpr Side kSides[] = {Side::Autoplay, Side::Idle};
// The --level option replaces this list before the jobs are forked, so every child inherits the
// choice and the final table prints the same levels.
std::vector<CpuLevel> levels = {CpuLevel::Classic, CpuLevel::Hard};

const char* nameOf(CpuLevel level) {
    return level == CpuLevel::Hard ? "hard" : "classic";
}
const char* nameOf(Side side) {
    return side == Side::Autoplay ? "autoplay" : "idle";
}

// One match, seen from the computer.
struct Result {
    int goalsFor = 0;
    int goalsAgainst = 0;
    int ownGoals = 0; // into its own goal off its own flick
};

// Plays one match from a clean profile. The level and the match length are stored before the scene
// is loaded, and the score is read from the game's static fields, so it must be taken before the
// next match starts in this process.
Result playMatch(const std::filesystem::path& folder, std::uint64_t seed, CpuLevel level, Side side) {
    eng::Engine engine(eng::Engine::Options{seed});
    eng::PlayerPrefs::open(folder / "prefs.sqlite");
    eng::PlayerPrefs::deleteAll();
    eng::PlayerPrefs::setInt(prefkeys::CpuLevel, static_cast<int>(level));
    // Value 0 selects the 60 s match for the bot and 2 the 300 s match for the idle side.
    eng::PlayerPrefs::setInt(prefkeys::GameTime, side == Side::Autoplay ? 0 : 2);
    engine.setPhysics(std::make_unique<eng::Box2DWorld>());
    scenes::registerScenes();
    eng::SceneManager::loadNow("Game-c#");

    Result result;
    int conceded = 0;
    AutoplayBot bot;
    eng::HeadlessRunner::Limits limits;
    // A ceiling above the longer match of 300 s; the finished flag is what normally ends the run.
    limits.seconds = 400;
    // Besides deciding when to stop, this check watches the score. Own goals can be told apart
    // only here, while the turn still shows who flicked; the final score no longer says.
    limits.stopWhen = [&] {
        if (G::playerGoals > conceded) {
            // the turn stays with the side that flicked until its flick has played out
            result.ownGoals += G::opponentsTurn ? G::playerGoals - conceded : 0;
            // Remembering the new score counts each goal once. If the score goes from 1 to 2 on
            // the computer's turn, one own goal is added and the next check finds no difference.
            conceded = G::playerGoals;
        }
        return G::gameIsFinished;
    };
    eng::HeadlessRunner::run(
        engine,
        [&](double now) {
            return side == Side::Autoplay ? bot.eventsUntil(now) : std::vector<eng::InputEvent>{};
        },
        limits);
    // The computer is the game's opponent side, so the two scores swap names here: opponentGoals 3
    // and playerGoals 1 become 3 for and 1 against.
    result.goalsFor = G::opponentGoals;
    result.goalsAgainst = G::playerGoals;
    return result;
}

struct Tally {
    int matches = 0, goalsFor = 0, goalsAgainst = 0, ownGoals = 0, wins = 0, draws = 0, losses = 0;
    void add(const Result& r) {
        ++matches;
        goalsFor += r.goalsFor;
        goalsAgainst += r.goalsAgainst;
        ownGoals += r.ownGoals;
        // All three counters are plain ints, so the conditional yields the chosen variable itself
        // and the increment lands on it: 2 to 1 adds a win, 1 to 1 a draw.
        ++(r.goalsFor > r.goalsAgainst ? wins : r.goalsFor == r.goalsAgainst ? draws : losses);
    }
};

// Plays every `jobs`-th seed from `job` on and writes one line per match to `out`.
void worker(int job, int jobs, std::uint64_t first, int seeds, FILE* out) {
    // Runs after the fork, so the process id is the child's and each job has a preferences
    // database of its own.
    auto folder =
        std::filesystem::temp_directory_path() / ("brassfield-cpu-levels-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    eng::Log::setEcho(false);
    // With 10 seeds and 4 jobs, job 1 plays offsets 1, 5 and 9. Together the jobs cover each seed
    // exactly once.
    for (int i = job; i < seeds; i += jobs) {
        const std::uint64_t seed = first + static_cast<std::uint64_t>(i);
        for (CpuLevel level : levels) {
            for (Side side : kSides) {
                eng::Log::clear();
                const Result r = playMatch(folder, seed, level, side);
                // The order of these six fields must match the fscanf call in main.
                std::fprintf(out, "%d %d %llu %d %d %d\n", static_cast<int>(level), static_cast<int>(side),
                             static_cast<unsigned long long>(seed), r.goalsFor, r.goalsAgainst, r.ownGoals);
                // A stream on a pipe is fully buffered. Flushing after each match means that
                // results already played reach the parent even if a later match crashes the job.
                std::fflush(out);
            }
        }
    }
    // The database is closed before the folder that holds it is removed.
    eng::PlayerPrefs::close();
    std::filesystem::remove_all(folder);
}

// Accepts 0 to 1000000 and otherwise exits with status 2. The end pointer exposes trailing
// characters, so "12x" is refused; empty text is refused by its first character, and a number too
// big for long is caught by the range check.
int intArgument(const char* text, const char* flag) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < 0 || value > 1000000) {
        std::fprintf(stderr, "%s needs a whole number, got \"%s\"\n", flag, text);
        std::exit(2);
    }
    return static_cast<int>(value);
}

} // namespace

int main(int argc, char** argv) {
    int seeds = 200;
    int firstSeed = 1;
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        // A flag given last without a value matches none of the branches and ends in the usage
        // message.
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--seeds") && hasValue) {
            seeds = intArgument(argv[++i], "--seeds");
        } else if (!std::strcmp(argv[i], "--first-seed") && hasValue) {
            firstSeed = intArgument(argv[++i], "--first-seed");
        } else if (!std::strcmp(argv[i], "--jobs") && hasValue) {
            jobs = std::max(1, intArgument(argv[++i], "--jobs"));
        } else if (!std::strcmp(argv[i], "--level") && hasValue && !std::strcmp(argv[i + 1], "classic")) {
            levels = {CpuLevel::Classic};
            ++i;
        } else if (!std::strcmp(argv[i], "--level") && hasValue && !std::strcmp(argv[i + 1], "hard")) {
            levels = {CpuLevel::Hard};
            ++i;
        } else {
            std::fprintf(stderr, "usage: %s [--seeds N] [--first-seed S] [--jobs J] [--level classic|hard]\n",
                         argv[0]);
            return 2;
        }
    }
    // Avoids jobs with nothing to play: 3 seeds with 8 jobs start 3. With 0 seeds a single job
    // still runs and writes no lines.
    jobs = std::min(jobs, std::max(1, seeds));

    // Matches share class-wide state, so each job is a process of its own.
    std::vector<pid_t> children;
    std::vector<FILE*> pipes;
    for (int job = 0; job < jobs; ++job) {
        int ends[2];
        if (pipe(ends) != 0) {
            std::perror("pipe");
            return 1;
        }
        const pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) {
            close(ends[0]);
            FILE* out = fdopen(ends[1], "w");
            worker(job, jobs, static_cast<std::uint64_t>(firstSeed), seeds, out);
            std::fclose(out);
            // Leaves without running the exit handlers or flushing the stdio buffers copied from
            // the parent. This is why the pipe stream has to be closed by hand first.
            _exit(0);
        }
        // The parent must drop its copy of the write end, or reading this pipe would never reach
        // its end after the child exits.
        close(ends[1]);
        children.push_back(child);
        pipes.push_back(fdopen(ends[0], "r"));
    }

    std::map<std::pair<int, int>, Tally> tallies;
    // The pipes are drained one after another. A later job may block on a full pipe until its turn
    // comes, but loses nothing. Reading has to come before waitpid, since waiting first could hang
    // on a child that is itself waiting for room in its pipe.
    for (FILE* in : pipes) {
        int level = 0, side = 0, goalsFor = 0, goalsAgainst = 0, ownGoals = 0;
        unsigned long long seed = 0;
        while (std::fscanf(in, "%d %d %llu %d %d %d", &level, &side, &seed, &goalsFor, &goalsAgainst,
                           &ownGoals) == 6) {
            tallies[{level, side}].add({goalsFor, goalsAgainst, ownGoals});
        }
        std::fclose(in);
    }
    int failed = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // A job counts as failed if a signal ended it or its exit status is not 0. The matches it
        // had already reported stay in the tallies, and main returns 1 after printing the table.
        failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::printf("%d seeds from %d; against the autoplay bot 60 s matches, against the idle side 300 s\n",
                seeds, firstSeed);
    std::printf("%-8s %-9s %7s %9s %13s %9s %5s %5s %6s\n", "level", "opponent", "matches", "goals_for",
                "goals_against", "own_goals", "wins", "draws", "losses");
    for (CpuLevel level : levels) {
        for (Side side : kSides) {
            // Indexing the map creates an empty tally for a pair without results, so its row
            // prints zeros.
            const Tally& t = tallies[{static_cast<int>(level), static_cast<int>(side)}];
            std::printf("%-8s %-9s %7d %9d %13d %9d %5d %5d %6d\n", nameOf(level), nameOf(side), t.matches,
                        t.goalsFor, t.goalsAgainst, t.ownGoals, t.wins, t.draws, t.losses);
        }
    }
    if (failed) {
        std::fprintf(stderr, "%d job(s) failed\n", failed);
        return 1;
    }
    return 0;
}
