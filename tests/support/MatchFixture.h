#pragma once

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/MasterVoicePlayer.h"
#include "game/scenes/BuildList.h"
#include "services/rooms/InProcessRealtime.h"
#include "tests/support/ScreenFixture.h"

#include <memory>
#include <string>

// A headless match: a fresh store, an engine with every scene registered, and a way to step frames.
class MatchFixture : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Names outlive matches within a run; every test starts as a fresh run would.
        GlobalGameManager::player1Name = "Player_1";
        GlobalGameManager::player2Name = "Player_2";
    }

    void TearDown() override {
        engine_.reset(); // the match's listeners leave the realtime service before it goes
        if (realtime_) {
            RealtimeService::setInstance(nullptr);
            realtime_.reset();
        }
        ScreenFixture::TearDown();
    }

    // Connects this device, as "Local", to an in-process realtime service with a scripted other device.
    InProcessRealtime& goOnline() {
        realtime_ = std::make_unique<InProcessRealtime>(
            [](const std::string& name) { eng::SceneManager::loadScene(name); });
        RealtimeService::setInstance(realtime_.get());
        realtime_->setNickname("Local");
        realtime_->connectUsingSettings("1");
        eng::ServiceQueue::drain();
        return *realtime_;
    }

    // An online match's room of two with the scripted other device: this device opens it and is its
    // master client, or joins the one the other device opened.
    InProcessRealtime& meetOnline(bool master) {
        auto& realtime = goOnline();
        eng::PlayerPrefs::setInt("GameMode", 3);
        if (master) {
            realtime.createRoom(2);
            eng::ServiceQueue::drain();
            EXPECT_TRUE(realtime.remote().joinRandomRoom());
        } else {
            realtime.remote().hostRoom();
            realtime.joinRandomRoom();
        }
        eng::ServiceQueue::drain();
        return realtime;
    }

    GlobalGameManager& load(const std::string& scene = "Game-c#") {
        EXPECT_TRUE(eng::SceneManager::loadNow(scene));
        return *eng::GameObject::findWithTag("GameController")->getComponent<GlobalGameManager>();
    }

    // The computer side stands still (tests of the human side and of the clocks).
    static void quietComputer() {
        if (auto* computer = eng::GameObject::findWithTag("opponentAI")) {
            computer->setActive(false);
        }
    }

    // Gives the commentator one marked line ("good", "bad", "unit") for each unit remark and a free,
    // silent source, so a test can read which remark a contact asked for.
    static eng::AudioSource& commentatorWithMarkedLines() {
        auto* commentator = eng::GameObject::findWithTag("MasterVoicePlayer");
        auto* voice = commentator->getComponent<MasterVoicePlayer>();
        auto line = [](const char* name) {
            return std::make_shared<eng::AudioClip>(name, std::vector<std::int16_t>(4410), 44100);
        };
        voice->englishGoodShoot = {line("good")};
        voice->englishBadShot = {line("bad")};
        voice->englishUnitCollision = {line("unit")};
        auto* source = commentator->getComponent<eng::AudioSource>();
        source->stop();
        source->clip = nullptr;
        MasterVoicePlayer::canPlayClip = true;
        return *source;
    }

    void seconds(double s) { frames(static_cast<int>(s * 30 + 0.5)); }

    std::unique_ptr<InProcessRealtime> realtime_;
};
