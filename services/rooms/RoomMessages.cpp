/*
 * Turns room messages into packets and packets back into messages, and checks client messages
 * against their size limits. Encoding writes a three-byte header followed by the fields of
 * whichever alternative the variant holds. Decoding checks the header, reads those fields in the
 * order they were written, and hands the result through finish, which drops it if the reader is
 * not finished. The type byte comes from the variant index on the way out but is matched by fixed
 * case numbers on the way in, so variant order, encode and decode have to change together.
 * limitProblem works on a message rather than a packet, and its text says what is wrong.
 */
#include "services/rooms/RoomMessages.h"

#include "engine/core/Text.h"
#include "services/rooms/WireCodec.h"

// GCC 12 reports the empty optional content of a message that does not carry one as maybe
// uninitialised when the message is moved into its variant; it is initialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace wire {

namespace {

// Message types: client messages from 1, server messages from 64, in the order of the variants.
constexpr std::uint8_t kFirstServerType = 64;

// Written in the order that type() reads it back; the message's own fields follow directly.
void header(Writer& out, std::uint8_t type) {
    out.u8(kMagic);
    out.u8(kVersion);
    out.u8(type);
}

// The local flag is part of the bytes, so a packet holding a member fits one receiver: encoded for
// someone else, it would mark the wrong member as theirs.
void member(Writer& out, const RealtimeMember& m) {
    out.i32(m.actorNumber);
    out.text(m.nickname);
    out.table(m.properties);
    out.u8(m.isMasterClient ? 1 : 0);
    out.u8(m.isLocal ? 1 : 0);
}

// Hands back a member even when reading went wrong, so the result counts only once finish has
// accepted the reader.
RealtimeMember member(Reader& in) {
    RealtimeMember m;
    m.actorNumber = in.i32();
    m.nickname = in.text(kMaxNickname);
    m.properties = in.table();
    std::uint8_t master = in.u8();
    std::uint8_t local = in.u8();
    // Actor numbers start at 1, and a flag byte is 0 or 1; an actor of 0 or a flag of 2 marks the
    // reader failed. Nothing returns early here, as the refusal is left to finish.
    if (master > 1 || local > 1 || m.actorNumber <= 0) {
        in.fail();
    }
    m.isMasterClient = master == 1;
    m.isLocal = local == 1;
    return m;
}

// The leading byte keeps no content apart from an empty list: none is the single byte 0, an empty
// list is 1 followed by the encoded list.
void content(Writer& out, const std::optional<RealtimeList>& list) {
    out.u8(list ? 1 : 0);
    if (list) {
        out.list(*list);
    }
}

std::optional<RealtimeList> content(Reader& in) {
    std::uint8_t present = in.u8();
    if (present > 1) {
        in.fail();
    }
    // Also taken after the failure above, so a presence byte of 2 does not lead to reading a list.
    if (present != 1) {
        return std::nullopt;
    }
    return in.list();
}

// Reads the header; the message type, or none.
std::optional<std::uint8_t> type(Reader& in, std::span<const std::uint8_t> packet, size_t maxSize) {
    // Checked before any byte is read. The bound depends on direction, kMaxClientPacket or
    // kMaxServerPacket, and a packet of exactly that size still passes.
    if (packet.size() > maxSize) {
        return std::nullopt;
    }
    std::uint8_t magic = in.u8();
    std::uint8_t version = in.u8();
    std::uint8_t kind = in.u8();
    // One ok() covers the three reads above, so a packet shorter than the header ends here. The
    // version has to be equal: a packet of version 2 or 4 is refused as well.
    if (!in.ok() || magic != kMagic || version != kVersion) {
        return std::nullopt;
    }
    return kind;
}

// The common exit of the decoders, where failures marked along the way turn into none. The reader
// comes by reference and the message is built before the body runs, so calls such as finish(in,
// Ping{in.f64()}) test the reader as it stands after the read.
template <class T> std::optional<T> finish(const Reader& in, T message) {
    if (!in.finished()) {
        return std::nullopt;
    }
    return message;
}

} // namespace

std::vector<std::uint8_t> encode(const ClientMessage& message) {
    Writer out;
    // The index counts from 0 and the types from 1: Hello goes out as 1, Ping (index 7) as 8,
    // TakeSeat as 10. An alternative inserted in the middle would shift all later types away from
    // the cases in decodeClient.
    header(out, static_cast<std::uint8_t>(message.index() + 1));
    std::visit(
        [&out]<class M>(const M& m) {
            // JoinRandom has no branch, so its packet is the header alone. A new alternative
            // without a branch would compile too and lose its fields without notice.
            if constexpr (std::is_same_v<M, Hello>) {
                out.text(m.gameVersion);
                out.text(m.nickname);
                out.table(m.properties);
            } else if constexpr (std::is_same_v<M, CreateRoom>) {
                // One byte on the wire, so sizes from 0 to 255 arrive as they were sent.
                out.u8(static_cast<std::uint8_t>(m.maxPlayers));
            } else if constexpr (std::is_same_v<M, SetNickname>) {
                out.text(m.nickname);
            } else if constexpr (std::is_same_v<M, SetPlayerProperties> ||
                                 std::is_same_v<M, SetRoomProperties>) {
                // Both have the same body; the type byte in the header is what tells them apart.
                out.table(m.properties);
            } else if constexpr (std::is_same_v<M, RaiseEvent>) {
                out.u8(m.code);
                out.u8(static_cast<std::uint8_t>(m.delivery));
                content(out, m.content);
            } else if constexpr (std::is_same_v<M, Ping>) {
                out.f64(m.clientTime);
            } else if constexpr (std::is_same_v<M, Rejoin>) {
                out.text(m.room);
                out.i32(m.actor);
                out.text(m.secret);
            } else if constexpr (std::is_same_v<M, TakeSeat>) {
                out.text(m.token);
            }
        },
        message);
    return out.take();
}

std::vector<std::uint8_t> encode(const ServerMessage& message) {
    Writer out;
    // Welcome is 64 and Redirect (index 14) is 78. Client types end at 10, so a packet given to
    // the decoder of the other direction matches no case.
    header(out, static_cast<std::uint8_t>(kFirstServerType + message.index()));
    std::visit(
        [&out]<class M>(const M& m) {
            if constexpr (std::is_same_v<M, Welcome>) {
                out.f64(m.serverTime);
            } else if constexpr (std::is_same_v<M, Joined>) {
                out.text(m.room.name);
                out.u8(static_cast<std::uint8_t>(m.room.maxPlayers));
                out.table(m.room.properties);
                // The count is a single byte, which holds for rooms of up to 255 members.
                out.u8(static_cast<std::uint8_t>(m.room.members.size()));
                // The map key is not sent. The decoder rebuilds it from the member's actorNumber,
                // so the two have to agree in the room being encoded.
                for (const auto& [actor, each] : m.room.members) {
                    member(out, each);
                }
            } else if constexpr (std::is_same_v<M, JoinRandomFailed>) {
                out.i32(m.code);
                out.text(m.message);
            } else if constexpr (std::is_same_v<M, MemberEntered> || std::is_same_v<M, MemberChanged>) {
                member(out, m.member);
            } else if constexpr (std::is_same_v<M, MemberLeft>) {
                out.i32(m.actor);
                out.i32(m.newMasterActor);
            } else if constexpr (std::is_same_v<M, RoomPropertiesChanged>) {
                out.i32(m.writerActor);
                out.table(m.changed);
            } else if constexpr (std::is_same_v<M, EventArrived>) {
                out.u8(m.code);
                out.i32(m.senderActor);
                content(out, m.content);
            } else if constexpr (std::is_same_v<M, Pong>) {
                out.f64(m.clientTime);
                out.f64(m.serverTime);
            } else if constexpr (std::is_same_v<M, Refused>) {
                out.u8(static_cast<std::uint8_t>(m.reason));
                out.text(m.message);
            } else if constexpr (std::is_same_v<M, SeatGranted>) {
                out.text(m.room);
                out.i32(m.actor);
                out.text(m.secret);
                out.f64(m.graceSeconds);
            } else if constexpr (std::is_same_v<M, MemberAway>) {
                out.i32(m.actor);
                out.f64(m.graceSeconds);
            } else if constexpr (std::is_same_v<M, MemberBack>) {
                member(out, m.member);
            } else if constexpr (std::is_same_v<M, RejoinFailed>) {
                out.u8(static_cast<std::uint8_t>(m.reason));
                out.text(m.message);
            } else if constexpr (std::is_same_v<M, Redirect>) {
                out.text(m.address);
                out.text(m.token);
            }
        },
        message);
    return out.take();
}

std::optional<ClientMessage> decodeClient(std::span<const std::uint8_t> packet) {
    Reader in(packet);
    auto kind = type(in, packet, kMaxClientPacket);
    if (!kind) {
        return std::nullopt;
    }
    // Each number is the alternative's place in ClientMessage plus one.
    switch (*kind) {
    case 1: {
        Hello m;
        // Texts are read up to the general limit so the server can say which limit was passed.
        m.gameVersion = in.text(kMaxVersionText);
        m.nickname = in.text();
        m.properties = in.table();
        return finish<ClientMessage>(in, m);
    }
    // No body to read, yet finish still applies, so extra bytes after the header are refused.
    case 2: return finish<ClientMessage>(in, JoinRandom{});
    // A size of 0 decodes, and limitProblem does not look at it either; the lower bound of 1 is up
    // to the code that handles the message.
    case 3: return finish<ClientMessage>(in, CreateRoom{in.u8()});
    case 4: return finish<ClientMessage>(in, SetNickname{in.text()});
    case 5: return finish<ClientMessage>(in, SetPlayerProperties{in.table()});
    case 6: return finish<ClientMessage>(in, SetRoomProperties{in.table()});
    case 7: {
        RaiseEvent m;
        m.code = in.u8();
        std::uint8_t delivery = in.u8();
        // The bound is the value of UnreliableSequenced; a delivery added with a higher value
        // would be refused until this line changes.
        if (delivery > static_cast<std::uint8_t>(RealtimeDelivery::UnreliableSequenced)) {
            in.fail();
        }
        m.delivery = static_cast<RealtimeDelivery>(delivery);
        m.content = content(in);
        return finish<ClientMessage>(in, m);
    }
    case 8: return finish<ClientMessage>(in, Ping{in.f64()});
    case 9: {
        Rejoin m;
        // Room names share the nickname limit, here as in Joined and SeatGranted.
        m.room = in.text(kMaxNickname);
        m.actor = in.i32();
        m.secret = in.text(kMaxSeatSecret);
        return finish<ClientMessage>(in, m);
    }
    case 10: return finish<ClientMessage>(in, TakeSeat{in.text(kMaxSeatToken)});
    default: return std::nullopt;
    }
}

std::optional<ServerMessage> decodeServer(std::span<const std::uint8_t> packet) {
    Reader in(packet);
    auto kind = type(in, packet, kMaxServerPacket);
    if (!kind) {
        return std::nullopt;
    }
    switch (*kind) {
    case kFirstServerType + 0: return finish<ServerMessage>(in, Welcome{in.f64()});
    case kFirstServerType + 1: {
        Joined m;
        m.room.name = in.text(kMaxNickname);
        m.room.maxPlayers = in.u8();
        m.room.properties = in.table();
        std::uint8_t count = in.u8();
        // Testing ok() ends the loop at the first failed member, so a short packet claiming 255
        // members does not run through all of them.
        for (std::uint8_t i = 0; i < count && in.ok(); ++i) {
            RealtimeMember each = member(in);
            // emplace leaves the first entry in place and reports false for a repeated actor
            // number, which refuses the whole packet rather than dropping one member.
            if (!m.room.members.emplace(each.actorNumber, each).second) {
                in.fail();
            }
        }
        return finish<ServerMessage>(in, m);
    }
    case kFirstServerType + 2: {
        JoinRandomFailed m;
        m.code = in.i32();
        m.message = in.text();
        return finish<ServerMessage>(in, m);
    }
    case kFirstServerType + 3: return finish<ServerMessage>(in, MemberEntered{member(in)});
    case kFirstServerType + 4: {
        MemberLeft m;
        m.actor = in.i32();
        m.newMasterActor = in.i32();
        return finish<ServerMessage>(in, m);
    }
    case kFirstServerType + 5: return finish<ServerMessage>(in, MemberChanged{member(in)});
    case kFirstServerType + 6: {
        RoomPropertiesChanged m;
        m.writerActor = in.i32();
        m.changed = in.table();
        return finish<ServerMessage>(in, m);
    }
    case kFirstServerType + 7: {
        EventArrived m;
        m.code = in.u8();
        m.senderActor = in.i32();
        m.content = content(in);
        return finish<ServerMessage>(in, m);
    }
    case kFirstServerType + 8: {
        Pong m;
        m.clientTime = in.f64();
        m.serverTime = in.f64();
        return finish<ServerMessage>(in, m);
    }
    case kFirstServerType + 9: {
        Refused m;
        std::uint8_t reason = in.u8();
        // Reasons run from 1 to BadValue, which is 4, so 0 and 5 both fail. The cast below still
        // runs then, but finish discards the message.
        if (reason < 1 || reason > static_cast<std::uint8_t>(Refusal::BadValue)) {
            in.fail();
        }
        m.reason = static_cast<Refusal>(reason);
        m.message = in.text();
        return finish<ServerMessage>(in, m);
    }
    case kFirstServerType + 10: {
        SeatGranted m;
        m.room = in.text(kMaxNickname);
        m.actor = in.i32();
        m.secret = in.text(kMaxSeatSecret);
        m.graceSeconds = in.f64();
        return finish<ServerMessage>(in, m);
    }
    case kFirstServerType + 11: {
        MemberAway m;
        m.actor = in.i32();
        m.graceSeconds = in.f64();
        return finish<ServerMessage>(in, m);
    }
    case kFirstServerType + 12: return finish<ServerMessage>(in, MemberBack{member(in)});
    case kFirstServerType + 13: {
        RejoinFailed m;
        std::uint8_t reason = in.u8();
        // Same pattern with its own range: 1 to 3, ending at BadState. A reason added after it
        // needs this bound moved.
        if (reason < 1 || reason > static_cast<std::uint8_t>(RejoinRefusal::BadState)) {
            in.fail();
        }
        m.reason = static_cast<RejoinRefusal>(reason);
        m.message = in.text();
        return finish<ServerMessage>(in, m);
    }
    case kFirstServerType + 14: {
        Redirect m;
        m.address = in.text(kMaxServerAddress);
        m.token = in.text(kMaxSeatToken);
        return finish<ServerMessage>(in, m);
    }
    default: return std::nullopt;
    }
}

// Reports the first problem found and stops there; for a Hello the order is version, nickname,
// properties.
std::string limitProblem(const ClientMessage& message) {
    auto tableProblem = [](const RealtimeTable& table, size_t maxKeys, size_t maxBytes) -> std::string {
        // The limit itself is allowed: 32 player properties pass, 33 do not.
        if (table.size() > maxKeys) {
            return eng::cat("more than ", maxKeys, " properties");
        }
        // Two tests share one text: the limits within the table, and the encoded size of the table
        // as a whole.
        if (!withinLimits(table) || encodedSize(table) > maxBytes) {
            return "a property key or value past its size limit";
        }
        return "";
    };
    return std::visit(
        [&]<class M>(const M& m) -> std::string {
            if constexpr (std::is_same_v<M, Hello>) {
                if (m.gameVersion.size() > kMaxVersionText || !validUtf8(m.gameVersion)) {
                    return "a game version past its size limit";
                }
                // Counted in bytes, not characters: 33 letters of two bytes each make 66 and are
                // turned down. Invalid UTF-8 gives the same text, even for a short name.
                if (m.nickname.size() > kMaxNickname || !validUtf8(m.nickname)) {
                    return eng::cat("a nickname longer than ", kMaxNickname, " bytes");
                }
                return tableProblem(m.properties, kMaxPlayerProperties, kMaxPlayerPropertyBytes);
            } else if constexpr (std::is_same_v<M, SetNickname>) {
                if (m.nickname.size() > kMaxNickname || !validUtf8(m.nickname)) {
                    return eng::cat("a nickname longer than ", kMaxNickname, " bytes");
                }
                return "";
            } else if constexpr (std::is_same_v<M, SetPlayerProperties>) {
                // Measures just the properties in this message. They are merged into those the
                // member already has, and that total cannot be seen from here.
                return tableProblem(m.properties, kMaxPlayerProperties, kMaxPlayerPropertyBytes);
            } else if constexpr (std::is_same_v<M, SetRoomProperties>) {
                // The message is a change to merge, so it is held to the bounds of a table and a
                // packet; kMaxRoomProperties and kMaxRoomPropertyBytes concern the room's whole
                // set and are not compared here.
                return tableProblem(m.properties, kMaxTableItems, kMaxClientPacket);
            } else if constexpr (std::is_same_v<M, RaiseEvent>) {
                // An event without content passes, and the test for it has to come first because
                // the others dereference the optional. 1024 encoded bytes are still accepted.
                if (m.content && (!withinLimits(*m.content) || encodedSize(*m.content) > kMaxEventContent)) {
                    return eng::cat("an event content past ", kMaxEventContent,
                                    " bytes or its nesting limit");
                }
                return "";
            } else {
                // Reached by JoinRandom, CreateRoom, Ping, Rejoin and TakeSeat: empty here means
                // that nothing was checked.
                return "";
            }
        },
        message);
}

} // namespace wire
