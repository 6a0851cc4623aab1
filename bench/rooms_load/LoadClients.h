#pragma once

// What the room load generators share: many clients on a few ENet hosts serviced by the thread
// that owns them, and the match's motion message carrying its send time.
#include "services/rooms/RoomMessages.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace load {

inline double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// In milliseconds, from values in seconds.
inline double percentile(std::vector<double>& values, double p) {
    if (values.empty()) {
        return 0;
    }
    size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at] * 1000;
}

inline void sendTo(ENetPeer* peer, const std::vector<std::uint8_t>& bytes, bool reliable) {
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    enet_peer_send(peer, reliable ? wire::kReliableChannel : wire::kMotionChannel, packet);
}

// One motion message of the match (the unit event), with the send time in place of the sender's
// round trip so the receiver can time it.
inline std::vector<std::uint8_t> motion(double sentAt) {
    return wire::encode(wire::RaiseEvent{
        5, RealtimeList{eng::Vec3{1.5f, -2, 0}, eng::Vec3{3, 4, -0.5f}, std::string("PlayerUnit-3"), sentAt},
        RealtimeDelivery::UnreliableSequenced});
}

// Starts brassfield-rooms on a free port with the extra arguments; its pid and port (0 when it never
// said where it listens). Its standard output goes to portFile, its log nowhere.
inline std::pair<pid_t, std::uint16_t>
startRoomServer(const char* program, const std::vector<std::string>& extra, const std::string& portFile) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, portFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{program, "--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn(&pid, program, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    std::uint16_t port = 0;
    for (int i = 0; i < 500 && port == 0; ++i) {
        std::ifstream in(portFile);
        std::string line;
        if (std::getline(in, line) && line.find(':') != std::string::npos) {
            port = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {pid, port};
}

// Clients spread over a few ENet hosts (one socket each), all serviced by one thread. Client i
// connects to ports[i % ports.size()] on loopback.
class Clients {
  public:
    static constexpr size_t kPerHost = 500;

    Clients(size_t count, const std::vector<std::uint16_t>& ports) {
        for (size_t made = 0; made < count; made += kPerHost) {
            // Room for the connection a redirect opens next to the first one.
            hosts_.push_back(
                enet_host_create(nullptr, 2 * std::min(kPerHost, count - made), wire::kChannelCount, 0, 0));
        }
        peers_.resize(count);
        connected_.assign(count, false);
        for (size_t i = 0; i < count; ++i) {
            ENetAddress address{};
            enet_address_set_host(&address, "127.0.0.1");
            address.port = ports[i % ports.size()];
            connect(i, address);
        }
    }
    Clients(size_t count, std::uint16_t port) : Clients(count, std::vector<std::uint16_t>{port}) {}
    ~Clients() {
        for (ENetHost* host : hosts_) {
            enet_host_destroy(host);
        }
    }

    size_t size() const { return peers_.size(); }
    ENetPeer* peer(size_t i) const { return peers_[i]; }
    // Leaves the client's server for another (a redirect); onConnect hears when it is there.
    void connect(size_t client, const ENetAddress& address) {
        if (peers_[client]) {
            enet_peer_disconnect_later(peers_[client],
                                       static_cast<enet_uint32>(wire::CloseReason::ClientLeaves));
            peers_[client]->data = reinterpret_cast<void*>(kGone);
        }
        if (connected_[client]) {
            connected_[client] = false;
            --connectedCount;
        }
        ENetPeer* peer = enet_host_connect(hosts_[client / kPerHost], &address, wire::kChannelCount, 0);
        peer->data = reinterpret_cast<void*>(client);
        peers_[client] = peer;
    }

    // Services every host once; calls onPacket(client, bytes, size) for what arrives and
    // onConnect(client) for each connection made.
    template <class F, class C> void service(F&& onPacket, C&& onConnect) {
        for (ENetHost* host : hosts_) {
            ENetEvent event;
            while (enet_host_service(host, &event, 0) > 0) {
                auto client = reinterpret_cast<size_t>(event.peer->data);
                if (client == kGone) {
                    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                        enet_packet_destroy(event.packet);
                    }
                } else if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    connected_[client] = true;
                    ++connectedCount;
                    onConnect(client);
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    onPacket(client, event.packet->data, event.packet->dataLength);
                    enet_packet_destroy(event.packet);
                }
            }
        }
    }
    template <class F> void service(F&& onPacket) {
        service(onPacket, [](size_t) {});
    }
    void flush() {
        for (ENetHost* host : hosts_) {
            enet_host_flush(host);
        }
    }

    size_t connectedCount = 0;

  private:
    static constexpr size_t kGone = ~size_t{0};
    std::vector<ENetHost*> hosts_;
    std::vector<ENetPeer*> peers_;
    std::vector<bool> connected_;
};

} // namespace load
