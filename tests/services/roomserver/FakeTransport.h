/*
 * Stands in for the network under a room server: it decodes what the server sends and files it by
 * connection, so tests can ask for messages by type. Closing is recorded too, but does not stop
 * later sends from being recorded.
 */
#pragma once

#include "services/rooms/RoomMessages.h"
#include "services/roomserver/RoomTransport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

// Records what the server sends, decoded, per connection.
class FakeTransport : public RoomTransport {
  public:
    std::map<ConnectionId, std::vector<wire::ServerMessage>> sent;
    std::map<ConnectionId, RealtimeDelivery> lastDelivery;
    std::map<ConnectionId, wire::CloseReason> closed;

    void send(ConnectionId connection, std::vector<std::uint8_t> packet, RealtimeDelivery delivery) override {
        auto message = wire::decodeServer(packet);
        // On failure this returns from send, so an unreadable packet is reported and not recorded.
        ASSERT_TRUE(message) << "the server sent something its clients cannot read";
        sent[connection].push_back(*message);
        lastDelivery[connection] = delivery;
    }
    void close(ConnectionId connection, wire::CloseReason reason) override { closed[connection] = reason; }

    template <class M> std::vector<M> all(ConnectionId connection) const {
        std::vector<M> found;
        // Uses find because the method is const; a connection that was sent nothing gives an empty
        // list.
        if (auto it = sent.find(connection); it != sent.end()) {
            for (const auto& message : it->second) {
                if (const auto* m = std::get_if<M>(&message)) {
                    found.push_back(*m);
                }
            }
        }
        return found;
    }
    template <class M> M last(ConnectionId connection) const {
        auto found = all<M>(connection);
        EXPECT_FALSE(found.empty());
        // The default value lets the test go on after the reported failure, where back on an empty
        // vector would be undefined. M must therefore be default constructible.
        return found.empty() ? M{} : found.back();
    }
};
