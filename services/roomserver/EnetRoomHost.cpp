/*
 * Carries traffic between ENet and the RoomServer it owns. serviceFor turns ENet events into calls
 * on server_, which answers through send and close; run repeats that until told to stop, then
 * calls shutdown. Connections are known by number: peers_ maps the number to ENet's peer, and the
 * peer's data field holds the number for the way back. unacknowledged_ counts the bytes ENet still
 * holds for each connection, raised in send and lowered when ENet frees the packet.
 */
#include "services/roomserver/EnetRoomHost.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "services/rooms/EnetLibrary.h"

#include <enet/enet.h>

#include <vector>

namespace {

// A peer whose data was never set gives 0, which no connection has because nextId_ starts at 1.
RoomTransport::ConnectionId idOf(const ENetPeer* peer) {
    return static_cast<RoomTransport::ConnectionId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

} // namespace

struct EnetRoomHost::Sent {
    EnetRoomHost* host;
    ConnectionId connection;
    size_t size;
};

std::unique_ptr<EnetRoomHost> EnetRoomHost::open(const std::string& host, std::uint16_t port,
                                                 std::string& error, RoomServer::Limits limits) {
    if (!enetlib::initialise()) {
        error = "ENet could not be initialised";
        return nullptr;
    }
    ENetAddress address{};
    // A numeric address is tried first, so only real names need a lookup.
    if (enet_address_set_host_ip(&address, host.c_str()) != 0 &&
        enet_address_set_host(&address, host.c_str()) != 0) {
        error = "unknown host '" + host + "'";
        return nullptr;
    }
    address.port = port;
    ENetHost* enetHost = enet_host_create(&address, kMaxConnections, wire::kChannelCount, 0, 0);
    if (!enetHost) {
        error = eng::cat("cannot listen on ", host, ":", port, " (in use?)");
        return nullptr;
    }
    std::unique_ptr<EnetRoomHost> opened(new EnetRoomHost(enetHost, limits));
    opened->listenHost_ = host;
    return opened;
}

bool EnetRoomHost::shareMatchmaking(RoomDirectory::Settings settings, std::string& error) {
    if (settings.publicAddress.empty()) {
        if (listenHost_ == "0.0.0.0" || listenHost_ == "::") {
            error = "a server listening on every address needs its public address for the directory";
            return false;
        }
        settings.publicAddress = eng::cat(listenHost_, ":", port());
    }
    auto directory = RoomDirectory::connect(settings, error);
    if (!directory) {
        return false;
    }
    server_.shareMatchmaking(std::move(directory));
    return true;
}

// start_ is declared before server_, so the clock handed to the server is ready and counts from
// about zero.
EnetRoomHost::EnetRoomHost(ENetHost* host, RoomServer::Limits limits)
    : host_(host), start_(enetlib::steadySeconds()),
      server_(
          *this, [this] { return enetlib::steadySeconds() - start_; }, limits) {}

// Destroying the host frees packets still queued, which calls packetFreed; unacknowledged_ is
// still alive here because members go after this body.
EnetRoomHost::~EnetRoomHost() {
    enet_host_destroy(host_);
}

std::uint16_t EnetRoomHost::port() const {
    return host_->address.port;
}

void EnetRoomHost::serviceFor(int timeoutMs) {
    ENetEvent event;
    // Waits for the first event only; the loop then drains what has already arrived without
    // waiting.
    int waited = enet_host_service(host_, &event, static_cast<enet_uint32>(timeoutMs));
    while (waited > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            ConnectionId id = nextId_++;
            event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
            // The 0 keeps ENet's default attempt limit. Unanswered reliable data can end the
            // connection after 3000 ms at the earliest, and does at 8000 ms.
            enet_peer_timeout(event.peer, 0, 3000, 8000);
            peers_[id] = event.peer;
            server_.connected(id);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            ConnectionId id = idOf(event.peer);
            if (peers_.contains(id)) {
                server_.received(id, {event.packet->data, event.packet->dataLength});
            }
            // ENet hands received packets over to the caller, so this runs for unknown connections
            // too; the data passed to received is valid only until here.
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            ConnectionId id = idOf(event.peer);
            // Erased before the server hears of it, so anything the server sends to this id in
            // reply is ignored.
            if (peers_.erase(id)) {
                // A client that says goodbye gives its seat up; silence may be a passing loss.
                bool polite = event.data == static_cast<enet_uint32>(wire::CloseReason::ClientLeaves);
                server_.disconnected(id, polite ? RoomServer::Ending::Left : RoomServer::Ending::Broken);
                unacknowledged_.erase(id);
            }
            break;
        }
        case ENET_EVENT_TYPE_NONE: break;
        }
        waited = enet_host_check_events(host_, &event);
    }
    dropSlowReaders();
    server_.tick();
    // Sends what the handlers and the tick queued now, not at the next call.
    enet_host_flush(host_);
}

void EnetRoomHost::run(const std::atomic<bool>& stop) {
    while (!stop.load()) {
        serviceFor(5);
    }
    shutdown();
}

void EnetRoomHost::shutdown(int timeoutMs) {
    for (const auto& [id, peer] : peers_) {
        enet_peer_disconnect(peer, static_cast<enet_uint32>(wire::CloseReason::ServerShutdown));
    }
    double until = enetlib::steadySeconds() + timeoutMs / 1000.0;
    while (!peers_.empty() && enetlib::steadySeconds() < until) {
        serviceFor(10);
    }
    // A reset peer raises no disconnect event, so the server is told directly about those that did
    // not answer in time.
    for (const auto& [id, peer] : peers_) {
        enet_peer_reset(peer);
        server_.disconnected(id);
    }
    peers_.clear();
}

void EnetRoomHost::send(ConnectionId connection, std::vector<std::uint8_t> packet,
                        RealtimeDelivery delivery) {
    auto found = peers_.find(connection);
    if (found == peers_.end()) {
        return;
    }
    bool reliable = delivery == RealtimeDelivery::Reliable;
    ENetPacket* out =
        enet_packet_create(packet.data(), packet.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!out) {
        return;
    }
    // Freed by packetFreed, which ENet calls when it is done with the packet: after sending an
    // unreliable one, after the acknowledgement of a reliable one.
    out->userData = new Sent{this, connection, packet.size()};
    out->freeCallback = &EnetRoomHost::packetFreed;
    unacknowledged_[connection] += packet.size();
    if (enet_peer_send(found->second, reliable ? wire::kReliableChannel : wire::kMotionChannel, out) != 0) {
        // ENet does not take a packet it refuses; destroying it runs packetFreed, which takes the
        // bytes off again.
        enet_packet_destroy(out);
    }
}

void EnetRoomHost::packetFreed(ENetPacket* packet) {
    auto* sent = static_cast<Sent*>(packet->userData);
    // Looks the connection up without creating it, since its count may already be erased.
    if (auto found = sent->host->unacknowledged_.find(sent->connection);
        found != sent->host->unacknowledged_.end()) {
        found->second -= std::min(found->second, sent->size);
    }
    delete sent;
}

void EnetRoomHost::close(ConnectionId connection, wire::CloseReason reason) {
    if (auto found = peers_.find(connection); found != peers_.end()) {
        enet_peer_disconnect(found->second, static_cast<enet_uint32>(reason));
    }
}

void EnetRoomHost::dropSlowReaders() {
    // Collected first, because erasing from unacknowledged_ inside the loop over it would
    // invalidate the iterator.
    std::vector<ConnectionId> slow;
    for (const auto& [id, bytes] : unacknowledged_) {
        if (bytes > kMaxUnacknowledgedBytes) {
            slow.push_back(id);
        }
    }
    for (ConnectionId id : slow) {
        eng::Log::warning(eng::cat("Rooms: connection ", id, " closed: it stopped reading"));
        // Closes without a later disconnect event, so the bookkeeping of that event is done here
        // by hand.
        enet_peer_disconnect_now(peers_.at(id), static_cast<enet_uint32>(wire::CloseReason::NotReading));
        peers_.erase(id);
        server_.disconnected(id);
        unacknowledged_.erase(id);
    }
}
