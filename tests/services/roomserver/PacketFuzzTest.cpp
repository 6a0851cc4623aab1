/*
 * Damages valid packets at random and checks that the decoders and a running room server cope.
 * Mutator applies a few random edits to a seed packet, and the tests take the seeds in turn. The
 * server test sends the results over a connection of its own beside a room of two well-behaved
 * clients, then checks that this room still works. The decoder test re-encodes whatever is still
 * readable. Fixed generator seeds make the mutations repeatable.
 */
#include "engine/core/Random.h"
#include "services/rooms/RoomMessages.h"
#include "services/roomserver/RoomServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Random mutations of well-formed packets fed to both decoders and to a whole room server. CI runs
// a fixed number of inputs; BRASSFIELD_FUZZ_INPUTS=N runs more by hand. A crash, a sanitizer report
// or a server that stops serving fails the test.
namespace {

using Bytes = std::vector<std::uint8_t>;

size_t inputCount() {
    const char* text = std::getenv("BRASSFIELD_FUZZ_INPUTS");
    // An unset variable, a text that is not a number, zero and negative numbers all lead to 20000:
    // \"500\" gives 500, while \"abc\" parses as 0 and falls back.
    long count = text ? std::strtol(text, nullptr, 10) : 0;
    return count > 0 ? static_cast<size_t>(count) : 20000;
}

class Mutator {
  public:
    // The seed goes to the shared eng::Random, so creating a second Mutator restarts the sequence
    // for the first one too.
    explicit Mutator(std::uint64_t seed) { eng::Random::seed(seed); }

    // Takes its packet by value, so the seed packets stay intact. One to four edits are applied in
    // a row, each working on the result of the one before.
    Bytes mutate(Bytes bytes) {
        int steps = eng::Random::range(1, 4);
        for (int i = 0; i < steps; ++i) {
            // An earlier cut may have emptied the packet; position 0 then avoids asking for a
            // range that ends at -1.
            size_t at = bytes.empty()
                            ? 0
                            : static_cast<size_t>(eng::Random::range(0, static_cast<int>(bytes.size()) - 1));
            switch (eng::Random::range(0, 5)) {
            case 0: // flip a bit
                if (!bytes.empty()) {
                    bytes[at] ^= static_cast<std::uint8_t>(1u << eng::Random::range(0, 7));
                }
                break;
            case 1: // an interesting byte
                if (!bytes.empty()) {
                    static constexpr std::uint8_t kEdges[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFE, 64, 6};
                    // The bounds of range are inclusive, so 0 to 7 covers the eight entries; the
                    // upper bound has to change with the list.
                    bytes[at] = kEdges[eng::Random::range(0, 7)];
                }
                break;
            case 2: // cut
                // Keeps the first at bytes, so position 0 empties the packet.
                bytes.resize(at);
                break;
            case 3: // insert random bytes
                for (int k = eng::Random::range(1, 8); k > 0; --k) {
                    // This is the one edit that can make an empty packet grow again; the others
                    // leave it empty.
                    bytes.insert(bytes.begin() + static_cast<long>(std::min(at, bytes.size())),
                                 static_cast<std::uint8_t>(eng::Random::range(0, 255)));
                }
                break;
            case 4: // duplicate a slice
                if (!bytes.empty()) {
                    // Shortens the slice to what is left after at: with 10 bytes, position 7 and a
                    // drawn length of 16, it is 3 bytes.
                    size_t length =
                        std::min<size_t>(bytes.size() - at, static_cast<size_t>(eng::Random::range(1, 16)));
                    // The slice is copied out first because a vector must not insert a range of
                    // its own elements: growing may invalidate the iterators.
                    Bytes slice(bytes.begin() + static_cast<long>(at),
                                bytes.begin() + static_cast<long>(at + length));
                    bytes.insert(bytes.end(), slice.begin(), slice.end());
                }
                break;
            default: // a large length prefix
                // Needs two bytes from at onwards. Both become 0xFF, so a 16-bit length at that
                // spot reads as 65535 in either byte order.
                if (bytes.size() > at + 1) {
                    bytes[at] = 0xFF;
                    bytes[at + 1] = 0xFF;
                }
                break;
            }
        }
        return bytes;
    }
};

RealtimeList sampleContent() {
    return RealtimeList{eng::Vec3{1, 2, 3},      std::string("PlayerUnit-3"), int32_t{40}, 1.5f, 2.5, true,
                        RealtimeList{int32_t{1}}};
}

// One or more valid packets of the client's message types. The loop walks through them with i %
// size, so the default 20000 inputs use each of the ten seeds 2000 times.
std::vector<Bytes> clientSeeds() {
    return {wire::encode(wire::Hello{"1", "Seed", {{"Flag", int32_t{3}}, {"AvatarUrl", std::string("u")}}}),
            wire::encode(wire::JoinRandom{}),
            wire::encode(wire::CreateRoom{2}),
            wire::encode(wire::SetNickname{"Name"}),
            wire::encode(wire::SetPlayerProperties{{{"Formation", int32_t{2}}}}),
            wire::encode(wire::SetRoomProperties{{{"gameTimer", 180.0f}, {"storeTime", 3.5}}}),
            wire::encode(wire::RaiseEvent{5, sampleContent(), RealtimeDelivery::UnreliableSequenced}),
            wire::encode(wire::RaiseEvent{9, std::nullopt}),
            wire::encode(wire::Ping{1.25}),
            wire::encode(wire::TakeSeat{"0123456789abcdef"})};
}

std::vector<Bytes> serverSeeds() {
    RealtimeRoom room{"room-1", 2, {}, {{"serverFlag", int32_t{4}}}};
    room.members[1] = RealtimeMember{1, "Host", {{"Flag", int32_t{4}}}, true, false};
    room.members[2] = RealtimeMember{2, "Guest", {}, false, true};
    return {wire::encode(wire::Welcome{3}),
            wire::encode(wire::Joined{room}),
            wire::encode(wire::JoinRandomFailed{32760, "No match found"}),
            wire::encode(wire::MemberEntered{room.members[2]}),
            wire::encode(wire::MemberLeft{1, 2}),
            wire::encode(wire::MemberChanged{room.members[1]}),
            wire::encode(wire::RoomPropertiesChanged{1, {{"gameTimer", 180.0f}}}),
            wire::encode(wire::EventArrived{7, 2, RealtimeList{true}}),
            wire::encode(wire::Pong{1, 2}),
            wire::encode(wire::Refused{wire::Refusal::TooLarge, "too large"}),
            wire::encode(wire::Redirect{"127.0.0.1:5056", "0123456789abcdef"})};
}

// Swallows what the server sends; counts closes so a connection can be replaced.
class NullTransport : public RoomTransport {
  public:
    size_t sent = 0;
    std::vector<ConnectionId> closed;
    void send(ConnectionId, std::vector<std::uint8_t> packet, RealtimeDelivery) override {
        // Damaged input must not make the server write damaged output, so every packet it sends is
        // decoded here; one that fails is not counted.
        ASSERT_TRUE(wire::decodeServer(packet)) << "the server wrote a packet its clients cannot read";
        ++sent;
    }
    void close(ConnectionId connection, wire::CloseReason) override { closed.push_back(connection); }
};

} // namespace

TEST(PacketFuzzTest, TheServerSurvivesMutatedPacketsAndKeepsServing) {
    Mutator mutator(11);
    NullTransport net;
    double now = 0;
    // The server reads its time through this lambda, so raising now moves its clock by 1 ms per
    // input, 20 simulated seconds over the default run, with no real waiting.
    RoomServer server(net, [&now] { return now; });
    const auto seeds = clientSeeds();
    // Two honest clients in a room; a fuzzing connection is replaced whenever it is closed.
    for (RoomServer::ConnectionId id : {1u, 2u}) {
        server.connected(id);
        server.received(id, wire::encode(wire::Hello{"1", "Honest", {}}));
    }
    // The room has to exist before the second client asks for a random one, so that both end up
    // together.
    server.received(1, wire::encode(wire::CreateRoom{2}));
    server.received(2, wire::encode(wire::JoinRandom{}));
    RoomServer::ConnectionId fuzzer = 100;
    server.connected(fuzzer);
    size_t accepted = 0;
    for (size_t i = 0; i < inputCount(); ++i) {
        now += 0.001;
        Bytes packet = mutator.mutate(seeds[i % seeds.size()]);
        accepted += wire::decodeClient(packet).has_value();
        server.received(fuzzer, packet);
        // Plays the transport's part after a close: the old connection is reported as gone and the
        // next number connected. Clearing the list keeps an old close from being seen again.
        if (!net.closed.empty() && net.closed.back() == fuzzer) {
            server.disconnected(fuzzer);
            server.connected(++fuzzer);
            net.closed.clear();
        }
    }
    // If no mutated packet decoded, the server's handlers would have gone untested and the run
    // would prove little.
    EXPECT_GT(accepted, 0u) << "the mutations should keep some packets well-formed";
    size_t before = net.sent;
    server.received(1, wire::encode(wire::RaiseEvent{7, RealtimeList{true}}));
    // Exactly one packet goes out: the other member receives the event and the sender gets no
    // copy.
    EXPECT_EQ(net.sent, before + 1) << "the honest room still relays";
}

TEST(PacketFuzzTest, TheClientsDecoderSurvivesMutatedPackets) {
    Mutator mutator(12);
    const auto seeds = serverSeeds();
    size_t accepted = 0;
    for (size_t i = 0; i < inputCount(); ++i) {
        Bytes packet = mutator.mutate(seeds[i % seeds.size()]);
        if (auto message = wire::decodeServer(packet)) {
            ++accepted;
            // Whatever decodes must encode to something that decodes the same way again.
            auto again = wire::decodeServer(wire::encode(*message));
            ASSERT_TRUE(again);
            // Compares the message type alone; the field values are not checked here.
            EXPECT_EQ(again->index(), message->index());
        }
    }
    // The checks in the loop run for packets that decode, so without this the test could pass
    // having checked nothing.
    EXPECT_GT(accepted, 0u);
}
