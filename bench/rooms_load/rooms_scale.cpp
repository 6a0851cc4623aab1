// rooms_scale [--rooms N] [--seconds S] [--rate R]: N rooms' worth of clients on one brassfield-rooms
// alone, on one behind Redis, and spread over two sharing matchmaking through Redis, in one run.
// For each: every client joins at random at once (rooms matched per second, until every room has
// two, redirects included), then one client of every room streams R motion messages a second for S
// seconds (relayed messages per second, p50/p99 latency from sender to receiver). Several generator
// threads, so the load does not stop at the generator. Prints the machine's core count.
#include "bench/rooms_load/LoadClients.h"
#include "tests/support/RedisProcess.h"

#include <sys/wait.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using load::now;

// Every setup uses the same four generator threads, so its clients are split four ways however
// many servers it starts.
constexpr size_t kThreads = 4;

// Only run() moves the phase forward, while the drive() threads poll it. If greeting times out,
// the phase goes from Greet straight to Stop.
enum class Phase { Greet, Join, Stream, Stop };

// The atomics let run() watch progress while the generators count. rate is written before any
// thread starts, so it needs no lock; latencies is filled under the mutex as each thread ends.
struct Shared {
    std::atomic<Phase> phase{Phase::Greet};
    std::atomic<size_t> greeted{0};
    std::atomic<size_t> matched{0};
    std::atomic<size_t> received{0};
    double rate = 50;
    std::mutex mutex;
    std::vector<double> latencies;
};

// One generator thread: its share of the clients, from hello to the end of the stream.
void drive(size_t count, const std::vector<std::uint16_t>& ports, size_t firstIndex, Shared& shared) {
    // Each thread's clients start at its own offset, so the servers get an even share.
    std::vector<std::uint16_t> rotated;
    // With two ports and firstIndex 3 the order becomes ports[1], ports[0].
    for (size_t i = 0; i < ports.size(); ++i) {
        rotated.push_back(ports[(firstIndex + i) % ports.size()]);
    }
    load::Clients clients(count, rotated);
    std::vector<bool> greeted(count, false), sender(count, false);
    // A lone server answers "no match" while no room waits: half open rooms, half ask again.
    std::vector<double> retryAt(count, 0);
    std::vector<std::string> seatToken(count);
    std::vector<double> latencies;
    // Used for first connections and for those a redirect opens. The name comes from the client's
    // index across all threads, so it is unique and stays the same on the next server; a stored
    // token then claims the seat.
    auto hello = [&](size_t c) {
        load::sendTo(clients.peer(c),
                     wire::encode(wire::Hello{"1", "load-" + std::to_string(firstIndex + c), {}}), true);
        if (!seatToken[c].empty()) {
            load::sendTo(clients.peer(c), wire::encode(wire::TakeSeat{seatToken[c]}), true);
        }
    };
    auto onPacket = [&](size_t c, const std::uint8_t* data, size_t size) {
        auto message = wire::decodeServer({data, size});
        if (!message) {
            return;
        }
        // A redirected client says hello again, so the greeted flag keeps a second Welcome from
        // being counted. run() waits for the count to equal the number of clients exactly.
        if (std::holds_alternative<wire::Welcome>(*message) && !greeted[c]) {
            greeted[c] = true;
            ++shared.greeted;
        } else if (const auto* redirect = std::get_if<wire::Redirect>(&*message)) {
            ENetAddress address{};
            enet_address_set_host(&address, "127.0.0.1");
            // The port is whatever follows the last colon: "host:7001" gives 7001. The host is
            // fixed to loopback because run() starts the servers on this machine.
            address.port = static_cast<std::uint16_t>(
                std::stoi(redirect->address.substr(redirect->address.rfind(':') + 1)));
            // Stored before connecting, so hello finds the token when it greets the new server.
            seatToken[c] = redirect->token;
            clients.connect(c, address);
        } else if (std::holds_alternative<wire::JoinRandomFailed>(*message)) {
            // Parity is taken over all threads' clients: with firstIndex 500, client 2 opens a
            // room and client 3 asks again.
            if ((firstIndex + c) % 2 == 0) {
                load::sendTo(clients.peer(c), wire::encode(wire::CreateRoom{2}), true);
            } else {
                // Zero means no retry is pending; the main loop sends the request once this time
                // has passed.
                retryAt[c] = now() + 0.05; // within the server's request rate
            }
        } else if (const auto* joined = std::get_if<wire::Joined>(&*message)) {
            // The first in a room streams once the second comes; the second's arrival is the match.
            sender[c] = joined->room.memberCount() == 1;
            if (!sender[c]) {
                // Counts rooms, not clients, so its target is half that of greeted.
                ++shared.matched;
            }
        } else if (const auto* event = std::get_if<wire::EventArrived>(&*message); event && event->content) {
            ++shared.received;
            // Sender and receiver share this process's clock, so the difference needs no
            // correction. Samples stay in the thread's own vector, which spares a lock per
            // message.
            latencies.push_back(now() - event->content->get<double>(3, 0));
        }
    };
    bool joinSent = false;
    double nextSend = 0;
    while (shared.phase != Phase::Stop) {
        // Read once per pass, so the join and stream checks below act on the same phase.
        Phase phase = shared.phase;
        if (phase == Phase::Join && !joinSent) {
            for (size_t c = 0; c < count; ++c) {
                load::sendTo(clients.peer(c), wire::encode(wire::JoinRandom{}), true);
            }
            joinSent = true;
        }
        for (size_t c = 0; c < count; ++c) {
            if (retryAt[c] > 0 && now() >= retryAt[c]) {
                retryAt[c] = 0;
                load::sendTo(clients.peer(c), wire::encode(wire::JoinRandom{}), true);
            }
        }
        if (phase == Phase::Stream && now() >= nextSend) {
            double t = now();
            // The next deadline is counted from the previous one, not from now, so a late pass
            // does not lower the rate. At 50 messages a second the step is 0.02 s; after a stall,
            // the following passes send without waiting until they catch up.
            nextSend = (nextSend == 0 ? t : nextSend) + 1 / shared.rate;
            for (size_t c = 0; c < count; ++c) {
                if (sender[c]) {
                    load::sendTo(clients.peer(c), load::motion(t), false);
                }
            }
        }
        clients.flush();
        clients.service(onPacket, hello);
        // Without this pause four spinning threads would take processor time from the servers
        // under test.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::lock_guard lock(shared.mutex);
    shared.latencies.insert(shared.latencies.end(), latencies.begin(), latencies.end());
}

// The zero defaults are what main prints when Redis or the greeting fails, with complete left
// false.
struct Result {
    double matchedPerSecond = 0;
    double relayedPerSecond = 0;
    double p50 = 0, p99 = 0;
    bool complete = false;
};

Result run(size_t servers, bool shared, size_t rooms, double seconds, double rate) {
    std::vector<pid_t> children;
    // Declared outside the branch so that Redis outlives the servers, which are stopped before
    // this function returns.
    std::unique_ptr<RedisProcess> redis;
    if (shared) {
        redis = std::make_unique<RedisProcess>();
        if (!redis->ready()) {
            std::fprintf(stderr, "rooms_scale: redis-server did not start\n");
            return {};
        }
    }
    std::vector<std::uint16_t> ports;
    for (size_t i = 0; i < servers; ++i) {
        std::vector<std::string> extra;
        if (shared) {
            extra = {"--redis", redis->url(), "--heartbeat-ms", "200"};
        }
        auto [pid, port] = load::startRoomServer(BRASSFIELD_ROOMS_BIN, extra,
                                                 "/tmp/rooms_scale." + std::to_string(i) + ".port");
        children.push_back(pid);
        ports.push_back(port);
    }
    Shared state;
    state.rate = rate;
    size_t clients = rooms * 2;
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; ++t) {
        // Multiplying before dividing leaves no client out: 2002 clients split at 0, 500, 1001,
        // 1501 and 2002.
        size_t first = clients * t / kThreads, last = clients * (t + 1) / kThreads;
        // first and last are copied because they change with each turn of the loop. ports and
        // state can be references, since the threads are joined before they go away.
        threads.emplace_back([&, first, last] { drive(last - first, ports, first, state); });
    }
    auto waitFor = [](auto done, double limit) {
        double until = now() + limit;
        while (!done() && now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met just as the limit ran out still counts.
        return done();
    };
    Result result;
    if (waitFor([&] { return state.greeted == clients; }, 30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // every server has told its load
        double start = now();
        state.phase = Phase::Join;
        result.complete = waitFor([&] { return state.matched == rooms; }, 60);
        // Uses the rooms actually matched, so a run that timed out still reports a true rate.
        result.matchedPerSecond = static_cast<double>(state.matched) / (now() - start);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        state.phase = Phase::Stream;
        // received is a running total, so only what arrives after this reading counts towards the
        // relayed rate.
        size_t before = state.received;
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        result.relayedPerSecond = static_cast<double>(state.received - before) / seconds;
    }
    // Also reached when greeting timed out; without it the joins below would never return.
    state.phase = Phase::Stop;
    for (auto& t : threads) {
        t.join();
    }
    // Read after the joins, because each thread adds its samples only as it ends.
    result.p50 = load::percentile(state.latencies, 0.5);
    result.p99 = load::percentile(state.latencies, 0.99);
    for (pid_t pid : children) {
        kill(pid, SIGTERM);
        // Waiting for each server to exit keeps it from competing with the next setup.
        waitpid(pid, nullptr, 0);
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    size_t rooms = 1000;
    double seconds = 5;
    double rate = 50;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rooms") == 0) {
            // Text that is not a number reads as 0 and is raised to 1.
            rooms = static_cast<size_t>(std::max(1L, std::atol(argv[i + 1])));
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            seconds = std::clamp(std::atof(argv[i + 1]), 0.5, 120.0);
        } else if (std::strcmp(argv[i], "--rate") == 0) {
            // The lower bound keeps the sending interval, 1 / rate, at one second or less.
            rate = std::clamp(std::atof(argv[i + 1]), 1.0, 1000.0);
        } else {
            std::fprintf(stderr, "usage: rooms_scale [--rooms N] [--seconds S] [--rate R]\n");
            return 2;
        }
    }
    if (enet_initialize() != 0) {
        std::fprintf(stderr, "rooms_scale: ENet could not be initialised\n");
        return 1;
    }
    std::printf("%u cores; %zu rooms, one sender each at %.0f motion messages/s (%.0f offered/s), %.1f s\n",
                std::thread::hardware_concurrency(), rooms, rate, rate * static_cast<double>(rooms), seconds);
    std::printf("%-22s %14s %14s %10s %10s\n", "servers", "matched/s", "relayed/s", "p50 ms", "p99 ms");
    struct Setup {
        const char* name;
        size_t servers;
        bool shared;
    };
    double one = 0, two = 0;
    for (Setup setup : {Setup{"one, alone", 1, false}, Setup{"one, behind Redis", 1, true},
                        Setup{"two, behind Redis", 2, true}}) {
        Result r = run(setup.servers, setup.shared, rooms, seconds, rate);
        std::printf("%-22s %14.0f %14.0f %10.2f %10.2f%s\n", setup.name, r.matchedPerSecond,
                    r.relayedPerSecond, r.p50, r.p99, r.complete ? "" : "  (not every room was matched)");
        std::fflush(stdout);
        // Only the Redis setups enter the final ratio, so it compares two servers with one under
        // the same matchmaking.
        if (setup.shared) {
            (setup.servers == 1 ? one : two) = r.relayedPerSecond;
        }
    }
    // Prints 0 instead of dividing when the single server relayed nothing.
    std::printf("two servers / one behind Redis, relayed: %.2f\n", one > 0 ? two / one : 0);
    enet_deinitialize();
    return 0;
}
