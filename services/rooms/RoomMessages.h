#pragma once

#include "services/rooms/RealtimeDelivery.h"
#include "services/rooms/RealtimeRoom.h"
#include "services/rooms/RealtimeValue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// The messages between a room client and brassfield-rooms (docs/rooms-wire.md). Every packet
// starts with the magic byte, the wire version and the message type; a decoder refuses a packet
// of another version, of an unknown type, with bytes left over, or out of the limits below.
namespace wire {

inline constexpr std::uint8_t kMagic = 0xB5;
inline constexpr std::uint8_t kVersion = 3;
inline constexpr size_t kMaxClientPacket = 4096;       // bytes a client may send in one packet
inline constexpr size_t kMaxServerPacket = 131072;     // a full room of 255 members fits
inline constexpr size_t kMaxNickname = 64;             // bytes
inline constexpr size_t kMaxVersionText = 32;          // bytes of the game version
inline constexpr size_t kMaxEventContent = 1024;       // encoded bytes of an event content
inline constexpr size_t kMaxRoomProperties = 128;      // keys one room holds
inline constexpr size_t kMaxRoomPropertyBytes = 8192;  // encoded bytes of all of a room's properties
inline constexpr size_t kMaxPlayerProperties = 32;     // keys one member holds
inline constexpr size_t kMaxPlayerPropertyBytes = 256; // encoded bytes of one member's properties
inline constexpr size_t kMaxSeatSecret = 64;           // bytes of a seat's secret
inline constexpr size_t kMaxSeatToken = 64;            // bytes of a redirect's seat token
inline constexpr size_t kMaxServerAddress = 262;       // bytes of HOST:PORT in a redirect

// ENet channels: reliable ordered, and sequenced for streamed motion.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kMotionChannel = 1;
inline constexpr size_t kChannelCount = 2;

// The data of a disconnect the server starts, so the client can tell why.
enum class CloseReason : std::uint32_t {
    None = 0, // a timeout: ENet gives no data
    ServerShutdown = 1,
    Abuse = 2,        // malformed packets or floods, repeatedly
    WrongVersion = 3, // another wire version
    NotReading = 4,   // too much unacknowledged data waiting for the peer
    ClientLeaves = 5, // the client's own disconnect
    Replaced = 6,     // the same seat was taken back over a newer connection
};

// Why the server turned one request down; the connection stays.
enum class Refusal : std::uint8_t {
    BadState = 1, // e.g. an event outside a room
    TooLarge = 2, // past a size limit
    RateLimited = 3,
    BadValue = 4, // e.g. a room size outside 1..255
};

// Client to server.
struct Hello {
    std::string gameVersion; // rooms are shared only within one game version
    std::string nickname;
    RealtimeTable properties;
};
struct JoinRandom {};
struct CreateRoom {
    int maxPlayers = 2;
};
struct SetNickname {
    std::string nickname;
};
struct SetPlayerProperties {
    RealtimeTable properties; // merged
};
struct SetRoomProperties {
    RealtimeTable properties; // merged
};
struct RaiseEvent {
    std::uint8_t code = 0;
    std::optional<RealtimeList> content;
    RealtimeDelivery delivery = RealtimeDelivery::Reliable;
};
struct Ping {
    double clientTime = 0;
};

// --- seats kept through a broken link (client side) ---
// Instead of joining: take back the seat a SeatGranted described.
struct Rejoin {
    std::string room;
    std::int32_t actor = 0;
    std::string secret;
};

// --- servers sharing matchmaking (client side) ---
// The seat another server kept for this client (see Redirect).
struct TakeSeat {
    std::string token;
};

using ClientMessage = std::variant<Hello, JoinRandom, CreateRoom, SetNickname, SetPlayerProperties,
                                   SetRoomProperties, RaiseEvent, Ping, Rejoin, TakeSeat>;

// Server to client.
struct Welcome {
    double serverTime = 0;
};
struct Joined {
    RealtimeRoom room; // the receiver's member is marked local
};
struct JoinRandomFailed {
    std::int32_t code = 0;
    std::string message;
};
struct MemberEntered {
    RealtimeMember member;
};
struct MemberLeft {
    std::int32_t actor = 0;
    std::int32_t newMasterActor = 0;
};
struct MemberChanged {
    RealtimeMember member;
};
struct RoomPropertiesChanged {
    std::int32_t writerActor = 0;
    RealtimeTable changed;
};
struct EventArrived {
    std::uint8_t code = 0;
    std::int32_t senderActor = 0; // stamped by the server
    std::optional<RealtimeList> content;
};
struct Pong {
    double clientTime = 0;
    double serverTime = 0;
};
struct Refused {
    Refusal reason = Refusal::BadState;
    std::string message;
};

// --- seats kept through a broken link (server side) ---
// Follows every Joined: what this member needs to take its seat back, and for how long a broken
// link keeps it. Only this member is ever told the secret.
struct SeatGranted {
    std::string room;
    std::int32_t actor = 0;
    std::string secret;
    double graceSeconds = 0;
};
// Another member's link broke; its seat is kept for graceSeconds.
struct MemberAway {
    std::int32_t actor = 0;
    double graceSeconds = 0;
};
// A member took its seat back.
struct MemberBack {
    RealtimeMember member;
};
enum class RejoinRefusal : std::uint8_t {
    NoSuchSeat = 1,  // the room or the seat is gone (the grace ran out)
    WrongSecret = 2, // the seat is someone else's
    BadState = 3,    // not greeted, or already in a room
};
struct RejoinFailed {
    RejoinRefusal reason = RejoinRefusal::NoSuchSeat;
    std::string message;
};

// --- servers sharing matchmaking (server side) ---
// The answer to JoinRandom when the seat is in a room of another server. The client connects
// there, says hello and takes the seat with the token.
struct Redirect {
    std::string address; // HOST:PORT
    std::string token;
};

using ServerMessage = std::variant<Welcome, Joined, JoinRandomFailed, MemberEntered, MemberLeft,
                                   MemberChanged, RoomPropertiesChanged, EventArrived, Pong, Refused,
                                   SeatGranted, MemberAway, MemberBack, RejoinFailed, Redirect>;

// Encoders assume their input keeps the limits; the sender checks first (messageFits).
std::vector<std::uint8_t> encode(const ClientMessage& message);
std::vector<std::uint8_t> encode(const ServerMessage& message);
// None for anything malformed.
std::optional<ClientMessage> decodeClient(std::span<const std::uint8_t> packet);
std::optional<ServerMessage> decodeServer(std::span<const std::uint8_t> packet);

// Empty when the message keeps every limit a server applies; otherwise why not.
std::string limitProblem(const ClientMessage& message);

} // namespace wire
