/*
 * Turns a room client's session into JSON and back: a snapshot of where it stood, plus lists of
 * clock readings, round trips and arrivals. The encoders write straight into the caller's record,
 * and the add functions append to its lists, so calls made during one frame keep their order.
 * Messages are stored by encoding them with the wire codec and writing the bytes as hexadecimal.
 * The decoders check fields through small helpers that throw, and a wrapper turns the exception
 * into an empty result with a reason. shareOf runs a whole recording through these decoders and
 * puts the line number in front of the reason.
 */
#include "services/rooms/RoomRecord.h"

#include "engine/core/Hex.h"
#include "engine/core/Text.h"
#include "engine/replay/RecordingFile.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace roomrecord {
namespace {

using nlohmann::json;
using State = RealtimeService::State;
using Cause = RealtimeDisconnectCause;

// A type of its own lets decoding catch a refused record without also swallowing unrelated runtime
// errors.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The caller builds the text in what before the check runs, even when ok is true, so that argument
// must be valid to evaluate on success as well.
void require(bool ok, const std::string& what) {
    if (!ok) {
        throw Bad(what);
    }
}

// Runs a decoder, turning a record that does not read into the reason, never an exception.
template <class T, class Decode> std::optional<T> decoding(std::string& error, Decode decode) {
    // Only refused records and errors of the JSON library are caught; anything else, such as
    // std::bad_alloc, passes through to the caller.
    try {
        return decode();
    } catch (const Bad& bad) {
        error = eng::cat("the room record: ", bad.what());
    } catch (const nlohmann::json::exception& bad) {
        error = eng::cat("the room record: ", bad.what());
    }
    return std::nullopt;
}

// These names are the stored form of each state. Changing one makes recordings written with the
// old name unreadable, and a new state needs a row here before valueOf can read it back.
constexpr std::array<std::pair<State, const char*>, 6> kStates{
    {{State::Disconnected, "Disconnected"},
     {State::Connecting, "Connecting"},
     {State::ConnectedToMaster, "ConnectedToMaster"},
     {State::Joining, "Joining"},
     {State::InRoom, "InRoom"},
     {State::Rejoining, "Rejoining"}}};
constexpr std::array<std::pair<Cause, const char*>, 5> kCauses{
    {{Cause::DisconnectByClient, "DisconnectByClient"},
     {Cause::ConnectFailed, "ConnectFailed"},
     {Cause::ConnectionLost, "ConnectionLost"},
     {Cause::Timeout, "Timeout"},
     {Cause::ServerDisconnect, "ServerDisconnect"}}};

template <class T, std::size_t N>
const char* nameOf(const std::array<std::pair<T, const char*>, N>& names, T value) {
    for (const auto& [each, name] : names) {
        if (each == value) {
            return name;
        }
    }
    return "";
}

// Reverse of nameOf. The match is exact and case-sensitive, so "inroom" is refused as an unknown
// state.
template <class T, std::size_t N>
T valueOf(const std::array<std::pair<T, const char*>, N>& names, const json& text, const char* what) {
    require(text.is_string(), eng::cat("\"", what, "\" must be a text"));
    for (const auto& [each, name] : names) {
        if (text.get_ref<const std::string&>() == name) {
            return each;
        }
    }
    throw Bad(eng::cat("unknown ", what, " \"", text.get<std::string>(), "\""));
}

std::string packet(const std::vector<std::uint8_t>& bytes) {
    return eng::toHex({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// Reverse of packet. The type check comes first because get_ref throws the library's own, less
// helpful error for anything but a text.
std::vector<std::uint8_t> bytesOf(const json& hex, const char* what) {
    require(hex.is_string(), eng::cat(what, " must be a text of hexadecimal digits"));
    auto bytes = eng::fromHex(hex.get_ref<const std::string&>());
    require(bytes.has_value(), eng::cat(what, " must be a text of hexadecimal digits"));
    return {bytes->begin(), bytes->end()};
}

// Holds a field to the one kind of message it may carry: a packet that decodes well but is another
// kind, such as a SeatGranted under "room", is refused like one that does not decode.
template <class M> M serverMessage(const json& hex, const char* what) {
    auto message = wire::decodeServer(bytesOf(hex, what));
    require(message && std::holds_alternative<M>(*message), eng::cat(what, " is not a message that reads"));
    return std::get<M>(std::move(*message));
}

// The check is needed because operator[] on a const JSON object is undefined for a missing key.
// The result refers into record, so record must outlive it.
const json& field(const json& record, const char* name) {
    require(record.contains(name), eng::cat("\"", name, "\" is missing"));
    return record[name];
}

double finite(const json& value, const char* what) {
    require(value.is_number() && std::isfinite(value.get<double>()),
            eng::cat(what, " must be a finite number"));
    return value.get<double>();
}

// Callers keep lowest and highest within the range of int, which makes the final cast lossless.
int whole(const json& value, const char* what, long long lowest, long long highest) {
    require(value.is_number_integer(), eng::cat(what, " must be a whole number"));
    // An unsigned number too large for long long wraps here: 18446744073709551615 becomes -1,
    // which a lowest of 0 then refuses.
    const auto number = value.get<long long>();
    require(number >= lowest && number <= highest, eng::cat(what, " out of range"));
    return static_cast<int>(number);
}

// A list the record may leave out; nlohmann would walk a lone value as a list of one.
json listOf(const json& record, const char* name) {
    // value() throws when record is not an object, so callers check that first. The list is
    // returned by value because the fallback is a temporary; a range-for over the result keeps it
    // alive for the loop.
    const json entries = record.value(name, json::array());
    require(entries.is_array(), eng::cat("\"", name, "\" must be a list"));
    return entries;
}

// operator[] adds a null entry for a new key, which then becomes an empty list. An existing entry
// that is not a list is replaced too.
json& appendTo(json& record, const char* name) {
    json& entry = record[name];
    if (!entry.is_array()) {
        entry = json::array();
    }
    return entry;
}

constexpr int kMostSessions = std::numeric_limits<int>::max();

} // namespace

void encodeSnapshot(const RoomClient::Snapshot& s, json& record) {
    record["wire"] = wire::kVersion;
    record["state"] = nameOf(kStates, s.state);
    record["session"] = s.session;
    record["link"] = eng::cat(s.linked.host, ":", s.linked.port);
    record["open"] = s.linkOpen;
    record["offset"] = s.clockOffset;
    record["best"] = s.bestRoundTrip;
    record["last"] = s.lastServerTime;
    record["rejoinUntil"] = s.rejoinUntil;
    record["lostCause"] = nameOf(kCauses, s.lostCause);
    // Game version, nickname and properties travel as one Hello packet, so the wire codec deals
    // with the property values and no separate JSON form is needed for them.
    record["hello"] =
        packet(wire::encode(wire::ClientMessage{wire::Hello{s.gameVersion, s.nickname, s.properties}}));
    // With no room the key is not written, and decodeSnapshot reads its absence as no room; "seat"
    // works the same way.
    if (s.room) {
        record["room"] = packet(wire::encode(wire::ServerMessage{wire::Joined{*s.room}}));
    }
    if (s.seat) {
        record["seat"] = packet(wire::encode(
            wire::ServerMessage{wire::SeatGranted{s.seat->room, s.seat->actor, "", s.seat->graceSeconds}}));
    }
}

std::optional<RoomClient::Snapshot> decodeSnapshot(const json& record, std::string& error) {
    return decoding<RoomClient::Snapshot>(error, [&] {
        require(record.is_object(), "the room record must be an object");
        // Checked before the packets are touched, since they are decoded by the current wire
        // version's rules. A "wire" of 300 fails as out of range, not as a version mismatch.
        const int version = whole(field(record, "wire"), "\"wire\"", 0, 255);
        require(version == wire::kVersion, eng::cat("its room messages are of wire version ", version,
                                                    "; this version reads version ", int{wire::kVersion}));
        RoomClient::Snapshot s;
        s.state = valueOf(kStates, field(record, "state"), "state");
        s.session = whole(field(record, "session"), "\"session\"", 0, kMostSessions);
        const json& link = field(record, "link");
        require(link.is_string(), "\"link\" must be HOST:PORT");
        std::string problem;
        auto address = RoomClient::parseAddress(link.get<std::string>(), problem);
        require(address.has_value(), "\"link\": " + problem);
        s.linked = *address;
        require(field(record, "open").is_boolean(), "\"open\" must be true or false");
        s.linkOpen = record["open"].get<bool>();
        s.clockOffset = finite(field(record, "offset"), "\"offset\"");
        s.bestRoundTrip = finite(field(record, "best"), "\"best\"");
        s.lastServerTime = finite(field(record, "last"), "\"last\"");
        s.rejoinUntil = finite(field(record, "rejoinUntil"), "\"rejoinUntil\"");
        s.lostCause = valueOf(kCauses, field(record, "lostCause"), "lostCause");
        auto hello = wire::decodeClient(bytesOf(field(record, "hello"), "\"hello\""));
        // decodeClient may return another kind of client message. Without this check std::get
        // would throw std::bad_variant_access, which decoding does not catch.
        require(hello && std::holds_alternative<wire::Hello>(*hello),
                "\"hello\" is not a message that reads");
        auto& greeting = std::get<wire::Hello>(*hello);
        s.gameVersion = std::move(greeting.gameVersion);
        s.nickname = std::move(greeting.nickname);
        s.properties = std::move(greeting.properties);
        if (record.contains("room")) {
            s.room = serverMessage<wire::Joined>(record["room"], "\"room\"").room;
        }
        if (record.contains("seat")) {
            auto seat = serverMessage<wire::SeatGranted>(record["seat"], "\"seat\"");
            s.seat = SeatTicket{seat.room, seat.actor, seat.secret, seat.graceSeconds};
        }
        return s;
    });
}

void addClock(json& record, double steadySeconds) {
    appendTo(record, "clock").push_back(steadySeconds);
}

void addRoundTrip(json& record, int roundTripMs) {
    appendTo(record, "ping").push_back(roundTripMs);
}

// A message becomes [session, packet] and the end of a link [session, "end", cause], for example
// [3, "end", "Timeout"]. decodeFrame tells them apart by length.
void addArrived(json& record, const std::vector<RoomInbound>& arrived) {
    json& entries = appendTo(record, "arrived");
    for (const RoomInbound& in : arrived) {
        if (in.message) {
            // The secret is cleared on a copy, so the caller's message stays as it arrived.
            wire::ServerMessage kept = *in.message;
            if (auto* seat = std::get_if<wire::SeatGranted>(&kept)) {
                seat->secret.clear();
            }
            entries.push_back(json::array({in.session, packet(wire::encode(kept))}));
        } else {
            entries.push_back(json::array({in.session, "end", nameOf(kCauses, in.cause)}));
        }
    }
}

// Each list may be missing, so an empty object gives an empty Frame. Other keys are ignored, which
// lets the start record hold a snapshot and a frame side by side.
std::optional<Frame> decodeFrame(const json& record, std::string& error) {
    return decoding<Frame>(error, [&] {
        require(record.is_object(), "the room record must be an object");
        Frame frame;
        for (const json& reading : listOf(record, "clock")) {
            frame.clock.push_back(finite(reading, "a clock reading"));
        }
        for (const json& reading : listOf(record, "ping")) {
            frame.roundTrips.push_back(whole(reading, "a round trip", 0, std::numeric_limits<int>::max()));
        }
        for (const json& entry : listOf(record, "arrived")) {
            // The length is settled first because indexing a const JSON array past its end is
            // undefined; entry[2] is read only when there are three elements.
            require(entry.is_array() && (entry.size() == 2 || entry.size() == 3),
                    "what arrived must be [session, packet] or [session, \"end\", cause]");
            RoomInbound in;
            in.session = whole(entry[0], "a session", 0, kMostSessions);
            if (entry.size() == 2) {
                // Any kind of server message is accepted here, unlike in serverMessage, because an
                // arrival can be whatever the server sent.
                auto message = wire::decodeServer(bytesOf(entry[1], "a packet"));
                require(message.has_value(), "a packet that arrived is not a message that reads");
                in.message = std::move(*message);
            } else {
                require(entry[1] == "end",
                        "what arrived must be [session, packet] or [session, \"end\", cause]");
                in.cause = valueOf(kCauses, entry[2], "cause");
            }
            frame.arrived.push_back(std::move(in));
        }
        return frame;
    });
}

std::optional<Share> shareOf(const eng::Recording& recording, std::string& error) {
    // why may refer to error itself. That works because cat finishes the new text before the
    // assignment replaces the old one.
    auto fail = [&](std::size_t line, const std::string& why) {
        error = eng::cat("line ", line, ": ", why);
        return std::nullopt;
    };
    Share share;
    if (auto start = recording.services.find(kService); start != recording.services.end()) {
        // The start record is read twice, once for the snapshot and once for what came before the
        // first frame. The second read is skipped when the first fails, so error keeps the first
        // reason.
        share.start = decodeSnapshot(*start, error);
        auto before = share.start ? decodeFrame(*start, error) : std::nullopt;
        if (!before) {
            return fail(eng::RecordingFile::kStartLine, error);
        }
        share.beforeFirstFrame = std::move(*before);
    }
    for (std::size_t i = 0; i < recording.frames.size(); ++i) {
        const auto& services = recording.frames[i].services;
        // Frames without a room record are skipped, so the map is sparse: if only frames 0 and 7
        // have one, its keys are 0 and 7.
        if (auto record = services.find(kService); record != services.end()) {
            auto frame = decodeFrame(*record, error);
            if (!frame) {
                return fail(eng::RecordingFile::lineOfFrame(i), error);
            }
            share.frames.emplace(i, std::move(*frame));
        }
    }
    // A recording that never mentions the service also gets here, and gives an empty Share rather
    // than an error.
    return share;
}

} // namespace roomrecord
