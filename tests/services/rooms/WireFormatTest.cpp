/*
 * Checks the binary format between client and room server: messages must come back from encode and
 * decode unchanged, damaged packets must be refused, and oversized content must be noticed before
 * it is sent. Each direction has its own decoder, decodeClient for what clients send and
 * decodeServer for what the server sends, and a message of one is refused by the other. Decoders
 * return an optional that is empty on refusal, while limitProblem returns a text that is empty
 * when the message fits.
 */
#include "services/rooms/RoomMessages.h"
#include "services/rooms/WireCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Mixes the value types, with a list inside a list. The ë takes two bytes in UTF-8, so a length
// counted in letters instead of bytes would break the text and everything after it.
RealtimeList everyKind() {
    return RealtimeList{int32_t{-7},
                        2.5f,
                        3.25,
                        true,
                        std::string("Zoë"),
                        eng::Vec3{1, -2, 3},
                        RealtimeList{int32_t{1}, RealtimeList{false}}};
}

} // namespace

TEST(WireFormatTest, EveryMessageSurvivesARoundTrip) {
    wire::Hello hello{"1", "Zoë", {{"Flag", int32_t{17}}, {"AvatarUrl", std::string("http://a/b.png")}}};
    auto h = wire::decodeClient(wire::encode(hello));
    ASSERT_TRUE(h);
    EXPECT_EQ(std::get<wire::Hello>(*h).nickname, "Zoë");
    EXPECT_EQ(std::get<wire::Hello>(*h).properties, hello.properties);

    wire::RaiseEvent event{5, everyKind(), RealtimeDelivery::UnreliableSequenced};
    auto e = wire::decodeClient(wire::encode(event));
    ASSERT_TRUE(e);
    EXPECT_EQ(std::get<wire::RaiseEvent>(*e).content, event.content);
    EXPECT_EQ(std::get<wire::RaiseEvent>(*e).delivery, RealtimeDelivery::UnreliableSequenced);
    // No content and an empty list are different things to a listener, so the format has to keep
    // them apart: the first reads back without a value, the second with one.
    auto none = wire::decodeClient(wire::encode(wire::RaiseEvent{9, std::nullopt}));
    ASSERT_TRUE(none);
    EXPECT_FALSE(std::get<wire::RaiseEvent>(*none).content.has_value());
    auto emptyList = wire::decodeClient(wire::encode(wire::RaiseEvent{9, RealtimeList{}}));
    EXPECT_TRUE(std::get<wire::RaiseEvent>(*emptyList).content.has_value());

    RealtimeRoom room{"room-3", 2, {}, {{"gameTimer", 180.0f}, {"storeTime", 12.5}}};
    // The two members differ in properties and in both flags, so swapped flags or a dropped table
    // would show in the comparison.
    room.members[1] = RealtimeMember{1, "Host", {{"Flag", int32_t{4}}}, true, false};
    room.members[2] = RealtimeMember{2, "Guest", {}, false, true};
    auto j = wire::decodeServer(wire::encode(wire::Joined{room}));
    ASSERT_TRUE(j);
    EXPECT_EQ(std::get<wire::Joined>(*j).room.members, room.members);
    EXPECT_EQ(std::get<wire::Joined>(*j).room.properties, room.properties);
    EXPECT_EQ(std::get<wire::Joined>(*j).room.name, "room-3");

    auto arrived = wire::decodeServer(wire::encode(wire::EventArrived{7, 2, RealtimeList{true}}));
    ASSERT_TRUE(arrived);
    EXPECT_EQ(std::get<wire::EventArrived>(*arrived).senderActor, 2);
    // Numbers such as 99.25 and 12.5 are exact in binary, so equality needs no tolerance. The two
    // fields of the Pong differ, so reading them in the wrong order fails.
    auto pong = wire::decodeServer(wire::encode(wire::Pong{1.5, 99.25}));
    EXPECT_EQ(std::get<wire::Pong>(*pong).serverTime, 99.25);
    auto left = wire::decodeServer(wire::encode(wire::MemberLeft{1, 2}));
    EXPECT_EQ(std::get<wire::MemberLeft>(*left).newMasterActor, 2);

    auto rejoin = wire::decodeClient(wire::encode(wire::Rejoin{"room-3", 2, "0123abcd"}));
    ASSERT_TRUE(rejoin);
    EXPECT_EQ(std::get<wire::Rejoin>(*rejoin).secret, "0123abcd");
    EXPECT_EQ(std::get<wire::Rejoin>(*rejoin).actor, 2);
    auto seat = wire::decodeServer(wire::encode(wire::SeatGranted{"room-3", 2, "0123abcd", 30}));
    ASSERT_TRUE(seat);
    EXPECT_EQ(std::get<wire::SeatGranted>(*seat).graceSeconds, 30);
    EXPECT_EQ(std::get<wire::SeatGranted>(*seat).room, "room-3");
    auto away = wire::decodeServer(wire::encode(wire::MemberAway{2, 12.5}));
    EXPECT_EQ(std::get<wire::MemberAway>(*away).graceSeconds, 12.5);
    auto back = wire::decodeServer(wire::encode(wire::MemberBack{room.members[2]}));
    EXPECT_EQ(std::get<wire::MemberBack>(*back).member, room.members[2]);
    auto failed =
        wire::decodeServer(wire::encode(wire::RejoinFailed{wire::RejoinRefusal::WrongSecret, "no"}));
    EXPECT_EQ(std::get<wire::RejoinFailed>(*failed).reason, wire::RejoinRefusal::WrongSecret);

    auto redirect = wire::decodeServer(wire::encode(wire::Redirect{"10.0.0.2:5056", "9f2c"}));
    ASSERT_TRUE(redirect);
    EXPECT_EQ(std::get<wire::Redirect>(*redirect).address, "10.0.0.2:5056");
    EXPECT_EQ(std::get<wire::Redirect>(*redirect).token, "9f2c");
    auto takeSeat = wire::decodeClient(wire::encode(wire::TakeSeat{"9f2c"}));
    ASSERT_TRUE(takeSeat);
    EXPECT_EQ(std::get<wire::TakeSeat>(*takeSeat).token, "9f2c");
}

TEST(WireFormatTest, MalformedPacketsAreRefused) {
    const Bytes good = wire::encode(wire::RaiseEvent{3, RealtimeList{eng::Vec3{1, 2, 3}, std::string("x")}});
    // The untouched packet has to decode first; otherwise the cases made from it could be refused
    // for some other reason.
    ASSERT_TRUE(wire::decodeClient(good));
    auto changed = [&](size_t at, std::uint8_t to) {
        Bytes copy = good;
        copy[at] = to;
        return copy;
    };
    // Drops the last byte, which belongs to the text \"x\", so the packet ends before its stated
    // content does.
    Bytes truncated(good.begin(), good.end() - 1);
    // The message itself is complete here; the decoder has to refuse because a byte remains after
    // it.
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes badUtf8 = wire::encode(wire::SetNickname{"ab"});
    // The nickname is the last thing in the packet, so this overwrites the \"b\" and leaves the
    // length correct: just the UTF-8 check can object.
    badUtf8[badUtf8.size() - 1] = 0xC3; // a lead byte with nothing after it
    // a list nested one deeper than allowed
    RealtimeValue deep = RealtimeList{int32_t{1}};
    // Wraps the list in another one on every pass, so the depth follows kMaxDepth if that limit
    // changes.
    for (int i = 0; i < wire::kMaxDepth; ++i) {
        deep = RealtimeList{deep};
    }
    Bytes tooDeep = wire::encode(wire::RaiseEvent{1, RealtimeList{deep}});
    RealtimeList longList(std::vector<RealtimeValue>(wire::kMaxListItems + 1, RealtimeValue(int32_t{0})));
    Bytes tooLong = wire::encode(wire::RaiseEvent{1, longList});
    // Begins with the good packet, so the magic, version and type are right and the header gives
    // no cause to refuse it.
    Bytes oversized(wire::kMaxClientPacket + 1, 0);
    std::copy(good.begin(), good.end(), oversized.begin());

    // The offsets follow the layout of the good packet: byte 0 is the magic, 1 the wire version, 2
    // the message type, 4 the delivery and 8 the tag of the first value, the vector. If the header
    // or the RaiseEvent layout changes, these offsets must move with it, or a case would damage a
    // different field than its name says.
    const std::vector<std::pair<const char*, Bytes>> cases{
        {"empty", {}},
        {"wrong magic", changed(0, 0x00)},
        {"another wire version", changed(1, wire::kVersion + 1)},
        {"unknown message type", changed(2, 99)},
        {"a server message sent by a client", wire::encode(wire::Welcome{1})},
        {"unknown delivery", changed(4, 7)},
        {"unknown value tag", changed(8, 42)},
        {"truncated", truncated},
        {"bytes left over", trailing},
        {"broken UTF-8", badUtf8},
        {"nested too deep", tooDeep},
        {"list too long", tooLong},
        {"oversized", oversized},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(wire::decodeClient(bytes)) << name;
    }
    EXPECT_FALSE(wire::decodeServer(good)) << "a client message read as a server one";
}

TEST(WireFormatTest, LimitsAreCheckedBeforeSending) {
    // The limit itself is allowed: kMaxNickname letters fit and one more does not.
    EXPECT_EQ(wire::limitProblem(wire::SetNickname{std::string(wire::kMaxNickname, 'n')}), "");
    EXPECT_NE(wire::limitProblem(wire::SetNickname{std::string(wire::kMaxNickname + 1, 'n')}), "");
    // The text is exactly kMaxText long and the event is still refused, so a text within that
    // constant is no promise that the event around it can be sent.
    EXPECT_NE(wire::limitProblem(wire::RaiseEvent{1, RealtimeList{std::string(wire::kMaxText, 'x')}}), "");
    RealtimeTable many;
    // The loop includes the limit, which makes kMaxPlayerProperties + 1 entries; the number in the
    // key keeps them distinct, as equal keys would collapse into one.
    for (size_t i = 0; i <= wire::kMaxPlayerProperties; ++i) {
        many["k" + std::to_string(i)] = int32_t{1};
    }
    EXPECT_NE(wire::limitProblem(wire::SetPlayerProperties{many}), "");
    EXPECT_NE(wire::limitProblem(wire::SetRoomProperties{{{std::string(wire::kMaxKey + 1, 'k'), 1}}}), "");
    EXPECT_EQ(wire::limitProblem(wire::SetRoomProperties{{{"gameTimer", 180.0f}}}), "");
}
