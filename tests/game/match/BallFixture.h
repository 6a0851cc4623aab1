/*
 * Brings up a match in one of three roles and hands the tests its ball, ball manager and
 * rigidbody. A test calls start once per match, which prepares the room if needed, loads the scene
 * and looks the objects up, and then moves the ball with place.
 */
#pragma once

#include "engine/core/ServiceQueue.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/BallManager.h"
#include "game/progression/PrefKeys.h"
#include "services/rooms/InProcessRealtime.h"
#include "tests/support/MatchFixture.h"

#include <memory>
#include <string>

enum class BallRole { Offline, Server, Client };

// A match scene with its ball; online matches run against the service's scripted other device.
class BallFixture : public MatchFixture {
  protected:
    using G = GlobalGameManager;

    void SetUp() override {
        MatchFixture::SetUp();
        goOnline();
    }

    using Role = BallRole;

    // Online, the mode preference and the joined room must be in place before load, and the drain
    // lets queued room work finish first. Whoever opens the room is the server, so the client role
    // lets the remote host.
    GlobalGameManager& start(Role role) {
        if (role == Role::Offline) {
            return started(load());
        }
        eng::PlayerPrefs::setInt(prefkeys::GameMode, 3);
        if (role == Role::Server) {
            realtime_->createRoom(2);
            eng::ServiceQueue::drain();
            EXPECT_TRUE(remote().joinRandomRoom());
        } else {
            remote().hostRoom();
            realtime_->joinRandomRoom();
        }
        eng::ServiceQueue::drain();
        return started(load());
    }

    ScriptedRemote& remote() { return realtime_->remote(); }

    // Puts the ball somewhere at rest.
    void place(eng::Vec3 position) {
        ball_->transform().setPosition(position);
        body_->setVelocity({});
    }

    // Null until start has run, and replaced by each later start; a test that only calls load must
    // look the ball up itself.
    eng::GameObject* ball_ = nullptr;
    BallManager* manager_ = nullptr;
    eng::Rigidbody* body_ = nullptr;

  private:
    GlobalGameManager& started(GlobalGameManager& controller) {
        ball_ = eng::GameObject::findWithTag("ball");
        manager_ = ball_->getComponent<BallManager>();
        body_ = ball_->getComponent<eng::Rigidbody>();
        frames(1); // the first turn starts
        return controller;
    }
};
