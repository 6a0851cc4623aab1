/*
 * Lets a test drive the in-process realtime service against a scripted remote player and compare
 * what the listener heard as lines of text. Callbacks wait in the service queue until drain
 * delivers them and takes the recorded lines, so a test acts first and then drains. The helpers
 * connect, hostWithRemoteGuest and joinRemoteHost bring the service to a common starting point and
 * use up the lines produced on the way.
 */
#pragma once

#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"
#include "engine/core/Text.h"
#include "services/rooms/InProcessRealtime.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// GoogleTest calls this overload when a comparison fails, so the message shows the value as text.
inline void PrintTo(const RealtimeValue& value, std::ostream* out) {
    *out << toText(value);
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a cause is added; the \"?\" is for a value outside the enumeration.
inline const char* causeName(RealtimeDisconnectCause cause) {
    switch (cause) {
    case RealtimeDisconnectCause::DisconnectByClient: return "DisconnectByClient";
    case RealtimeDisconnectCause::ConnectFailed: return "ConnectFailed";
    case RealtimeDisconnectCause::ConnectionLost: return "ConnectionLost";
    case RealtimeDisconnectCause::Timeout: return "Timeout";
    case RealtimeDisconnectCause::ServerDisconnect: return "ServerDisconnect";
    }
    return "?";
}

// Writes every callback as one line, so a test compares whole sequences.
class RecordingListener : public RealtimeListener {
  public:
    std::vector<std::string> lines;

    // The exchange leaves the list empty, so a second take returns just the lines recorded since
    // the first.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

    void connectedToMaster() override { lines.push_back("connectedToMaster"); }
    void joinRandomFailed(int code, const std::string& message) override {
        lines.push_back(eng::cat("joinRandomFailed ", code, " ", message));
    }
    void joinedRoom() override { lines.push_back("joinedRoom"); }
    void playerEnteredRoom(const RealtimeMember& member) override {
        lines.push_back(eng::cat("playerEnteredRoom ", member.actorNumber, " ", member.nickname));
    }
    void playerLeftRoom(const RealtimeMember& member) override {
        lines.push_back(eng::cat("playerLeftRoom ", member.actorNumber, " ", member.nickname));
    }
    void disconnected(RealtimeDisconnectCause cause) override {
        lines.push_back(eng::cat("disconnected ", causeName(cause)));
    }
    void roomPropertiesUpdated(const RealtimeTable& changed) override {
        lines.push_back(eng::cat("roomPropertiesUpdated ", toText(changed)));
    }
    void eventReceived(uint8_t code, const std::optional<RealtimeList>& content, int senderActor) override {
        // The cast makes the code print as a number, since an 8-bit value can be taken for a
        // character. The word \"none\" keeps an event without content apart from one with an empty
        // list.
        lines.push_back(eng::cat("eventReceived ", static_cast<int>(code), " ",
                                 content ? toText(*content) : "none", " from ", senderActor));
    }
    void playerAway(const RealtimeMember& member, double graceSeconds) override {
        lines.push_back(eng::cat("playerAway ", member.actorNumber, " ", member.nickname, " ", graceSeconds));
    }
    void playerReturned(const RealtimeMember& member) override {
        lines.push_back(eng::cat("playerReturned ", member.actorNumber, " ", member.nickname));
    }
    void connectionInterrupted(double graceSeconds) override {
        lines.push_back(eng::cat("connectionInterrupted ", graceSeconds));
    }
    void connectionResumed() override { lines.push_back("connectionResumed"); }
    void rejoinFailed(const std::string& reason) override { lines.push_back("rejoinFailed " + reason); }
};

class RealtimeFixture : public ::testing::Test {
  protected:
    RealtimeFixture() {
        // The queue and the log are shared by the whole process, so leftovers of an earlier test
        // are dropped before the listener is attached.
        eng::ServiceQueue::clear();
        eng::Log::clear();
        service.addCallbackTarget(&listener);
    }
    // This body runs before the members are destroyed, so callbacks still waiting are discarded
    // while the service and the listener exist.
    ~RealtimeFixture() override { eng::ServiceQueue::clear(); }

    // Runs the main loop's delivery once and returns what the listener heard.
    std::vector<std::string> drain() {
        eng::ServiceQueue::drain();
        return listener.take();
    }

    void connect() {
        service.connectUsingSettings("1");
        // A failed ASSERT in a helper returns from that helper alone; the calling test carries on
        // with the failure recorded.
        ASSERT_EQ(drain(), std::vector<std::string>{"connectedToMaster"});
    }
    // This device opens a room of two and the remote joins it.
    void hostWithRemoteGuest() {
        connect();
        service.createRoom(2);
        ASSERT_TRUE(remote().joinRandomRoom());
        // The remote is actor 2 because this device opened the room. Both lines are used up here,
        // so the test's next drain starts with its own events.
        ASSERT_EQ(drain(), (std::vector<std::string>{"joinedRoom", "playerEnteredRoom 2 Remote"}));
    }
    // The remote waits in its room and this device joins it.
    void joinRemoteHost() {
        connect();
        remote().hostRoom();
        service.joinRandomRoom();
        // The remote was in the room first, so there is no playerEnteredRoom for it: a member
        // already present is not announced.
        ASSERT_EQ(drain(), std::vector<std::string>{"joinedRoom"});
    }

    ScriptedRemote& remote() { return service.remote(); }

    // Declared before service, whose scene callback appends to it, so the list is built earlier
    // and destroyed later than the service.
    std::vector<std::string> loadedScenes;
    InProcessRealtime service{[this](const std::string& scene) { loadedScenes.push_back(scene); }};
    RecordingListener listener;
};
