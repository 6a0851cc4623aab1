/*
 * Sets up an online match in which this device plays for real and a scripted remote stands in for
 * the other one. A test picks remoteProtocol first, then starts as server or client, which fills
 * the room, passes on the remote's properties and loads the match. After that it raises events as
 * the remote and reads back what the remote received. The service queue is drained after the room
 * calls, so that their results have arrived before the next step relies on them.
 */
#pragma once

#include "engine/core/ServiceQueue.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/MatchSync.h"
#include "game/online/MatchProtocol.h"
#include "game/online/MatchSnapshot.h"
#include "game/progression/PrefKeys.h"
#include "services/rooms/InProcessRealtime.h"
#include "tests/support/MatchFixture.h"

#include <vector>

// An online match against the in-process service's scripted other device.
class OnlineMatchFixture : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        goOnline();
        eng::PlayerPrefs::setInt(prefkeys::GameMode, 3);
        eng::PlayerPrefs::setInt(prefkeys::PlayerFlag, 0); // time skill 3: 8 s
    }

    GlobalGameManager& startAsServer() {
        realtime_->createRoom(2);
        eng::ServiceQueue::drain();
        remote().setNickname("Bea");
        remote().setPlayerProperties(remoteProperties()); // time skill 4: 9 s
        EXPECT_TRUE(remote().joinRandomRoom());
        eng::ServiceQueue::drain();
        return load();
    }

    GlobalGameManager& startAsClient() {
        remote().setNickname("Host");
        remote().setPlayerProperties(remoteProperties());
        // The remote's room has to exist before this device looks for one to join.
        remote().hostRoom();
        realtime_->joinRandomRoom();
        eng::ServiceQueue::drain();
        return load();
    }

    ScriptedRemote& remote() { return realtime_->remote(); }

    // The other device's team, and the match protocol it says it speaks (none: the first one).
    RealtimeTable remoteProperties() const {
        RealtimeTable properties{{"Flag", RealtimeValue(int32_t{5})}};
        if (remoteProtocol > 1) {
            // Written only above 1, so a remote at 1 looks like a device that does not announce a
            // protocol at all.
            properties[matchprotocol::player::protocolVersion] = RealtimeValue(remoteProtocol);
        }
        return properties;
    }

    std::vector<ScriptedRemote::ReceivedEvent> eventsToRemote(matchprotocol::Event event) {
        std::vector<ScriptedRemote::ReceivedEvent> found;
        for (const auto& each : remote().receivedEvents()) {
            if (each.code == matchprotocol::code(event)) {
                found.push_back(each);
            }
        }
        return found;
    }

    // Lists the flags in the order received; a turn message without content is left out, and one
    // without a readable flag counts as false.
    std::vector<bool> turnMessagesToRemote() {
        std::vector<bool> turns;
        for (const auto& event : eventsToRemote(matchprotocol::Event::TurnChange)) {
            if (event.content) {
                turns.push_back(event.content->get<bool>(0, false));
            }
        }
        return turns;
    }

    // A snapshot of the scene as this device has it, as the other device would send it.
    matchprotocol::MatchSnapshot snapshotOfScene(bool server) {
        matchprotocol::MatchSnapshot s;
        // A throwaway reader fills in the bodies, with `server` telling which side this device's
        // units belong to. Kind, score, goals and next turn keep their defaults, so a test sets
        // those it needs.
        MatchSync reader(server, false);
        reader.captureBodies(s);
        s.clock = GlobalGameManager::gameTimer;
        return s;
    }
    void sendFromRemote(const matchprotocol::MatchSnapshot& s) {
        remote().raiseEvent(matchprotocol::code(matchprotocol::Event::Snapshot),
                            matchprotocol::encodeSnapshot(s));
    }

    std::int32_t remoteProtocol = 1;
};
