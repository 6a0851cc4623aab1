/*
 * Runs the room server as a program: it reads the options, checks them, opens the network host,
 * joins the Redis directory if asked, and then stays in run until a signal requests the stop.
 * Option values are checked for range before the host is opened. The exit code is 2 for a wrong
 * command line, 1 if the host or the directory cannot be set up, and 0 after --help or a requested
 * stop.
 */
#include "engine/core/Log.h"
#include "services/roomserver/EnetRoomHost.h"

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <string_view>

namespace {

// Shared between the signal handler and run. The handler only stores into it, since very little
// else is allowed inside a signal handler.
std::atomic<bool> stopRequested{false};

void requestStop(int) {
    stopRequested = true;
}

constexpr const char* kUsage =
    "usage: brassfield-rooms [options]\n"
    "  --host ADDRESS            address to listen on (default 127.0.0.1)\n"
    "  --port N                  UDP port, 0 for any free one (default 5055)\n"
    "  --seat-grace SECONDS      how long a player whose link broke keeps the seat (default 30, 0 for none)\n"
    "  --redis URL               share matchmaking with other servers through Redis,\n"
    "                            redis://[:PASSWORD@]HOST[:PORT][/DB] (or BRASSFIELD_REDIS)\n"
    "  --public-address H:P      where clients reach this server (default the listening address;\n"
    "                            or BRASSFIELD_PUBLIC_ADDRESS)\n"
    "  --heartbeat-ms N          how often the server renews its entry; it lapses after three (1000)\n"
    "  --seat-hold-ms N          how long a seat waits for a client sent to it (10000)\n";

// Accepts only a whole decimal number within low and high, both included. For the port, "65535"
// passes, "65536" is above high, and "50x" fails because parsing ends before the x. The out value
// may be written even when the result is false.
bool number(const std::string& text, long low, long high, long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= low &&
           out <= high;
}

// getenv returns null for an unset variable, which must not reach std::string; unset and empty
// thus mean the same.
std::string fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

int main(int argc, char** argv) {
    // The keys view string literals, which last as long as the program. Environment values are
    // only starting values, so an option on the command line replaces them.
    std::map<std::string_view, std::string> options{
        {"--host", "127.0.0.1"},
        {"--port", "5055"},
        {"--redis", fromEnvironment("BRASSFIELD_REDIS")},
        {"--public-address", fromEnvironment("BRASSFIELD_PUBLIC_ADDRESS")},
        {"--heartbeat-ms", "1000"},
        {"--seat-hold-ms", "10000"},
        {"--seat-grace", "30"}};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        // Options other than --help need a value, so one standing last is incomplete. A repeated
        // option keeps its last value.
        if (!options.contains(arg) || i + 1 >= argc) {
            std::cerr << "brassfield-rooms: unknown or incomplete option '" << arg << "'\n" << kUsage;
            return 2;
        }
        options[arg] = argv[++i];
    }
    struct Bound {
        const char* option;
        long low, high;
        long value = 0;
    };
    // These ranges also make the later narrowing lossless: the port fits 16 bits and the two times
    // fit an int.
    Bound port{"--port", 0, 65535}, heartbeat{"--heartbeat-ms", 50, 60000},
        hold{"--seat-hold-ms", 100, 600000};
    for (Bound* bound : {&port, &heartbeat, &hold}) {
        const std::string& text = options[bound->option];
        if (!number(text, bound->low, bound->high, bound->value)) {
            std::cerr << "brassfield-rooms: " << bound->option << " needs a number from " << bound->low
                      << " to " << bound->high << ", not '" << text << "'\n";
            return 2;
        }
    }

    RoomServer::Limits limits;
    const std::string& grace = options["--seat-grace"];
    char* end = nullptr;
    limits.seatGraceSeconds = std::strtod(grace.c_str(), &end);
    // strtod leaves end at the first unread character, so "30s" fails on the s. Empty text needs
    // its own test because end would then already be at the terminator. The negated range test
    // also turns away NaN, which compares false with both bounds.
    if (grace.empty() || *end != '\0' || !(limits.seatGraceSeconds >= 0 && limits.seatGraceSeconds <= 3600)) {
        std::cerr << "brassfield-rooms: --seat-grace needs seconds from 0 to 3600, not '" << grace << "'\n";
        return 2;
    }

    std::string error;
    const std::string& host = options["--host"];
    auto server = EnetRoomHost::open(host, static_cast<std::uint16_t>(port.value), error, limits);
    if (!server) {
        std::cerr << "brassfield-rooms: " << error << "\n";
        return 1;
    }
    // The public address, heartbeat and seat hold have an effect only with a Redis URL. If sharing
    // fails the program ends rather than running on its own.
    if (!options["--redis"].empty()) {
        RoomDirectory::Settings directory;
        directory.redisUrl = options["--redis"];
        directory.publicAddress = options["--public-address"];
        directory.heartbeatMs = static_cast<int>(heartbeat.value);
        directory.seatHoldMs = static_cast<int>(hold.value);
        if (!server->shareMatchmaking(directory, error)) {
            std::cerr << "brassfield-rooms: " << error << "\n";
            return 1;
        }
    }
    // Installed before the port line is printed, so a script that has read that line can already
    // stop the server through the flag.
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    // The port line goes to standard output so a script that asked for port 0 can read it.
    std::cout << "brassfield-rooms listening on " << host << ":" << server->port() << std::endl;
    // The Redis address may hold a password, so it is never printed.
    eng::Log::info(options["--redis"].empty() ? "Rooms: started" : "Rooms: started, sharing matchmaking");
    server->run(stopRequested);
    eng::Log::info("Rooms: stopped");
    return 0;
}
