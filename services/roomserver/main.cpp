#include "engine/core/Log.h"
#include "services/roomserver/EnetRoomHost.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

std::atomic<bool> stopRequested{false};

void requestStop(int) {
    stopRequested = true;
}

constexpr const char* kUsage =
    "usage: brassfield-rooms [--host ADDRESS] [--port N] [--seat-grace SECONDS]\n"
    "  --host ADDRESS        address to listen on (default 127.0.0.1)\n"
    "  --port N              UDP port, 0 for any free one (default 5055)\n"
    "  --seat-grace SECONDS  how long a player whose link broke keeps the seat (default 30, 0 for none)\n";

} // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    long port = 5055;
    RoomServer::Limits limits;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--seat-grace" && i + 1 < argc) {
            std::string value = argv[++i];
            char* end = nullptr;
            double seconds = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(seconds >= 0 && seconds <= 3600)) {
                std::cerr << "brassfield-rooms: --seat-grace needs seconds from 0 to 3600, not '" << value
                          << "'\n";
                return 2;
            }
            limits.seatGraceSeconds = seconds;
            continue;
        }
        if ((arg == "--host" || arg == "--port") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--host") {
                host = value;
                continue;
            }
            char* end = nullptr;
            port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) {
                std::cerr << "brassfield-rooms: --port needs a number from 0 to 65535, not '" << value
                          << "'\n";
                return 2;
            }
            continue;
        }
        std::cerr << "brassfield-rooms: unknown or incomplete option '" << arg << "'\n" << kUsage;
        return 2;
    }

    std::string error;
    auto server = EnetRoomHost::open(host, static_cast<std::uint16_t>(port), error, limits);
    if (!server) {
        std::cerr << "brassfield-rooms: " << error << "\n";
        return 1;
    }
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    // The port line goes to standard output so a script that asked for port 0 can read it.
    std::cout << "brassfield-rooms listening on " << host << ":" << server->port() << std::endl;
    eng::Log::info("Rooms: started");
    server->run(stopRequested);
    eng::Log::info("Rooms: stopped");
    return 0;
}
