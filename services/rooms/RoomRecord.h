#pragma once

#include "engine/replay/Recording.h"
#include "services/rooms/RoomClient.h"
#include "services/rooms/RoomUplink.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A room client's share of a match recording, as JSON: where the client stood when the match
// began, and for each frame what it read of its connection and what arrived, in order. Messages
// are kept as the packets of the wire format (docs/rooms-wire.md), in hexadecimal. Seat secrets
// are left out (empty): a replay sends nothing, and whoever holds one must not take the seat.
namespace roomrecord {

// What the client took from its connection during one frame (or before the first one).
struct Frame {
    std::vector<double> clock;        // each reading of the steady clock
    std::vector<int> roundTrips;      // each reading of the round trip, in milliseconds
    std::vector<RoomInbound> arrived; // each drained message or end of a link

    bool empty() const { return clock.empty() && roundTrips.empty() && arrived.empty(); }
};

// The snapshot's keys are added to `record`, beside a frame's keys that may be there already.
void encodeSnapshot(const RoomClient::Snapshot& snapshot, nlohmann::json& record);
// Each decoder gives none, with the reason in error, for a record that does not read.
std::optional<RoomClient::Snapshot> decodeSnapshot(const nlohmann::json& record, std::string& error);

void addClock(nlohmann::json& record, double steadySeconds);
void addRoundTrip(nlohmann::json& record, int roundTripMs);
void addArrived(nlohmann::json& record, const std::vector<RoomInbound>& arrived);
std::optional<Frame> decodeFrame(const nlohmann::json& record, std::string& error);

// The client's whole share of a recording, under the service name "room".
inline constexpr const char* kService = "room";
struct Share {
    std::optional<RoomClient::Snapshot> start; // none: the client had no session when it began
    Frame beforeFirstFrame;
    std::map<std::size_t, Frame> frames; // by recorded frame
};
// None, with the line that does not read and why in error.
std::optional<Share> shareOf(const eng::Recording& recording, std::string& error);

} // namespace roomrecord
