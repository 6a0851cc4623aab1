// rooms_load [ROOMS...] [--seconds S]: for each room count (default 100 and 1000), starts a
// brassfield-rooms process on a free port, fills it with rooms of two clients and lets one client
// of every room stream 50 motion messages a second for S seconds (default 5); then does the same
// through a bare ENet echo (no decoding, no rooms). Prints relayed messages per second, p50/p99
// latency from sender to receiver, and the server's memory per connection.
#include "bench/rooms_load/LoadClients.h"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

using load::Clients;
using load::motion;
using load::now;
using load::percentile;
using load::sendTo;

// Puts the same paced load through two servers and compares them: relayRun uses the room server as
// a child process, echoRun a plain ENet loop on a thread. Both connect two clients per room with
// pumpUntil, then hand stream a way to send and a packet callback; the callback fills the
// latencies and the count that stream turns into Figures. Sender and receiver live in this
// process, so a send time and its arrival are read from the same steady clock. main runs the two
// one after the other for each room count.
struct Figures {
    double messagesPerSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
};

// Resident memory as Linux reports it, in KiB; 0 when the process has no readable status or no
// such line.
long rssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // Skips the six characters of the label; strtol then passes over the blanks and stops
            // at the unit.
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

// Keeps ENet serviced while waiting, since handshakes, acknowledgements and resends advance only
// then. Packets that arrive meanwhile are dropped. A condition that is never true makes it a plain
// timed wait.
template <class Ready> bool pumpUntil(Clients& clients, Ready ready, double seconds) {
    double until = now() + seconds;
    while (now() < until) {
        clients.service([](size_t, const std::uint8_t*, size_t) {});
        if (ready()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Streams from every sender at 50 a second for `seconds`; `received` timestamps come back through
// `arrival`. Returns the figures.
template <class Send, class OnPacket>
Figures stream(Clients& clients, size_t senders, double seconds, Send send, OnPacket onPacket,
               std::vector<double>& latencies, size_t& received) {
    // The callback writes to these same two variables through its captures, so they are cleared
    // here, before the first packet is serviced.
    received = 0;
    latencies.clear();
    double start = now();
    double next = start;
    while (now() < start + seconds) {
        double t = now();
        if (t >= next) {
            for (size_t s = 0; s < senders; ++s) {
                send(s, t);
            }
            // Advances from the planned time, not from t, so a late pass does not lower the rate:
            // if the tick due at 0.02 s goes out at 0.03 s, the next is still due at 0.04 s. After
            // a long delay, each pass sends one overdue round until the plan is caught up.
            next += 0.02;
        }
        clients.flush();
        clients.service(onPacket);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    Figures figures;
    // Counts arrivals, not sends: 100 senders at 50 a second give at most about 5000 when nothing
    // is lost.
    figures.messagesPerSecond = static_cast<double>(received) / seconds;
    figures.p50Ms = percentile(latencies, 0.5);
    figures.p99Ms = percentile(latencies, 0.99);
    return figures;
}

Figures relayRun(size_t rooms, double seconds, long& perConnectionBytes) {
    auto [pid, port] = load::startRoomServer(BRASSFIELD_ROOMS_BIN, {}, "/tmp/rooms_load.port");
    // Taken before any client connects, as the baseline that is subtracted from the loaded figure.
    long idle = rssKiB(pid);

    Clients clients(rooms * 2, port);
    pumpUntil(
        clients, [&] { return clients.connectedCount == clients.size(); }, 30);
    for (size_t i = 0; i < clients.size(); ++i) {
        // Hello and CreateRoom use the same reliable channel, so the server receives a client's
        // greeting before its request for a room.
        sendTo(clients.peer(i),
               wire::encode(wire::Hello{"1", "load-" + std::to_string(i), {{"Flag", int32_t{1}}}}), true);
        // The even client of each pair opens the room, the odd one joins it.
        if (i % 2 == 0) {
            sendTo(clients.peer(i), wire::encode(wire::CreateRoom{2}), true);
        }
    }
    clients.flush();
    // Joins go out once every room exists, so each odd client lands in its partner's room or another
    // one; which does not matter for the load.
    pumpUntil(
        clients, [] { return false; }, 1.0);
    for (size_t i = 1; i < clients.size(); i += 2) {
        sendTo(clients.peer(i), wire::encode(wire::JoinRandom{}), true);
    }
    clients.flush();
    pumpUntil(
        clients, [] { return false; }, 2.0);
    long loaded = rssKiB(pid);
    // Multiplies before dividing to keep the fraction of a KiB: growth of 3000 KiB over 200
    // clients is 15360 bytes each, where dividing first would give 15 KiB exactly and lose any
    // remainder.
    perConnectionBytes = (loaded - idle) * 1024 / static_cast<long>(clients.size());

    std::vector<double> latencies;
    size_t received = 0;
    auto onPacket = [&](size_t, const std::uint8_t* data, size_t size) {
        auto message = wire::decodeServer({data, size});
        if (!message) {
            return;
        }
        // Other server messages, such as answers to the joins, decode as well but are not part of
        // the streamed load.
        if (const auto* event = std::get_if<wire::EventArrived>(&*message); event && event->content) {
            ++received;
            // Field 3 is the send time, after the two vectors and the name that motion() puts
            // first.
            latencies.push_back(now() - event->content->get<double>(3, 0));
        }
    };
    Figures figures = stream(
        clients, rooms, seconds,
        [&](size_t room, double t) { sendTo(clients.peer(room * 2), motion(t), false); }, onPacket, latencies,
        received);
    // The server is stopped and reaped before returning, so it takes no processor time from the
    // echo run that follows.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return figures;
}

Figures echoRun(size_t rooms, double seconds) {
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    // Port 0 lets the system pick a free one; the clients read the chosen port from the host
    // afterwards.
    address.port = 0;
    ENetHost* server = enet_host_create(&address, 4000, wire::kChannelCount, 0, 0);
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        while (!stop) {
            ENetEvent event;
            // The wait of 2 ms bounds how long the thread takes to notice stop when no traffic
            // arrives.
            if (enet_host_service(server, &event, 2) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
                ENetPacket* copy = enet_packet_create(event.packet->data, event.packet->dataLength, 0);
                enet_peer_send(event.peer, event.channelID, copy);
                enet_packet_destroy(event.packet);
                // Answers everything the last service call already took in without touching the
                // socket again, so one flush sends the whole batch of replies.
                while (enet_host_check_events(server, &event) > 0) {
                    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                        enet_peer_send(event.peer, event.channelID,
                                       enet_packet_create(event.packet->data, event.packet->dataLength, 0));
                        enet_packet_destroy(event.packet);
                    }
                }
                enet_host_flush(server);
            }
        }
    });
    Clients clients(rooms * 2, server->address.port);
    pumpUntil(
        clients, [&] { return clients.connectedCount == clients.size(); }, 30);
    std::vector<double> latencies;
    size_t received = 0;
    // The echo returns to its sender, so the time covers two hops through a server, as the relay's
    // path from one client to another does.
    auto onPacket = [&](size_t, const std::uint8_t* data, size_t size) {
        double sentAt = 0;
        if (size >= sizeof sentAt) {
            std::memcpy(&sentAt, data + size - sizeof sentAt, sizeof sentAt);
            ++received;
            latencies.push_back(now() - sentAt);
        }
    };
    Figures figures = stream(
        clients, rooms, seconds,
        [&](size_t room, double t) {
            // The same size as a relayed motion message, the send time at its end.
            std::vector<std::uint8_t> bytes = motion(t);
            // Overwrites the last eight bytes, which keeps the packet size and lets the callback
            // find the time without decoding. The raw copy works because both ends are this
            // process.
            std::memcpy(bytes.data() + bytes.size() - sizeof t, &t, sizeof t);
            sendTo(clients.peer(room * 2), bytes, false);
        },
        onPacket, latencies, received);
    // The thread uses the host until it sees stop, so it must be joined before the host is
    // destroyed.
    stop = true;
    echo.join();
    enet_host_destroy(server);
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<size_t> roomCounts;
    double seconds = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            roomCounts.push_back(static_cast<size_t>(std::atol(argv[i])));
        }
    }
    if (roomCounts.empty()) {
        roomCounts = {100, 1000};
    }
    if (enet_initialize() != 0) {
        std::fprintf(stderr, "rooms_load: ENet could not be initialised\n");
        return 1;
    }
    std::printf("%-6s %-10s %14s %10s %10s %16s\n", "rooms", "path", "msgs/s", "p50 ms", "p99 ms",
                "server B/conn");
    for (size_t rooms : roomCounts) {
        long perConnection = 0;
        Figures relay = relayRun(rooms, seconds, perConnection);
        Figures echo = echoRun(rooms, seconds);
        std::printf("%-6zu %-10s %14.0f %10.2f %10.2f %16ld\n", rooms, "relay", relay.messagesPerSecond,
                    relay.p50Ms, relay.p99Ms, perConnection);
        // The echo server shares this process with the clients, so it has no separate memory
        // figure.
        std::printf("%-6zu %-10s %14.0f %10.2f %10.2f %16s\n", rooms, "enet echo", echo.messagesPerSecond,
                    echo.p50Ms, echo.p99Ms, "-");
        // The lower bound keeps the latency ratio finite when the echo recorded nothing and its
        // p50 is 0.
        std::printf("%-6s relay/echo throughput %.2f, p50 latency x%.2f\n", "",
                    relay.messagesPerSecond / echo.messagesPerSecond,
                    relay.p50Ms / std::max(echo.p50Ms, 1e-6));
        std::fflush(stdout);
    }
    enet_deinitialize();
    return 0;
}
