/*
 * Moves a single parent object, the strip, and lets the league cards ride on it as children.
 * screenStart reads the balance and spawns the cards; screenUpdate then drags and clamps the strip
 * and, on release, starts easing it to the nearest card. lateUpdate measures the pointer movement
 * for the next drag step. isSliding ties movement to taps, which are read only while it is false.
 * An accepted tap on a card leads to enterLeague, which takes the fee, writes the match settings
 * and loads the match scene.
 */
#include "game/progression/LeagueSelectionController.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/progression/LeagueItemProperties.h"
#include "game/progression/LeaguesManager.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/StoredCounter.h"
#include "game/shell/AdvertManager.h"
#include "game/shell/Fader.h"
#include "game/shell/LanguageManager.h"

#include <cmath>

using eng::PlayerPrefs;

namespace {

// Strip position of the last card: nine cards have eight gaps between them, so -16 * 8 = -128.
constexpr float kLastFixPoint = -static_cast<float>(LeagueSelectionController::fixedSpaceBetweenElements) *
                                (LeaguesManager::totalLeagues - 1);

} // namespace

// Adding half a gap before the truncating cast makes it round: -23 gives 31 / 16, cut to 1, so
// -16; -24 gives 32 / 16 = 2, so -32. The sign of x is dropped, so the result is right only for a
// strip already clamped to 0 or below.
float LeagueSelectionController::getNearestFixPoint(float x) {
    const float s = fixedSpaceBetweenElements;
    const int k = static_cast<int>((std::abs(x) + s * 0.5f) / s);
    return -(s * static_cast<float>(k));
}

void LeagueSelectionController::awake() {
    onButton("LeagueButton", TapButton{.action = [this] { leagueTapped(); }, .animate = false});
    // the video itself, its prize and the reload belong to the button's own component
    onButton("Btn-VideoAd", TapButton{.sound = tapSfx});
    onButton("Btn-Back", TapButton{.sound = tapSfx, .delay = 1, .action = [] {
                                       eng::SceneManager::loadScene("Config-c#");
                                   }});
    coinCountRate = 0.85f;
    coinText = playerMoney ? playerMoney->getComponent<eng::TextMesh>() : nullptr;
}

void LeagueSelectionController::screenStart() {
    eng::Time::setTimeScale(1);
    eng::Time::setFixedDeltaTime(0.02f);
    // Both are static and outlive this controller, so amounts from an earlier visit are cleared
    // here.
    pm = nm = 0;
    adManager = eng::GameObject::findWithTag(AdvertManager::objectTag);
    if (loadingPlane) {
        loadingPlane->setActive(false);
    }
    if (auto* ads = AdvertManager::of(adManager)) {
        ads->RequestInterstitial();
        ads->RequestRewardBasedVideo();
    }
    canSlide = true;
    isSliding = false;
    leagueButtonHolder = eng::GameObject::findWithTag("LeagueButtonHolder");
    availableMoney = StoredCounter::read(prefkeys::PlayerMoney);
    if (coinText) {
        coinText->text = eng::cat(availableMoney);
    }
    if (!leagueButtonHolder || !leagueButtonPrefab) {
        eng::Log::error("League selection without its card strip or card template");
        return;
    }
    for (int i = 0; i < LeaguesManager::totalLeagues; ++i) {
        eng::GameObject* card = eng::Prefabs::instantiate(
            leagueButtonPrefab, {static_cast<float>(startingX + i * fixedSpaceBetweenElements), 0, -1},
            eng::Quat::angleAxis(180, {0, 1, 0}));
        card->setName(eng::cat("LeagueButton-", i));
        if (auto* league = card->getComponent<LeagueItemProperties>()) {
            const eng::Vec3 settings = LeaguesManager::getLeaguesSettings(i);
            const eng::Vec2 reward = LeaguesManager::getLeaguesCardRewards(i);
            league->leagueID = i;
            league->leaguePrize = static_cast<int>(settings.x);
            league->leagueEntryfee = static_cast<int>(settings.y);
            league->cardRewardType = static_cast<int>(reward.x);
            league->cardRewardAmount = static_cast<int>(reward.y);
            league->leagueRuleText = LanguageManager::Translate(eng::cat("LANG_LEAGUE_RULE_", i));
        }
        card->transform().setParent(&leagueButtonHolder->transform(), true);
    }
}

float LeagueSelectionController::stripX() const {
    return leagueButtonHolder ? leagueButtonHolder->transform().position().x : 0;
}

void LeagueSelectionController::setStripX(float x) {
    if (leagueButtonHolder) {
        const eng::Vec3 p = leagueButtonHolder->transform().position();
        leagueButtonHolder->transform().setPosition({x, p.y, p.z});
    }
}

void LeagueSelectionController::screenUpdate() {
    if (!leagueButtonHolder) {
        return;
    }
    if (eng::Input::getMouseButtonDown(0)) {
        // a new press starts from rest; the last drag's movement would jerk the strip off its card
        mouseDelta = {};
    }
    // mouseDelta was measured in lateUpdate, so the strip follows the pointer a frame behind. At
    // the default speed a delta of 40 in a 1/60 s frame moves it 40 * 1.5 / 60 = 1 unit.
    if (eng::Input::getMouseButton(0) && canSlide) {
        touchDeltaPosition = mouseDelta.x;
        setStripX(stripX() + touchDeltaPosition * scrollSpeedModifier * eng::Time::deltaTime());
    }
    if (stripX() >= 0) {
        leagueButtonHolder->transform().setPosition({0, 0, 0});
    }
    if (stripX() <= kLastFixPoint) {
        leagueButtonHolder->transform().setPosition({kLastFixPoint, 0, 0});
    }
    // (the tap check of this frame ran before, while the strip rested)
    if (eng::Input::getMouseButtonUp(0)) {
        // A plain tap's release comes through here too. Dragging stays shut for 0.5 s while the
        // easing takes about a third of a second, so a new drag does not compete with it for the
        // position.
        canSlide = false;
        startRoutine(moveHolderToFixedPosition(stripX(), getNearestFixPoint(stripX())));
        startRoutine(slideGate());
    }
    if (eng::Input::getKeyDown(eng::Key::Escape)) {
        eng::SceneManager::loadScene("Config-c#");
    }
    // Recomputed from the position, replacing whatever the easing routine set: -20 leaves -4 and
    // counts as sliding, -32 leaves 0 and does not. The comparison is exact, so a resting strip
    // has to sit on an exact multiple of 16.
    isSliding = std::fmod(stripX(), static_cast<float>(fixedSpaceBetweenElements)) != 0;
}

void LeagueSelectionController::lateUpdate() {
    const eng::Vec3 pointer = eng::Input::mousePosition();
    if (eng::Input::getMouseButtonDown(0)) {
        mouseLastPos = pointer;
    } else if (eng::Input::getMouseButton(0)) {
        mouseDelta = pointer - mouseLastPos;
        mouseLastPos = pointer;
    }
}

eng::Routine LeagueSelectionController::moveHolderToFixedPosition(float current, float target) {
    isSliding = true;
    for (float t = 0; t < 1;) {
        t += eng::Time::deltaTime() * 3;
        setStripX(eng::smoothstep(current, target, t));
        co_await eng::nextFrame();
    }
    // exactly on the point: the eased value can miss it by a rounding step, which would keep taps shut
    setStripX(target);
    isSliding = false;
}

eng::Routine LeagueSelectionController::slideGate() {
    co_await eng::waitSeconds(0.5f);
    canSlide = true;
}

void LeagueSelectionController::leagueTapped() {
    // only the centred card's collider is on, so the card under the tap is the centred one
    for (auto* card : eng::GameObject::findGameObjectsWithTag("LeagueButton")) {
        auto* league = card->getComponent<LeagueItemProperties>();
        if (league && league->distanceToCenter < 1) {
            startRoutine(enterLeague(*league));
            return;
        }
    }
}

// The card is read only before the first wait; the steps after it use nothing from `league`, so
// they do not depend on the card still existing.
eng::Routine LeagueSelectionController::enterLeague(LeagueItemProperties& league) {
    const int fee = league.leagueEntryfee;
    // Read before spend deducts, because the coin animation needs the old balance: with 120 coins
    // and a fee of 50, pm becomes 120 and nm 70.
    const int before = StoredCounter::read(prefkeys::PlayerMoney);
    // The balance in memory is tested first; only if it covers the fee does spend test the stored
    // one and deduct. A refusal leaves both unchanged.
    if (!canPay(availableMoney, fee) || !StoredCounter::spend(prefkeys::PlayerMoney, fee)) {
        playSfx(notEnoughMoney);
        if (playerMoney) {
            startRoutine(animateButton(playerMoney));
        }
        co_return;
    }
    closeGate();
    startRoutine(animateButton(&league.gameObject()));
    pm = before;
    nm = before - fee;
    startRoutine(animateCoin(pm, nm));
    availableMoney = nm;
    const int id = league.leagueID;
    const eng::Vec3 settings = LeaguesManager::getLeaguesSettings(id);
    // Written before the waits, so the values are in place when the match scene loads. The league
    // id doubles as rule id and stadium id.
    PlayerPrefs::setInt(prefkeys::IsLeague, 1);
    PlayerPrefs::setInt(prefkeys::LeaguePrize, static_cast<int>(settings.x));
    PlayerPrefs::setInt(prefkeys::LeagueRuleID, id);
    PlayerPrefs::setInt(prefkeys::LeagueTime, static_cast<int>(settings.z));
    PlayerPrefs::setInt(prefkeys::GameStadium, id);
    playSfx(tapSfx);
    // The three waits add up to 2 s between payment and scene load: checkout sound at 0.25 s,
    // cover at 1 s.
    co_await eng::waitSeconds(0.25f);
    playSfx(coinsCheckout);
    co_await eng::waitSeconds(0.75f);
    Fader::cover(loadingPlane);
    co_await eng::waitSeconds(1);
    eng::SceneManager::loadScene("Game-c#");
    if (auto* ads = AdvertManager::of(adManager)) {
        ads->ShowInterstitial();
    }
}
