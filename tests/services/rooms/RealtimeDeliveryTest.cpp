/*
 * Drives a realtime service and its scripted remote through connecting, joining rooms, listener
 * changes and shutdown, checking when callbacks run. Calls put their answers on the shared
 * eng::ServiceQueue, and draining that queue hands them to the registered listeners. The fixture
 * tests therefore look at the state both before and after a drain. The lifetime tests build the
 * service themselves, so that they can destroy it while an answer is still queued or being handed
 * out.
 */
#include "tests/services/rooms/RealtimeTestSupport.h"

#include <functional>
#include <memory>

using Lines = std::vector<std::string>;

TEST_F(RealtimeFixture, EveryCallbackWaitsForTheMainLoopAndArrivesInOrder) {
    struct Step {
        const char* what;
        std::function<void()> act;
        Lines heard;
    };
    // The steps share one service, so their order matters: the random join has to fail before
    // createRoom opens a room, and the remote needs that room to enter as actor 2.
    const Step steps[] = {
        {"connect", [&] { service.connectUsingSettings("1"); }, {"connectedToMaster"}},
        {"join random with no room open",
         [&] { service.joinRandomRoom(); },
         {"joinRandomFailed 32760 No match found"}},
        {"create a room", [&] { service.createRoom(2); }, {"joinedRoom"}},
        {"remote joins", [&] { remote().joinRandomRoom(); }, {"playerEnteredRoom 2 Remote"}},
        {"remote writes the room",
         [&] {
             remote().setRoomProperties({{"clientFlag", 7}});
         },
         {"roomPropertiesUpdated {clientFlag: 7}"}},
        {"this device writes the room",
         [&] {
             service.setRoomProperties({{"gameTimer", 180.0f}});
         },
         {"roomPropertiesUpdated {gameTimer: 180f}"}},
        {"remote raises events",
         [&] {
             remote().raiseEvent(7, RealtimeList{true});
             remote().raiseEvent(2);
             remote().raiseEvent(6, RealtimeList{"Player_2"});
         },
         {"eventReceived 7 [True] from 2", "eventReceived 2 none from 2",
          "eventReceived 6 [\"Player_2\"] from 2"}},
        {"remote leaves", [&] { remote().leaveRoom(); }, {"playerLeftRoom 2 Remote"}},
        {"disconnect", [&] { service.disconnect(); }, {"disconnected DisconnectByClient"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // An empty listener together with a non-empty queue tells a deferred callback from one
        // that was not produced at all.
        EXPECT_TRUE(listener.lines.empty()) << "a callback ran inside the call";
        EXPECT_GT(eng::ServiceQueue::pending(), 0u);
        EXPECT_EQ(drain(), step.heard);
    }
}

TEST_F(RealtimeFixture, StateFollowsTheDeliveredAnswersNotTheCalls) {
    service.connectUsingSettings("1");
    EXPECT_FALSE(service.isConnected());
    drain();
    EXPECT_TRUE(service.isConnected());
    EXPECT_EQ(service.gameVersion(), "1");

    service.createRoom(2);
    // The call has gone out, but the room and the master role appear locally with the delivery of
    // joinedRoom.
    EXPECT_FALSE(service.currentRoom());
    EXPECT_FALSE(service.isMasterClient());
    drain();
    ASSERT_TRUE(service.currentRoom());
    EXPECT_TRUE(service.isMasterClient());

    remote().joinRandomRoom();
    // The two views differ until the drain: the remote's own join has already taken effect for it,
    // so it counts 2 members while this device still counts 1.
    EXPECT_EQ(service.currentRoom()->memberCount(), 1) << "the newcomer is not known before its callback";
    EXPECT_EQ(remote().room()->memberCount(), 2);
    drain();
    EXPECT_EQ(service.currentRoom()->memberCount(), 2);
}

TEST_F(RealtimeFixture, ListenersHearOnlyWhileRegistered) {
    RecordingListener late, removedEarly, removedByOther, twice;
    service.addCallbackTarget(&removedEarly);
    service.addCallbackTarget(&twice);
    // Registering the same listener twice must still give one line per callback, and the null
    // target after it must not disturb delivery.
    service.addCallbackTarget(&twice);
    service.addCallbackTarget(nullptr);
    // A listener that unregisters another one while the same callback is being handed out.
    struct Remover : RealtimeListener {
        RealtimeService* service = nullptr;
        RealtimeListener* victim = nullptr;
        void connectedToMaster() override { service->removeCallbackTarget(victim); }
    } remover;
    remover.service = &service;
    remover.victim = &removedByOther;
    // The remover is added ahead of its victim. The check on removedByOther expects a removal made
    // during hand-out to count for that same callback, not just for the next one.
    service.addCallbackTarget(&remover);
    service.addCallbackTarget(&removedByOther);

    service.connectUsingSettings("1");
    // The answer is already queued at this point, so these two lines show that the set of
    // listeners is taken at delivery and not at the call.
    service.removeCallbackTarget(&removedEarly);
    service.addCallbackTarget(&late);
    drain();

    EXPECT_EQ(late.lines, Lines{"connectedToMaster"}) << "a listener added before delivery hears the answer";
    EXPECT_TRUE(removedEarly.lines.empty()) << "a queued callback still reached a removed listener";
    EXPECT_TRUE(removedByOther.lines.empty());
    EXPECT_EQ(twice.lines, Lines{"connectedToMaster"});
}

TEST(RealtimeLifetimeTest, QueuedCallbacksOfADestroyedServiceAreDropped) {
    // The queue is shared by the whole process, so callbacks left by an earlier test would
    // otherwise run in this test's drain.
    eng::ServiceQueue::clear();
    RecordingListener listener;
    auto service = std::make_unique<InProcessRealtime>([](const std::string&) {});
    RealtimeService::setInstance(service.get());
    EXPECT_EQ(RealtimeService::instance(), service.get());
    service->addCallbackTarget(&listener);
    service->connectUsingSettings("1");

    // connectedToMaster is still queued here. The later drain must drop it, because running it
    // would reach into a service that no longer exists.
    service.reset();
    EXPECT_EQ(RealtimeService::instance(), nullptr) << "the accessor kept a destroyed service";
    eng::ServiceQueue::drain();
    EXPECT_TRUE(listener.lines.empty());
}

TEST(RealtimeLifetimeTest, AListenerMayDestroyTheServiceInsideACallback) {
    eng::ServiceQueue::clear();
    // Owns the service and deletes it from within the service's own callback. The line is recorded
    // first, and the hand-out has to stop there, so the second listener hears nothing.
    struct Closer : RecordingListener {
        std::unique_ptr<InProcessRealtime> service;
        void connectedToMaster() override {
            RecordingListener::connectedToMaster();
            service.reset();
        }
    } closer;
    RecordingListener after;
    closer.service = std::make_unique<InProcessRealtime>([](const std::string&) {});
    closer.service->addCallbackTarget(&closer);
    closer.service->addCallbackTarget(&after);
    closer.service->connectUsingSettings("1");
    eng::ServiceQueue::drain();
    EXPECT_EQ(closer.lines, Lines{"connectedToMaster"});
    EXPECT_TRUE(after.lines.empty());
}

TEST(RealtimeLifetimeTest, AServiceNeedsASceneLoader) {
    // A null loader is refused at construction with an exception, rather than at the first
    // loadScene.
    EXPECT_THROW(InProcessRealtime(nullptr), std::invalid_argument);
}

TEST_F(RealtimeFixture, LoadingASceneGoesThroughTheGamesLoaderAndKeepsTheRoom) {
    hostWithRemoteGuest();
    service.loadScene("MatchMaking_tpl");
    // There is no drain after loadScene, so the loader has to run inside the call itself.
    EXPECT_EQ(loadedScenes, Lines{"MatchMaking_tpl"});
    ASSERT_TRUE(service.currentRoom());
    EXPECT_EQ(service.currentRoom()->memberCount(), 2);
    EXPECT_EQ(remote().room()->memberCount(), 2);
}
