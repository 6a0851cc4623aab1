#pragma once

#include "services/roomserver/RoomDirectory.h"
#include "services/roomserver/RoomServer.h"
#include "services/roomserver/RoomTransport.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct _ENetHost;
struct _ENetPeer;

// brassfield-rooms on the network: an ENet host whose connections are clients of one RoomServer.
// Single-threaded: every call on the thread that runs it.
class EnetRoomHost : public RoomTransport {
  public:
    // Reliable data a client has not acknowledged yet beyond this closes it: it has stopped reading,
    // and the server will not hold an ever longer queue for it.
    static constexpr size_t kMaxUnacknowledgedBytes = 256 * 1024;
    static constexpr size_t kMaxConnections = 4000;

    // Listens on host:port (port 0 picks a free one); none, with the reason in error, when it cannot.
    static std::unique_ptr<EnetRoomHost> open(const std::string& host, std::uint16_t port, std::string& error,
                                              RoomServer::Limits limits = {});
    ~EnetRoomHost() override;

    std::uint16_t port() const;
    // Shares matchmaking through the directory's Redis; an empty public address is the one it
    // listens on. False, with the reason in error, when Redis cannot be used.
    bool shareMatchmaking(RoomDirectory::Settings settings, std::string& error);
    // Handles what arrives within timeoutMs, then sends what is queued.
    void serviceFor(int timeoutMs);
    // Runs until stop becomes true, then closes every connection politely.
    void run(const std::atomic<bool>& stop);
    // Tells every client the server is going away and waits up to timeoutMs for them to hear it.
    void shutdown(int timeoutMs = 1000);

    void send(ConnectionId connection, std::vector<std::uint8_t> packet, RealtimeDelivery delivery) override;
    void close(ConnectionId connection, wire::CloseReason reason) override;

  private:
    struct Sent; // one packet in ENet's hands, counted against its connection until freed
    static void packetFreed(struct _ENetPacket* packet);

    EnetRoomHost(_ENetHost* host, RoomServer::Limits limits);
    void dropSlowReaders();

    _ENetHost* host_;
    std::string listenHost_;
    double start_;
    RoomServer server_;
    ConnectionId nextId_ = 1;
    std::unordered_map<ConnectionId, _ENetPeer*> peers_;
    std::unordered_map<ConnectionId, size_t> unacknowledged_;
};
