#pragma once

#include "services/rooms/RealtimeDelivery.h"
#include "services/rooms/RealtimeValue.h"

#include <cstdint>
#include <optional>

// The one definition of what two devices of an online match say to each other: the event codes,
// the content each carries, how each travels, and the room and player property keys. The room
// service relays events without looking inside them, so the receiver checks every content here.
namespace matchprotocol {

enum class Event : std::uint8_t {
    ShowArrow = 1,      // 7 vectors: arrow plane position, rotation, scale; circle position, scale;
                        // aim arrow rotation, scale
    HideArrow = 2,      // none
    Shoot = 3,          // vector velocity, text object name (received only)
    BallMotion = 4,     // vector velocity, vector position, int sender's round trip in ms
    UnitMotion = 5,     // vector velocity, vector position, text unit name, int round trip in ms
    PostShoot = 6,      // text: who flicked, as the receiver names it
    TurnChange = 7,     // bool: the sender has the turn now
    Restart = 8,        // text: the sender's nickname
    RestartConfirm = 9, // none

    // --- added in protocol version 2; sent only to a device that publishes version 2 ---
    Snapshot = 10,      // the match as the device that had the turn left it (MatchSnapshot.h)
    ResumeRequest = 11, // none: this device took its seat back and asks where the match stands
};

// The protocol version this build speaks. Each device publishes the version it uses as the player
// property "ProtocolVersion" (a device without it speaks version 1), and an addition is used only
// when both ends speak it.
inline constexpr std::int32_t kVersion = 2;

constexpr std::uint8_t code(Event event) {
    return static_cast<std::uint8_t>(event);
}

// True when content has exactly the element types and count the event carries (none for events
// without content).
bool contentMatches(Event event, const std::optional<RealtimeList>& content);

// Motion is streamed 50 times a second and the newest copy is all that counts, so it travels
// sequenced but unreliable; everything else is reliable and in order.
RealtimeDelivery deliveryOf(Event event);

// Raises the event on the active realtime service, if any, with the event's delivery.
void send(Event event, const std::optional<RealtimeList>& content);

// Room properties: each written by one device only.
namespace room {
inline constexpr const char* serverFlag = "serverFlag";
inline constexpr const char* serverFormation = "serverFormation";
inline constexpr const char* clientFlag = "clientFlag";
inline constexpr const char* clientFormation = "clientFormation";
inline constexpr const char* gameTimer = "gameTimer"; // float
inline constexpr const char* storeTime = "storeTime"; // double, service clock
inline constexpr const char* serverShootToGate = "serverShootToGate";
inline constexpr const char* clientShootToGate = "clientShootToGate";
inline constexpr const char* serverPassCount = "serverPassCount";
inline constexpr const char* serverShootCount = "serverShootCount";
inline constexpr const char* clientPassCount = "clientPassCount";
inline constexpr const char* clientShootCount = "clientShootCount";
} // namespace room

// Player properties each device publishes before it enters a room.
namespace player {
inline constexpr const char* flag = "Flag";                       // int team id
inline constexpr const char* formation = "Formation";             // int formation id
inline constexpr const char* avatarUrl = "AvatarUrl";             // text
inline constexpr const char* protocolVersion = "ProtocolVersion"; // int; missing means 1
} // namespace player

// The game version both devices connect with; players of other versions never meet.
inline constexpr const char* gameVersion = "1";

} // namespace matchprotocol
