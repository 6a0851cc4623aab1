/*
 * Checks that a client's state and its frames of input can be written to JSON and read back
 * without loss, apart from the seat's secret, which must not reach the record. The good cases pass
 * through real text with dump and parse, so number formatting is tested as well. The refusal tests
 * damage one thing at a time and look for the reason in the error text. The snapshot built by
 * inRoom serves both the exact comparison and the damaged copies.
 */
#include "services/rooms/RoomRecord.h"
#include "engine/core/Hex.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Fills the fields with distinct, mostly non-default values, so that one the record forgets or
// mixes up shows as a difference.
RoomClient::Snapshot inRoom() {
    RoomClient::Snapshot s;
    s.state = RealtimeService::State::InRoom;
    s.gameVersion = "0.1";
    s.nickname = "Ana";
    s.properties = {{"Flag", int32_t{4}}, {"AvatarUrl", ""}};
    RealtimeRoom room;
    room.name = "room-7";
    room.maxPlayers = 2;
    room.members[1] = {1, "Ana", s.properties, true, true};
    room.members[2] = {2, "Bo", {{"Flag", int32_t{9}}}, false, false};
    // The values differ in type on purpose. A storeTime of 1234.000001 needs a double: as a float
    // it would become 1234, so a record that narrows it fails the comparison.
    room.properties = {{"gameTimer", 90.5f},
                       {"storeTime", 1234.000001},
                       {"started", true},
                       {"ball", eng::Vec3{1, -2, 0.5f}},
                       {"goals", RealtimeList{int32_t{1}, RealtimeList{"Player", int32_t{2}}}}};
    s.room = room;
    // The secret holds the marker \"s3cret\", which the tests look for in the written text.
    s.seat = SeatTicket{"room-7", 1, "s3cret-of-the-seat", 30};
    s.linked = {"127.0.0.1", 40123};
    s.linkOpen = true;
    s.session = 3;
    // The long fraction is compared with EXPECT_EQ and no tolerance, so a writer that rounds to a
    // few digits fails.
    s.clockOffset = -1266.4170671269999;
    s.bestRoundTrip = 0.001;
    s.lastServerTime = 4.25;
    s.rejoinUntil = 0;
    s.lostCause = RealtimeDisconnectCause::Timeout;
    return s;
}

} // namespace

// Everything the client goes on from reads back exactly, but the seat's secret is never written.
TEST(RoomRecordTest, ASnapshotReadsBackExactlyButForTheSeatSecret) {
    const RoomClient::Snapshot original = inRoom();
    json record;
    roomrecord::encodeSnapshot(original, record);
    ASSERT_EQ(record.dump().find("s3cret"), std::string::npos);
    std::string error;
    auto read = roomrecord::decodeSnapshot(json::parse(record.dump()), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->state, original.state);
    EXPECT_EQ(read->gameVersion, original.gameVersion);
    EXPECT_EQ(read->nickname, original.nickname);
    EXPECT_EQ(read->properties, original.properties);
    ASSERT_TRUE(read->room);
    EXPECT_EQ(read->room->name, original.room->name);
    EXPECT_EQ(read->room->maxPlayers, original.room->maxPlayers);
    EXPECT_EQ(read->room->members, original.room->members);
    EXPECT_EQ(read->room->properties, original.room->properties);
    // The room, actor and grace period come back, but the secret is empty; a client restored from
    // a record has to get it elsewhere.
    EXPECT_EQ(read->seat, (SeatTicket{"room-7", 1, "", 30}));
    EXPECT_EQ(read->linked.host, "127.0.0.1");
    EXPECT_EQ(read->linked.port, 40123);
    EXPECT_TRUE(read->linkOpen);
    EXPECT_EQ(read->session, 3);
    EXPECT_EQ(read->clockOffset, original.clockOffset);
    EXPECT_EQ(read->bestRoundTrip, original.bestRoundTrip);
    EXPECT_EQ(read->lastServerTime, original.lastServerTime);
    EXPECT_EQ(read->lostCause, original.lostCause);
}

TEST(RoomRecordTest, AFrameKeepsEveryReadingAndArrivalInOrder) {
    json record;
    roomrecord::addClock(record, 1270.898443644);
    roomrecord::addRoundTrip(record, 12);
    // Covers three kinds of arrival: an event, a seat whose secret must be blanked, and an end of
    // the connection that has a cause and no message.
    roomrecord::addArrived(record, {{2, wire::EventArrived{3, 1, RealtimeList{eng::Vec3{1, 2, 3}}}},
                                    {2, wire::SeatGranted{"room-7", 2, "s3cret", 30}},
                                    {3, std::nullopt, RealtimeDisconnectCause::ServerDisconnect}});
    roomrecord::addClock(record, 1270.9);
    // Packets are stored as hexadecimal, so the secret would appear as its hex digits; searching
    // for the plain text would miss it.
    ASSERT_EQ(record.dump().find(eng::toHex("s3cret")), std::string::npos);
    std::string error;
    auto frame = roomrecord::decodeFrame(json::parse(record.dump()), error);
    ASSERT_TRUE(frame) << error;
    // The second clock reading was added after the arrivals, yet both are in one list in the order
    // they were taken.
    EXPECT_EQ(frame->clock, (std::vector<double>{1270.898443644, 1270.9}));
    EXPECT_EQ(frame->roundTrips, std::vector<int>{12});
    ASSERT_EQ(frame->arrived.size(), 3u);
    const auto* event = std::get_if<wire::EventArrived>(&*frame->arrived[0].message);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->content, (RealtimeList{eng::Vec3{1, 2, 3}}));
    const auto* seat = std::get_if<wire::SeatGranted>(&*frame->arrived[1].message);
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->secret, "");
    EXPECT_EQ(frame->arrived[2].session, 3);
    EXPECT_FALSE(frame->arrived[2].message);
    EXPECT_EQ(frame->arrived[2].cause, RealtimeDisconnectCause::ServerDisconnect);
}

// A record that was changed into something that does not read is refused with what is wrong.
TEST(RoomRecordTest, RecordsThatDoNotReadAreRefusedWithTheReason) {
    json good;
    roomrecord::encodeSnapshot(inRoom(), good);
    // Copies the good record for every case and replaces one key, so a refusal can come from that
    // key alone and the cases do not affect each other.
    auto changed = [&](const char* key, json value) {
        json record = good;
        record[key] = std::move(value);
        return record;
    };
    json withoutState = good;
    withoutState.erase("state");
    // Each row gets as far as the check it names. The seat put in place of the room is valid
    // hexadecimal and fails as the wrong message, while \"b5zz\" already fails on its digits. The
    // hello cut to 12 digits is 6 whole bytes, so it fails as a message and not as hexadecimal.
    const struct {
        const char* name;
        json record;
        const char* message;
    } snapshots[] = {
        {"another wire version", changed("wire", 2), "wire version 2; this version reads version 3"},
        {"no state", withoutState, "\"state\" is missing"},
        {"unknown state", changed("state", "Floating"), "unknown state \"Floating\""},
        {"room not hexadecimal", changed("room", "b5zz"), "\"room\" must be a text of hexadecimal digits"},
        {"room of another message", changed("room", good["seat"]), "\"room\" is not a message that reads"},
        {"hello cut short", changed("hello", good["hello"].get<std::string>().substr(0, 12)),
         "\"hello\" is not a message that reads"},
        {"bad link", changed("link", "127.0.0.1:0"), "\"link\": '127.0.0.1:0' needs a port"},
        {"clock not finite", changed("offset", "NaN"), "\"offset\" must be a finite number"},
        {"negative session", changed("session", -1), "\"session\" out of range"},
    };
    for (const auto& c : snapshots) {
        std::string error;
        EXPECT_FALSE(roomrecord::decodeSnapshot(c.record, error)) << c.name;
        // The search is for a part of the error, so the decoder may put more text around the
        // reason.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
    // The JSON library turns a braced list into an object when all its elements are pairs that
    // begin with a string, and into an array otherwise. So {{\"clock\", 12.5}} is an object with
    // one key, while {{1, \"end\"}} is a list holding one arrival. That arrival has two elements,
    // so \"end\" is read as packet text and fails as hexadecimal; with a third element it is an
    // end with a cause.
    const struct {
        const char* name;
        json record;
        const char* message;
    } frames[] = {
        {"clock not a list", {{"clock", 12.5}}, "\"clock\" must be a list"},
        {"negative round trip", {{"ping", {-3}}}, "a round trip out of range"},
        {"packet not a message", {{"arrived", {{1, "b5ff00"}}}}, "a packet that arrived is not a message"},
        {"end without a cause", {{"arrived", {{1, "end"}}}}, "a packet must be a text of hexadecimal digits"},
        {"unknown cause", {{"arrived", {{1, "end", "Tired"}}}}, "unknown cause \"Tired\""},
        {"no session", {{"arrived", {{"end", "end", "Timeout"}}}}, "a session must be a whole number"},
    };
    for (const auto& c : frames) {
        std::string error;
        EXPECT_FALSE(roomrecord::decodeFrame(c.record, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}
