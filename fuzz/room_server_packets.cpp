// Any bytes as a stream of packets from one connection to a room server that already holds a room
// of two honest members. Each packet is a 2-byte little-endian length and that many bytes (the
// rest of the input when shorter). The server must never crash, must stay able to relay for the
// honest room, and whatever the client decoder accepts must encode to bytes it reads the same way.
#include "engine/core/Log.h"
#include "services/rooms/RoomMessages.h"
#include "services/roomserver/RoomServer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

class CheckingTransport : public RoomTransport {
  public:
    std::vector<ConnectionId> closed;
    size_t sent = 0;
    void send(ConnectionId, std::vector<std::uint8_t> packet, RealtimeDelivery) override {
        if (!wire::decodeServer(packet)) {
            std::abort(); // the server wrote a packet its clients cannot read
        }
        ++sent;
    }
    void close(ConnectionId connection, wire::CloseReason) override { closed.push_back(connection); }
};

void checkRoundTrip(std::span<const std::uint8_t> packet) {
    auto message = wire::decodeClient(packet);
    if (!message) {
        return;
    }
    auto bytes = wire::encode(*message);
    auto again = wire::decodeClient(bytes);
    if (!again || wire::encode(*again) != bytes) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Log::setEcho(false);
    CheckingTransport net;
    double now = 0;
    RoomServer server(net, [&now] { return now; });
    for (RoomServer::ConnectionId id : {1u, 2u}) {
        server.connected(id);
        server.received(id, wire::encode(wire::Hello{"1", "Honest", {}}));
    }
    server.received(1, wire::encode(wire::CreateRoom{2}));
    server.received(2, wire::encode(wire::JoinRandom{}));
    RoomServer::ConnectionId fuzzer = 3;
    server.connected(fuzzer);

    std::span<const std::uint8_t> rest(data, size);
    while (rest.size() >= 2) {
        size_t length = std::min<size_t>(rest[0] | (rest[1] << 8), rest.size() - 2);
        auto packet = rest.subspan(2, length);
        rest = rest.subspan(2 + length);
        now += 0.001;
        checkRoundTrip(packet);
        server.received(fuzzer, packet);
        if (!net.closed.empty() && net.closed.back() == fuzzer) {
            server.disconnected(fuzzer);
            server.connected(++fuzzer);
            net.closed.clear();
        }
    }
    size_t before = net.sent;
    server.received(1, wire::encode(wire::RaiseEvent{7, RealtimeList{true}}));
    if (net.sent != before + 1) {
        std::abort(); // the honest room stopped relaying
    }
    server.disconnected(fuzzer);
    eng::Log::clear();
    return 0;
}
