/*
 * Turns the argument list into a filled options struct, or into one error message and no struct.
 * Environment values are written first, so a flag read later simply overwrites them, and the gaps
 * left after the loop (data folder, seed) are filled last. Two tables drive the loop: switches
 * that set a bool, and options whose handler checks and stores the argument that follows. Both
 * tables point into the same local struct, so they are of use only while parsing runs. Checks that
 * concern several options wait until every argument has been read, which makes the order of the
 * flags irrelevant to them.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>

namespace eng {
namespace {

// 365 days of 86,400 seconds. The bound itself is still accepted.
constexpr double kLongestRunSeconds = 31536000; // a year

// An unset variable and one set to nothing look the same to callers, so both fall through to the
// next source.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The whole text must be the number: "12ab" stops at the 'a', so ptr is not end and the result is
// false. Empty text, a leading space or '+', and a value too large for T fail too, as does a minus
// sign when T is unsigned. The result does not depend on the locale.
template <typename T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Splits at the first '=', so "name=a=b" gives the key "name" and the value "a=b". A missing key
// ("=x") is refused, but an empty value ("name=") passes: --pref-text stores it, while --pref then
// fails because empty text is no number.
bool splitAssignment(const std::string& text, std::string& key, std::string& value) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        return false;
    }
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

} // namespace

std::filesystem::path CommandLine::defaultDataDir() {
    if (auto xdg = environment("XDG_DATA_HOME"); !xdg.empty()) {
        return std::filesystem::path(xdg) / "brassfield";
    }
    if (auto home = environment("HOME"); !home.empty()) {
        return std::filesystem::path(home) / ".local" / "share" / "brassfield";
    }
    // With neither variable set, the folder depends on where the program was started.
    return std::filesystem::current_path() / "brassfield-data";
}

std::string CommandLine::usage() {
    return "Usage: brassfield [options]\n"
           "  --headless              run without window or sound\n"
           "  --data-dir DIR          folder of the saved profile (default $XDG_DATA_HOME/brassfield)\n"
           "  --seed N                seed of the random source (default 0 headless, a fresh one in a "
           "window)\n"
           "  --scene NAME            first scene to load\n"
           "  --pref KEY=INT          store an integer preference before start\n"
           "  --pref-text KEY=TEXT    store a text preference before start\n"
           "  --script FILE           timed input events (see docs/automation.md)\n"
           "  --autoplay              a bot plays side 1 through pointer drags\n"
           "  --replay FILE           play a recorded match (see docs/replays.md)\n"
           "  --seconds S             stop after S seconds (0 to one year)\n"
           "  --until-finished        stop once the match has finished\n"
           "  --dump-state FILE       write the final state as JSON (\"-\" for standard output)\n"
           "  --screenshot FILE       save the last frame as PNG (windowed runs)\n"
           "  --rooms HOST:PORT       realtime room service (env BRASSFIELD_ROOMS)\n"
           "  --local-rooms HOST:PORT without --rooms: the room server this machine shares, hosted by\n"
           "                          the first game there (env BRASSFIELD_LOCAL_ROOMS; 127.0.0.1:5055)\n"
           "  --backend URL           game back-end (env BRASSFIELD_BACKEND)\n"
           "  --verbose               a windowed run shows every log line, not only warnings and errors\n"
           "  --size WxH              window size, or the screen of a headless run (default 1280x720)\n"
           "  --fullscreen            start in full screen (F11 switches)\n"
           "  --fps                   show the frame rate\n"
           "  --help                  show this text\n";
}

// Stops at the first bad argument, so error describes that one alone. --help is only recorded
// here; the arguments after it are still checked.
std::optional<CommandLine> CommandLine::parse(int argc, const char* const* argv, std::string& error) {
    CommandLine options;
    options.rooms = environment("BRASSFIELD_ROOMS");
    options.localRooms = environment("BRASSFIELD_LOCAL_ROOMS");
    options.backend = environment("BRASSFIELD_BACKEND");
    if (auto dir = environment("BRASSFIELD_DATA_DIR"); !dir.empty()) {
        options.dataDir = dir;
    }

    // Tells an explicit "--seed 0" from the default 0, which a windowed run replaces below.
    bool seedGiven = false;
    using Handler = std::function<bool(const std::string&)>;
    // Each handler returns false to refuse its value. Several store first and test for emptiness
    // afterwards, which does no harm because a refusal makes parse drop the whole struct. A
    // repeated option overwrites its earlier value, except the two preference options, which
    // append.
    const std::map<std::string, Handler> withValue{
        {"--data-dir", [&](const std::string& v) { return !(options.dataDir = v).empty(); }},
        {"--seed", [&](const std::string& v) { return seedGiven = parseNumber(v, options.seed); }},
        {"--scene", [&](const std::string& v) { return !(options.scene = v).empty(); }},
        {"--pref",
         [&](const std::string& v) {
             std::string key, value;
             int number = 0;
             if (!splitAssignment(v, key, value) || !parseNumber(value, number)) {
                 return false;
             }
             options.intPrefs.emplace_back(key, number);
             return true;
         }},
        {"--pref-text",
         [&](const std::string& v) {
             std::string key, value;
             if (!splitAssignment(v, key, value)) {
                 return false;
             }
             options.textPrefs.emplace_back(key, value);
             return true;
         }},
        {"--script", [&](const std::string& v) { return !(options.script = v)->empty(); }},
        {"--replay", [&](const std::string& v) { return !(options.replay = v)->empty(); }},
        {"--seconds",
         [&](const std::string& v) {
             // nan, inf and huge values would run no frame or forever, so they are refused
             double s = 0;
             // from_chars reads "nan" and "inf" as valid doubles, hence the separate finiteness
             // test. Zero is allowed.
             if (!parseNumber(v, s) || !std::isfinite(s) || s < 0 || s > kLongestRunSeconds) {
                 return false;
             }
             options.seconds = s;
             return true;
         }},
        {"--dump-state", [&](const std::string& v) { return !(options.dumpState = v)->empty(); }},
        {"--screenshot", [&](const std::string& v) { return !(options.screenshot = v)->empty(); }},
        {"--rooms", [&](const std::string& v) { return !(options.rooms = v).empty(); }},
        {"--local-rooms", [&](const std::string& v) { return !(options.localRooms = v).empty(); }},
        {"--backend", [&](const std::string& v) { return !(options.backend = v).empty(); }},
        {"--size",
         [&](const std::string& v) {
             // "1280x720" splits into 1280 and 720. "1280x" and "1280x720x2" are refused, as ""
             // and "720x2" are not whole numbers. The size goes through locals so that width and
             // height change together or not at all.
             const auto x = v.find('x');
             int w = 0, h = 0;
             if (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
                 !parseNumber(v.substr(x + 1), h) || w < 160 || h < 120 || w > 16384 || h > 16384) {
                 return false;
             }
             options.width = w;
             options.height = h;
             return true;
         }},
    };
    const std::map<std::string, bool*> switches{{"--headless", &options.headless},
                                                {"--help", &options.help},
                                                {"--verbose", &options.verbose},
                                                {"--autoplay", &options.autoplay},
                                                {"--until-finished", &options.untilFinished},
                                                {"--fullscreen", &options.fullscreen},
                                                {"--fps", &options.fps}};

    // Argument 0 is the program's name, so reading starts at 1.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (auto sw = switches.find(arg); sw != switches.end()) {
            *sw->second = true;
            continue;
        }
        auto handler = withValue.find(arg);
        if (handler == withValue.end()) {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
        // The next argument is the value whatever it looks like, even when it starts with dashes,
        // and ++i below keeps it from being read as an option of its own.
        if (i + 1 >= argc) {
            error = "option '" + arg + "' needs a value";
            return std::nullopt;
        }
        std::string value = argv[++i];
        if (!handler->second(value)) {
            error = "bad value '" + value + "' for option '" + arg + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the conflict is found whichever option came first.
    if (options.replay && (!options.scene.empty() || options.script || options.autoplay ||
                           !options.intPrefs.empty() || !options.textPrefs.empty())) {
        error = "--replay plays what it recorded; it takes no --scene, --script, --autoplay or --pref";
        return std::nullopt;
    }
    // Still empty only when neither the flag nor the environment named a folder.
    if (options.dataDir.empty()) {
        options.dataDir = defaultDataDir();
    }
    if (!seedGiven && !options.headless) {
        // A player's every start would otherwise draw the same "random" guest name, faces and packs.
        std::random_device system;
        // random_device yields 32 bits a call, so two draws fill the high and low halves of the
        // seed. The cast comes before the shift because shifting a 32-bit value by 32 is
        // undefined.
        options.seed = (std::uint64_t{system()} << 32) | system();
    }
    return options;
}

} // namespace eng
