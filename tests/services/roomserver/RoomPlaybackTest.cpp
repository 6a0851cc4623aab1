// A room client's session with a real server, recorded from the middle through the client's tap,
// plays back into another client that reaches no server: the same callbacks, room and clock on the
// same drains.
#include "services/rooms/RecordedRoomUplink.h"
#include "services/rooms/RoomClient.h"
#include "services/rooms/RoomRecord.h"
#include "services/roomserver/EmbeddedRoomServer.h"
#include "tests/services/rooms/RealtimeTestSupport.h"
#include "tests/services/roomserver/ServiceQueuePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

std::unique_ptr<RoomClient> clientOf(std::uint16_t port) {
    return std::make_unique<RoomClient>([](const std::string&) {}, RoomClient::Address{"127.0.0.1", port},
                                        RoomClient::Timeouts{800, 800, 1500});
}

// What a client shows after a drain: its callbacks and its clock as the game would read them.
struct Seen {
    std::vector<std::string> lines;
    std::vector<double> serverTimes;
    std::vector<int> pings;
};

} // namespace

TEST(RoomPlaybackTest, ARecordedClientPlaysBackWithoutAServerToTheSameCallbacksAndClock) {
    eng::ServiceQueue::clear();
    std::string error;
    auto server = EmbeddedRoomServer::start("127.0.0.1", 0, error);
    ASSERT_TRUE(server) << error;
    auto host = clientOf(server->port());
    auto guest = clientOf(server->port());
    RecordingListener heardGuest;
    guest->addCallbackTarget(&heardGuest);
    guest->setNickname("Bo");
    host->connectUsingSettings("1");
    ASSERT_TRUE(pumpUntil([&] { return host->isConnected(); }));
    host->createRoom(2);
    ASSERT_TRUE(pumpUntil([&] { return host->currentRoom().has_value(); }));
    guest->connectUsingSettings("1");
    ASSERT_TRUE(pumpUntil([&] { return guest->isConnected(); }));
    guest->joinRandomRoom();
    ASSERT_TRUE(pumpUntil([&] { return guest->currentRoom() && guest->currentRoom()->memberCount() == 2; }));
    heardGuest.take();

    // From here on the guest is recorded, one record a drain.
    const RoomClient::Snapshot start = guest->snapshot();
    std::vector<nlohmann::json> records;
    guest->setTap(RoomClient::Tap{
        .arrived = [&](const std::vector<RoomInbound>& in) { roomrecord::addArrived(records.back(), in); },
        .clock = [&](double seconds) { roomrecord::addClock(records.back(), seconds); },
        .roundTrip = [&](int milliseconds) { roomrecord::addRoundTrip(records.back(), milliseconds); }});
    Seen live;
    auto frame = [&](RoomClient& client, RecordingListener& heard, Seen& seen) {
        eng::ServiceQueue::drain();
        for (auto& line : heard.take()) {
            seen.lines.push_back(line);
        }
        seen.serverTimes.push_back(client.serverTime());
        seen.pings.push_back(client.ping());
    };
    auto liveFrame = [&] {
        records.emplace_back(nlohmann::json::object());
        frame(*guest, heardGuest, live);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    host->setRoomProperties({{"gameTimer", 90.5f}, {"storeTime", host->serverTime()}});
    host->raiseEvent(3, RealtimeList{eng::Vec3{1, 2, 3}, int32_t{7}});
    guest->setRoomProperties({{"Player2Formation", int32_t{2}}});
    for (int i = 0; i < 300 && live.lines.size() < 3; ++i) {
        liveFrame();
    }
    host->disconnect();
    for (int i = 0; i < 300 && (live.lines.empty() || !live.lines.back().starts_with("playerLeftRoom"));
         ++i) {
        liveFrame();
    }
    for (int i = 0; i < 20; ++i) {
        liveFrame(); // a second's worth of pongs, which move the clock
    }
    ASSERT_GE(live.lines.size(), 4u);
    EXPECT_EQ(live.lines.back(), "playerLeftRoom 1 ");
    const auto liveRoom = guest->currentRoom();
    guest->setTap({});
    guest.reset();
    host.reset();
    server.reset();

    // Played back through the records as a replay file would hold them.
    auto connection = std::make_unique<RecordedRoomUplink>();
    RecordedRoomUplink& playback = *connection;
    RoomClient replayed([](const std::string&) {}, RoomClient::Address{}, std::move(connection));
    RecordingListener heardReplayed;
    replayed.addCallbackTarget(&heardReplayed);
    nlohmann::json startRecord;
    roomrecord::encodeSnapshot(start, startRecord);
    auto restored = roomrecord::decodeSnapshot(startRecord, error);
    ASSERT_TRUE(restored) << error;
    replayed.restore(*restored);
    // The guest sent its own property write before the first recorded drain.
    replayed.setRoomProperties({{"Player2Formation", int32_t{2}}});
    Seen again;
    for (const auto& record : records) {
        auto decoded = roomrecord::decodeFrame(nlohmann::json::parse(record.dump()), error);
        ASSERT_TRUE(decoded) << error;
        playback.play(*decoded);
        frame(replayed, heardReplayed, again);
    }
    EXPECT_EQ(again.lines, live.lines);
    EXPECT_EQ(again.serverTimes, live.serverTimes);
    EXPECT_EQ(again.pings, live.pings);
    ASSERT_TRUE(replayed.currentRoom() && liveRoom);
    EXPECT_EQ(replayed.currentRoom()->members, liveRoom->members);
    EXPECT_EQ(replayed.currentRoom()->properties, liveRoom->properties);
    EXPECT_EQ(playback.unrecordedReadings(), 0);
    eng::ServiceQueue::clear();
}
