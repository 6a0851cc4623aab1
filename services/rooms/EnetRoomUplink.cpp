/*
 * Runs a room connection on a network thread of its own, one Link per open. Packets from the owner
 * go into an outbox under a lock, and the thread moves them to ENet once the connection stands.
 * Decoded messages and the end of the connection travel back through the report callback, marked
 * with the session number. Destroying the Link is what closes it: the thread is told to stop, says
 * goodbye if it was connected, and is joined.
 */
#include "services/rooms/EnetRoomUplink.h"

#include "engine/core/Log.h"
#include "services/rooms/EnetLibrary.h"

#include <enet/enet.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// How long a goodbye waits for the server to acknowledge what is still on its way.
constexpr double kLeaveSeconds = 1.5;

// Until the connection stands, every ending is a failed connect, even one where the server gave a
// reason such as WrongVersion. Afterwards the number sent with the disconnect decides;
// ClientLeaves and unknown numbers end up as ConnectionLost.
RealtimeDisconnectCause causeOf(bool wasConnected, enet_uint32 data) {
    if (!wasConnected) {
        return RealtimeDisconnectCause::ConnectFailed;
    }
    switch (static_cast<wire::CloseReason>(data)) {
    case wire::CloseReason::None: return RealtimeDisconnectCause::Timeout;
    case wire::CloseReason::ServerShutdown:
    case wire::CloseReason::Abuse:
    case wire::CloseReason::WrongVersion:
    case wire::CloseReason::NotReading:
    case wire::CloseReason::Replaced: return RealtimeDisconnectCause::ServerDisconnect;
    case wire::CloseReason::ClientLeaves: break;
    }
    return RealtimeDisconnectCause::ConnectionLost;
}

} // namespace

// The network side of one connection: an ENet client host on its own thread. The main thread only
// hands it packets; everything ENet is touched here.
class EnetRoomUplink::Link {
  public:
    using Report = RoomUplink::Report;

    // The report callback is called on the network thread, possibly before this constructor
    // returns, so it must cope with both.
    Link(RoomAddress address, Timeouts timeouts, int session, Report report)
        : address_(std::move(address)), timeouts_(timeouts), session_(session), report_(std::move(report)),
          thread_([this] { run(); }) {}

    // Blocks until the thread is done, which on a connected link can take the whole goodbye, about
    // kLeaveSeconds. It must not run from inside the report callback, as a thread cannot join
    // itself.
    ~Link() {
        stop_ = true;
        thread_.join();
    }

    // May be called before the connection stands: the packet then waits in the outbox, and is
    // discarded with the link if the connect fails.
    void send(std::vector<std::uint8_t> packet, RealtimeDelivery delivery) {
        std::lock_guard lock(mutex_);
        outbox_.push_back({std::move(packet), delivery});
    }

    std::atomic<int> roundTripMs{0};

  private:
    struct Outgoing {
        std::vector<std::uint8_t> bytes;
        RealtimeDelivery delivery;
    };

    void run() {
        ENetHost* host =
            enetlib::initialise() ? enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0) : nullptr;
        ENetAddress address{};
        ENetPeer* peer = nullptr;
        if (host && enet_address_set_host(&address, address_.host.c_str()) == 0) {
            address.port = address_.port;
            peer = enet_host_connect(host, &address, wire::kChannelCount, 0);
        }
        if (!peer) {
            if (host) {
                enet_host_destroy(host);
            }
            report_({session_, std::nullopt, RealtimeDisconnectCause::ConnectFailed});
            return;
        }
        // While connecting, the shortest and longest time-out are the same, so an unanswered
        // connect ends after about connectMs. The CONNECT event below switches to the limits for a
        // running connection.
        enet_peer_timeout(peer, 0, static_cast<enet_uint32>(timeouts_.connectMs),
                          static_cast<enet_uint32>(timeouts_.connectMs));
        bool connected = false;
        double nextPing = 0;
        std::optional<RealtimeDisconnectCause> ended;
        while (!stop_ && !ended) {
            // ENet refuses packets for a peer that is not connected yet, and peer_send would then
            // destroy them, so the outbox is left alone until CONNECT arrives.
            if (connected) {
                flushOutbox(peer);
                // nextPing starts at 0, so the first ping goes out on the first turn after
                // connecting, then about one a second.
                if (double now = enetlib::steadySeconds(); now >= nextPing) {
                    peer_send(peer, wire::encode(wire::Ping{now}), RealtimeDelivery::Reliable);
                    nextPing = now + 1;
                }
            }
            ENetEvent event;
            // Waits up to 5 ms for traffic, which is also about how long a packet in the outbox or
            // a stop request can go unnoticed. The inner loop then takes the events already queued
            // without waiting again.
            int got = enet_host_service(host, &event, 5);
            while (got > 0 && !ended) {
                switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    connected = true;
                    enet_peer_timeout(peer, 0, static_cast<enet_uint32>(timeouts_.minimumMs),
                                      static_cast<enet_uint32>(timeouts_.maximumMs));
                    break;
                case ENET_EVENT_TYPE_RECEIVE: {
                    auto message = wire::decodeServer({event.packet->data, event.packet->dataLength});
                    // A received packet belongs to the receiver, so it is freed here whether or
                    // not it could be decoded.
                    enet_packet_destroy(event.packet);
                    if (message) {
                        report_({session_, std::move(message)});
                    } else {
                        eng::Log::warning(
                            "Realtime service: a malformed packet from the room server was dropped");
                    }
                    break;
                }
                case ENET_EVENT_TYPE_DISCONNECT: ended = causeOf(connected, event.data); break;
                case ENET_EVENT_TYPE_NONE: break;
                }
                if (!ended) {
                    got = enet_host_check_events(host, &event);
                }
            }
            roundTripMs = static_cast<int>(peer->roundTripTime);
        }
        // An ending that came from the network is reported. A stop asked for by the owner is not:
        // a connected link sends what is left and says goodbye, one still connecting is simply
        // dropped.
        if (ended) {
            report_({session_, std::nullopt, *ended});
        } else if (connected) {
            // Picks up packets handed over since the last turn. It has to come before leave(),
            // because ENet takes no more packets for a peer once its disconnect has been
            // requested.
            flushOutbox(peer);
            leave(host, peer);
        }
        enet_host_flush(host);
        enet_host_destroy(host);
    }

    // The last messages of a match (its final snapshot) are often sent just before the game leaves:
    // the goodbye goes only once the server has acknowledged them, so a lossy link cannot drop
    // them, and a link that answers nothing is cut after kLeaveSeconds.
    static void leave(ENetHost* host, ENetPeer* peer) {
        const auto reason = static_cast<enet_uint32>(wire::CloseReason::ClientLeaves);
        enet_peer_disconnect_later(peer, reason);
        const double until = enetlib::steadySeconds() + kLeaveSeconds;
        ENetEvent event;
        while (enetlib::steadySeconds() < until) {
            const int got = enet_host_service(host, &event, 10);
            if (got < 0) {
                break;
            }
            // Messages that arrive during the goodbye are freed unread; nothing is reported any
            // more.
            if (got > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
            } else if (got > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT) {
                return;
            }
        }
        enet_peer_disconnect_now(peer, reason);
    }

    void flushOutbox(ENetPeer* peer) {
        std::vector<Outgoing> out;
        {
            std::lock_guard lock(mutex_);
            // Swapping keeps the lock short, so send() does not wait while packets are passed to
            // ENet, and the order within the outbox is kept.
            out.swap(outbox_);
        }
        for (Outgoing& packet : out) {
            peer_send(peer, std::move(packet.bytes), packet.delivery);
        }
    }

    static void peer_send(ENetPeer* peer, const std::vector<std::uint8_t>& bytes, RealtimeDelivery delivery) {
        bool reliable = delivery == RealtimeDelivery::Reliable;
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // ENet owns the packet only when the send succeeds; after a refusal it must be destroyed
        // here or it leaks.
        if (packet &&
            enet_peer_send(peer, reliable ? wire::kReliableChannel : wire::kMotionChannel, packet) != 0) {
            enet_packet_destroy(packet);
        }
    }

    RoomAddress address_;
    Timeouts timeouts_;
    int session_;
    Report report_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Outgoing> outbox_;
    // For the same reason no member that run() uses may be declared below this one.
    std::thread thread_; // last, so it starts once everything above exists
};

EnetRoomUplink::EnetRoomUplink(Timeouts timeouts) : timeouts_(timeouts) {}

EnetRoomUplink::~EnetRoomUplink() {
    link_.reset();
}

void EnetRoomUplink::open(const RoomAddress& address, int session, Report report) {
    // The old link must be gone before the new one is built. The assignment alone would construct
    // the new Link first, and two threads would be connected at the same time. This can wait for
    // the old link's goodbye.
    link_.reset();
    link_ = std::make_unique<Link>(address, timeouts_, session, std::move(report));
}

void EnetRoomUplink::close() {
    link_.reset();
}

void EnetRoomUplink::send(std::vector<std::uint8_t> packet, RealtimeDelivery delivery) {
    if (link_) {
        link_->send(std::move(packet), delivery);
    }
}

double EnetRoomUplink::steadySeconds() {
    return enetlib::steadySeconds();
}

int EnetRoomUplink::roundTripMs() {
    return link_ ? link_->roundTripMs.load() : 0;
}
