/*
 * Turns client packets into calls on the room registry and sends the answers back through the
 * transport. A packet passes received, which decodes it and checks its size, then handle, which
 * checks greeting, rate and state before acting. Per-connection state lives in connections_ from
 * connected until disconnected; closing a link only marks it and asks the transport, and the entry
 * goes once the transport reports the end. Successful joins, creations and rejoins all finish in
 * sendJoined, while misbehaviour is counted by strike. Once seats_ is set, random joins and
 * creations go through it instead of straight to the registry.
 */
#include "services/roomserver/RoomServer.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "services/rooms/RealtimeListener.h"
#include "services/rooms/WireCodec.h"
#include "services/roomserver/DirectorySeats.h"
#include "services/roomserver/RoomConnection.h"

RoomServer::RoomServer(RoomTransport& transport, Clock clock, Limits limits)
    : transport_(transport), clock_(std::move(clock)), limits_(limits) {}

RoomServer::RoomServer(RoomTransport& transport, Clock clock)
    : RoomServer(transport, std::move(clock), Limits{}) {}

// Defined here because the header only forward-declares RoomConnection and DirectorySeats, and
// unique_ptr needs the complete types to destroy them.
RoomServer::~RoomServer() = default;

// Must come before the first packet of this id, since received drops packets of unknown
// connections. Each connection gets its own allowances from limits_, so one client's flood does
// not use up another's.
void RoomServer::connected(ConnectionId connection) {
    connections_[connection] = std::make_unique<RoomConnection>(*this, connection, limits_);
}

// The order matters: the seat is held while the leaver is still a member, then it leaves the room,
// then the directory side is told, and only then is the RoomConnection destroyed, because every
// earlier step uses it. An unknown id is ignored.
void RoomServer::disconnected(ConnectionId connection, Ending ending) {
    auto found = connections_.find(connection);
    if (found == connections_.end()) {
        return;
    }
    RoomConnection& leaver = *found->second;
    // The leaver is still counted here, so a memberCount of 1 means nobody else is left to keep a
    // seat for and the room closes. A grace of 0 turns seat keeping off altogether.
    if (auto room = rooms_.roomOf(leaver)) {
        // A connection closed for abuse gets no seat kept.
        if (ending == Ending::Broken && !leaver.closing && limits_.seatGraceSeconds > 0 &&
            room->memberCount() > 1) {
            eng::Log::info(eng::cat("Rooms: ", leaver.nickname, " lost the link to ", room->name,
                                    "; the seat is kept for ", limits_.seatGraceSeconds, " s"));
            // The end time is on the same clock tick uses: with the default grace of 30, a link
            // lost at second 100 keeps its seat until second 130.
            rooms_.holdSeat(leaver, time(), time() + limits_.seatGraceSeconds);
        } else {
            eng::Log::info(eng::cat("Rooms: ", leaver.nickname, " left ", room->name,
                                    room->memberCount() == 1 ? ", which closes" : ""));
        }
    }
    rooms_.leaveRoom(leaver);
    if (seats_) {
        seats_->left(leaver);
    }
    connections_.erase(found);
}

void RoomServer::received(ConnectionId connection, std::span<const std::uint8_t> packet) {
    auto found = connections_.find(connection);
    // A closing connection is treated like an unknown one, so packets that still arrive after the
    // decision to close it have no effect.
    if (found == connections_.end() || found->second->closing) {
        return;
    }
    RoomConnection& from = *found->second;
    auto message = wire::decodeClient(packet);
    // Looks at the raw bytes only when decoding failed before the hello. The size test must come
    // first because both leading bytes are read. Without the magic byte, or once greeted, the
    // packet counts as malformed below.
    if (!message && !from.greeted && packet.size() >= 2 && packet[0] == wire::kMagic &&
        packet[1] != wire::kVersion) {
        // A client of another wire version would wait for a welcome that never comes.
        eng::Log::warning(eng::cat("Rooms: connection ", from.id(), " speaks wire version ", int(packet[1]),
                                   ", not ", int(wire::kVersion)));
        // Set before the transport is called, so nothing more is handled or sent while the link
        // ends; the entry itself stays until disconnected.
        from.closing = true;
        transport_.close(from.id(), wire::CloseReason::WrongVersion);
        return;
    }
    if (!message) {
        strike(from, "a malformed packet");
        return;
    }
    if (std::string problem = wire::limitProblem(*message); !problem.empty()) {
        // The refusal goes out before the strike, because a strike may mark the connection closing
        // and sendTo then drops the message.
        refuse(from, wire::Refusal::TooLarge, problem);
        strike(from, "a packet past the size limits");
        return;
    }
    handle(from, *message);
}

// Events, room writes and all other requests draw on separate allowances, so streaming events
// cannot starve joins or pings. The time is read once, so the allowance and the reply refer to the
// same instant.
void RoomServer::handle(RoomConnection& from, const wire::ClientMessage& message) {
    const double now = time();
    if (const auto* hello = std::get_if<wire::Hello>(&message)) {
        if (from.greeted) {
            refuse(from, wire::Refusal::BadState, "already greeted");
            strike(from, "a second hello");
            return;
        }
        // Later messages may change the nickname and properties, but nothing in handle changes
        // gameVersion again, so every join uses the version given here.
        from.greeted = true;
        from.gameVersion = hello->gameVersion;
        from.nickname = hello->nickname;
        from.properties = hello->properties;
        eng::Log::info(
            eng::cat("Rooms: ", from.nickname, " connected (game version ", from.gameVersion, ")"));
        sendTo(from, wire::Welcome{now});
        return;
    }
    if (!from.greeted) {
        strike(from, "a request before its hello");
        return;
    }
    if (const auto* event = std::get_if<wire::RaiseEvent>(&message)) {
        // An event over the rate costs a strike but gets no answer, so a flood does not earn a
        // reply per packet. A false from raiseEvent is answered as being outside a room, without a
        // strike.
        if (!from.events.take(now)) {
            strike(from, "an event flood");
        } else if (!rooms_.raiseEvent(from, event->code, event->content, event->delivery)) {
            refuse(from, wire::Refusal::BadState, "an event outside a room");
        }
        return;
    }
    if (const auto* write = std::get_if<wire::SetRoomProperties>(&message)) {
        if (!from.roomWrites.take(now)) {
            refuse(from, wire::Refusal::RateLimited, "room properties written too often");
            strike(from, "a room property flood");
            return;
        }
        auto room = rooms_.roomOf(from);
        if (!room) {
            refuse(from, wire::Refusal::BadState, "room properties outside a room");
            return;
        }
        // The write carries only changes, so a small one can still push the total past the limit.
        // Merging into a copy tests the final size and leaves the room untouched on refusal; the
        // registry is then given just the changes.
        RealtimeTable merged = room->properties;
        mergeInto(merged, write->properties);
        if (merged.size() > wire::kMaxRoomProperties ||
            wire::encodedSize(merged) > wire::kMaxRoomPropertyBytes) {
            refuse(from, wire::Refusal::TooLarge, "the room's properties would pass their size limit");
            return;
        }
        rooms_.setRoomProperties(from, write->properties);
        return;
    }
    // Everything not handled above shares this allowance, including Rejoin and TakeSeat, so
    // repeated tries at a secret or token count against it.
    if (!from.other.take(now)) {
        strike(from, "a request flood");
        return;
    }
    // The lambda is instantiated for each message type and if constexpr keeps the matching branch.
    // Types handled above match none, and neither would a new message type: it would compile and
    // be ignored until it gets a branch here.
    std::visit(
        [&]<class M>(const M& m) {
            if constexpr (std::is_same_v<M, wire::Ping>) {
                sendTo(from, wire::Pong{m.clientTime, now});
            } else if constexpr (std::is_same_v<M, wire::SetNickname>) {
                from.nickname = m.nickname;
                rooms_.updateMember(from, from.nickname, from.properties);
            } else if constexpr (std::is_same_v<M, wire::SetPlayerProperties>) {
                // The same merge on a copy as for room properties, but the merged table becomes
                // the connection's own, so it also goes along into rooms joined later.
                RealtimeTable merged = from.properties;
                mergeInto(merged, m.properties);
                if (merged.size() > wire::kMaxPlayerProperties ||
                    wire::encodedSize(merged) > wire::kMaxPlayerPropertyBytes) {
                    refuse(from, wire::Refusal::TooLarge,
                           "the player's properties would pass their size limit");
                    return;
                }
                from.properties = std::move(merged);
                rooms_.updateMember(from, from.nickname, from.properties);
            } else if constexpr (std::is_same_v<M, wire::JoinRandom>) {
                if (rooms_.inRoom(from)) {
                    refuse(from, wire::Refusal::BadState, "already in a room");
                } else if (seats_) {
                    // Three outcomes are possible: a redirect, which is passed on to the client
                    // instead of a room, a joined room, or neither, which answerJoin reports as no
                    // match.
                    auto outcome = seats_->joinRandom(from, from.nickname, from.properties, from.gameVersion);
                    if (outcome.redirect) {
                        sendTo(from, *outcome.redirect);
                    } else {
                        answerJoin(from, std::move(outcome.joined));
                    }
                } else {
                    answerJoin(from,
                               rooms_.joinRandomRoom(from, from.nickname, from.properties, from.gameVersion));
                }
            } else if constexpr (std::is_same_v<M, wire::TakeSeat>) {
                // Without a directory the answer is that no seats are kept, even if the client is
                // also in a room.
                if (!seats_ || rooms_.inRoom(from)) {
                    refuse(from, wire::Refusal::BadState,
                           seats_ ? "already in a room" : "this server keeps no seats");
                } else {
                    answerJoin(
                        from,
                        seats_->takeSeat(from, from.nickname, from.properties, from.gameVersion, m.token)
                            .joined);
                }
            } else if constexpr (std::is_same_v<M, wire::CreateRoom>) {
                if (rooms_.inRoom(from)) {
                    refuse(from, wire::Refusal::BadState, "already in a room");
                } else if (!RoomRegistry::validRoomSize(m.maxPlayers)) {
                    refuse(from, wire::Refusal::BadValue, "a room holds 1 to 255 players");
                } else {
                    RealtimeRoom room = seats_ ? seats_->createRoom(from, from.nickname, from.properties,
                                                                    m.maxPlayers, from.gameVersion)
                                               : rooms_.createRoom(from, from.nickname, from.properties,
                                                                   m.maxPlayers, from.gameVersion);
                    eng::Log::info(
                        eng::cat("Rooms: ", from.nickname, " opened ", room.name, " for ", room.maxPlayers));
                    // The room is moved away here, so the log line has to come before.
                    sendJoined(from, std::move(room));
                }
            } else if constexpr (std::is_same_v<M, wire::Rejoin>) {
                rejoin(from, m);
            }
        },
        message);
}

// The registry checks the actor number and secret, and each failure is answered with RejoinFailed.
// Only a wrong secret also costs a strike; a client that merely returns too late is not punished.
void RoomServer::rejoin(RoomConnection& from, const wire::Rejoin& request) {
    // Rooms of the directory are shown by the directory's name.
    std::string room = seats_ ? seats_->registryName(request.room) : request.room;
    auto result = rooms_.rejoinSeat(from, room, request.actor, request.secret);
    using Outcome = RoomRegistry::RejoinOutcome;
    // Every failing case returns, so past the switch the outcome is Rejoined and result.room can
    // be used.
    switch (result.outcome) {
    case Outcome::Rejoined: break;
    case Outcome::AlreadyInRoom:
        sendTo(from, wire::RejoinFailed{wire::RejoinRefusal::BadState, "already in a room"});
        return;
    case Outcome::NoSuchSeat:
        sendTo(from, wire::RejoinFailed{wire::RejoinRefusal::NoSuchSeat, "the seat is no longer kept"});
        return;
    case Outcome::WrongSecret:
        eng::Log::warning(eng::cat("Rooms: ", from.nickname, " tried to take seat ", request.actor, " of ",
                                   request.room, " without its secret"));
        sendTo(from, wire::RejoinFailed{wire::RejoinRefusal::WrongSecret, "the seat is not yours"});
        strike(from, "a wrong seat secret");
        return;
    }
    if (result.replaced) {
        // The old link of this seat is still open here but its device has moved on.
        auto& old = static_cast<RoomConnection&>(*result.replaced);
        // From here the old link is ignored in both directions. Even if the transport later
        // reports it Broken, disconnected sees closing and holds no second seat.
        old.closing = true;
        transport_.close(old.id(), wire::CloseReason::Replaced);
    }
    eng::Log::info(
        eng::cat("Rooms: ", from.nickname, " took seat ", request.actor, " of ", request.room, " back"));
    sendJoined(from, std::move(*result.room));
}

// Sends the room and then the three values a later Rejoin must bring back: room name, actor and
// secret. The name is copied first because the room is moved into Joined before SeatGranted is
// built.
void RoomServer::sendJoined(RoomConnection& to, RealtimeRoom room) {
    std::string name = room.name;
    int actor = 0;
    // The receiver's own actor number is the key of the member marked isLocal: with members 1, 2
    // and 4 where 4 is local, actor becomes 4. It stays 0 if none is marked.
    for (const auto& [each, member] : room.members) {
        if (member.isLocal) {
            actor = each;
        }
    }
    sendTo(to, wire::Joined{std::move(room)});
    sendTo(to, wire::SeatGranted{name, actor, rooms_.seatSecret(to), limits_.seatGraceSeconds});
}

void RoomServer::answerJoin(RoomConnection& to, std::optional<RealtimeRoom> room) {
    if (!room) {
        sendTo(to, wire::JoinRandomFailed{kJoinRandomNoMatchCode, "No match found"});
        return;
    }
    eng::Log::info(eng::cat("Rooms: ", to.nickname, " joined ", room->name, " (", room->memberCount(), " of ",
                            room->maxPlayers, ")"));
    sendJoined(to, std::move(*room));
}

// Until this is called seats_ is null and random joins look only at this server's own rooms. The
// seats work on the same rooms_, so events, writes and rejoins keep using one registry.
void RoomServer::shareMatchmaking(std::unique_ptr<RoomDirectory> directory) {
    seats_ = std::make_unique<DirectorySeats>(rooms_, std::move(directory));
}

// Expired seats go first, so the directory step works on rooms already rid of them. The count
// passed on covers every open connection, including those not yet greeted or already closing.
void RoomServer::tick() {
    rooms_.expireSeats(time());
    if (seats_) {
        seats_->tick(time(), static_cast<int>(connections_.size()));
    }
}

// Forgives while the allowance lasts and closes the connection once it is used up. It may
// therefore leave the connection closing, so callers send their answer before it and stop handling
// the packet after it.
void RoomServer::strike(RoomConnection& from, const char* why) {
    if (from.strikes.take(time())) {
        return;
    }
    eng::Log::warning(eng::cat("Rooms: connection ", from.id(), " (", from.nickname, ") closed after ", why));
    from.closing = true;
    transport_.close(from.id(), wire::CloseReason::Abuse);
}

void RoomServer::refuse(RoomConnection& from, wire::Refusal reason, const std::string& message) {
    sendTo(from, wire::Refused{reason, message});
}

// Answers to clients leave through here, so this one check keeps a closing connection from being
// sent anything further.
void RoomServer::sendTo(RoomConnection& to, const wire::ServerMessage& message, RealtimeDelivery delivery) {
    if (!to.closing) {
        transport_.send(to.id(), wire::encode(message), delivery);
    }
}
