/*
 * Runs a fault proxy from the command line until a signal stops it. Options are parsed as numbers
 * into one map and checked there, then copied into the fault settings that start the proxy. After
 * that the main thread only polls: it watches for the stop flag and starts the one timed cut, and
 * at the end it prints the packet counts. Bad options exit with 2, a proxy that cannot start with
 * 1.
 */
#include "services/netfault/FaultProxy.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <thread>

namespace {

// The handler does nothing but set this flag, since little else may be done inside a signal
// handler; the loop in main sees it within about 10 ms.
std::atomic<bool> stopRequested{false};

void requestStop(int) {
    stopRequested = true;
}

constexpr const char* kUsage =
    "usage: brassfield-netfault --server-port N [options]\n"
    "  --server-port N    the UDP port on 127.0.0.1 to forward to\n"
    "  --listen-port N    the port clients send to (default 0: any free one, printed)\n"
    "  --loss SHARE       share of packets dropped, 0..1 (each direction)\n"
    "  --delay-ms MS      added to every packet\n"
    "  --jitter-ms MS     the delay varies by up to this much either way\n"
    "  --reorder SHARE    share of packets held back behind later ones\n"
    "  --duplicate SHARE  share of packets sent twice\n"
    "  --cut-after S      cut the link S seconds after start ...\n"
    "  --cut-for S        ... for S seconds\n"
    "  --seed N           random seed (default 1)\n";

} // namespace

int main(int argc, char** argv) {
    // The keys are also the list of accepted options, so a new option needs an entry here to be
    // recognised. A --cut-after of -1 means no cut.
    std::map<std::string, double> values{{"--server-port", 0}, {"--listen-port", 0}, {"--loss", 0},
                                         {"--delay-ms", 0},    {"--jitter-ms", 0},   {"--reorder", 0},
                                         {"--duplicate", 0},   {"--cut-after", -1},  {"--cut-for", 0},
                                         {"--seed", 1}};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        auto option = values.find(arg);
        if (option == values.end() || i + 1 >= argc) {
            std::cerr << "brassfield-netfault: unknown or incomplete option '" << arg << "'\n" << kUsage;
            return 2;
        }
        std::string text = argv[++i];
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        // Empty text needs its own test, because strtod leaves end at the terminator and returns 0
        // for it. The range test is written as a negation so that "nan", which strtod accepts,
        // fails it too. The lower bound is -1 so that the --cut-after default can also be typed.
        if (text.empty() || *end != '\0' || !(value >= -1 && value <= 1e6)) {
            std::cerr << "brassfield-netfault: " << arg << " needs a number, not '" << text << "'\n";
            return 2;
        }
        option->second = value;
    }
    for (const char* share : {"--loss", "--reorder", "--duplicate"}) {
        if (values[share] < 0 || values[share] > 1) {
            std::cerr << "brassfield-netfault: " << share << " is a share from 0 to 1\n";
            return 2;
        }
    }
    // Drops any fraction, so 5000.7 becomes port 5000. Call it only after the range check below,
    // as converting a double that does not fit is undefined.
    auto port = [&](const char* name) { return static_cast<std::uint16_t>(values[name]); };
    if (values["--server-port"] < 1 || values["--server-port"] > 65535 || values["--listen-port"] < 0 ||
        values["--listen-port"] > 65535) {
        std::cerr << "brassfield-netfault: --server-port (1..65535) is needed; ports end at 65535\n"
                  << kUsage;
        return 2;
    }
    FaultProxy::Faults faults{values["--loss"], values["--delay-ms"], values["--jitter-ms"],
                              values["--reorder"], values["--duplicate"]};
    std::string error;
    auto proxy = FaultProxy::start(port("--server-port"), port("--listen-port"), faults,
                                   static_cast<std::uint32_t>(values["--seed"]), error);
    if (!proxy) {
        std::cerr << "brassfield-netfault: " << error << "\n";
        return 1;
    }
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    // The flush matters when the output is a pipe: a script that asked for a free port can read
    // the chosen one here at once.
    std::cout << "brassfield-netfault listening on 127.0.0.1:" << proxy->port() << std::endl;
    const auto started = std::chrono::steady_clock::now();
    // Starts out true when no cut is wanted; otherwise it makes the cut happen once, not on every
    // turn after the time has passed.
    bool cutDone = values["--cut-after"] < 0;
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (!cutDone && elapsed >= values["--cut-after"]) {
            cutDone = true;
            proxy->cut(values["--cut-for"]);
            std::cerr << "brassfield-netfault: link cut for " << values["--cut-for"] << " s\n";
        }
    }
    auto counts = proxy->counts();
    std::cerr << "brassfield-netfault: forwarded " << counts.forwarded << ", dropped " << counts.dropped
              << ", duplicated " << counts.duplicated << "\n";
    return 0;
}
