#pragma once

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/AdvertManager.h"
#include "game/shell/FreeCoinController.h"
#include "game/shell/WallClock.h"
#include "services/ads/HouseAdSettings.h"
#include "tests/support/ScreenFixture.h"

#include <chrono>
#include <string>

// Screens with the program's advert manager alive, as after start-up, against the house adverts
// (short clips) and a wall clock the test moves.
class AdvertScreens : public ScreenFixture {
  protected:
    static constexpr double kClipSeconds = 2;

    void SetUp() override {
        HouseAdSettings::reset();
        HouseAdSettings::setClipSeconds(kClipSeconds);
        FreeCoinController::prizeTimeInterval = FreeCoinController::defaultWaitHours;
        WallClock::set([this] { return now; });
        ScreenFixture::SetUp();
        // what every start-up writes
        eng::PlayerPrefs::setInt(prefkeys::ShortenedWaitTime, FreeCoinController::defaultWaitHours);
        eng::PlayerPrefs::setInt(prefkeys::FreeCoinBtnCallVideo, 0);
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        WallClock::set({});
        HouseAdSettings::reset();
    }

    // The manager made as the start-up scene makes it, then the screen.
    void open(const char* scene) {
        AdvertManager::createObject();
        frames(1);
        ASSERT_TRUE(eng::SceneManager::loadNow(scene));
    }
    void seconds(double s) { frames(static_cast<int>(s * 30 + 0.5)); }
    static int money() { return eng::PlayerPrefs::getInt(prefkeys::PlayerMoney); }
    static bool showing(const char* name) { return eng::GameObject::find(name) != nullptr; }
    static std::string textOf(const char* name) {
        auto* object = eng::GameObject::find(name);
        auto* mesh = object ? object->getComponent<eng::TextMesh>() : nullptr;
        return mesh ? mesh->text : "<none>";
    }
    static AdvertManager& manager() { return *AdvertManager::find(); }
    // A whole clip from the tap that starts it: it plays, then its close button is tapped.
    void watchToTheEnd() {
        seconds(kClipSeconds + 0.3);
        tapAimed("AdClose");
        frames(2);
    }

    std::chrono::system_clock::time_point now =
        FreeCoinController::baseTime + std::chrono::hours(24 * 365 * 50) + std::chrono::seconds(17);
};
