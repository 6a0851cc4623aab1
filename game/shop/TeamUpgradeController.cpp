/*
 * Sells skill upgrades for one team, paid in coins and in tokens of the skill's own kind.
 * screenStart() loads the balances, the team id left in PlayerPrefs and its levels, and show()
 * draws each skill. buy() checks both payments, stores the result and starts the animations, and
 * the scene reload then brings the new values up through screenStart(). view() gathers what
 * belongs to one skill, so the other methods need no code per skill.
 */
#include "game/shop/TeamUpgradeController.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/progression/CloudSave.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/StoredCounter.h"
#include "game/progression/TeamsManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shop/ShopButton.h"

using eng::PlayerPrefs;

void TeamUpgradeController::awake() {
    onButton("Btn-PowerUp", TapButton{.action = [this] { buy(Skill::Power); }, .animate = false});
    onButton("Btn-TimeUp", TapButton{.action = [this] { buy(Skill::Time); }, .animate = false});
    onButton("Btn-AimUp", TapButton{.action = [this] { buy(Skill::Aim); }, .animate = false});
    onButton("Btn-Back", TapButton{.sound = tapSfx, .delay = 1, .action = [] {
                                       // The team shop stores its scene name under this key before
                                       // opening this screen. Any value other than Game-c#,
                                       // including none, leads back to the team shop.
                                       const bool fromMatch =
                                           PlayerPrefs::getString(prefkeys::PreviousLevelName) == "Game-c#";
                                       eng::SceneManager::loadScene(fromMatch ? "Menu-c#" : "ShopTeam-c#");
                                   }});
    coinCountRate = 0.95f;
    coinText = playerMoneyUI ? playerMoneyUI->getComponent<eng::TextMesh>() : nullptr;
}

// The values are matched to SkillView by position, so a field added or moved there must be changed
// in all three returns. The last value is the delay in seconds that buy() gives to reloadAfter().
TeamUpgradeController::SkillView TeamUpgradeController::view(Skill skill) {
    switch (skill) {
    case Skill::Power:
        return {teamPower,
                teamPowerUp,
                playerPowerToken,
                powerBar,
                powerBarUp,
                powerPrice,
                playerPowerTokenUI,
                powerLevelUI,
                powerPriceTokenUI,
                powerUpBtn,
                prefkeys::PlayerPowerToken,
                prefkeys::teamPowerUp(teamId),
                "old powerup for team: ",
                1.5f};
    case Skill::Time:
        return {teamTime,
                teamTimeUp,
                playerTimeToken,
                timeBar,
                timeBarUp,
                timePrice,
                playerTimeTokenUI,
                timeLevelUI,
                timePriceTokenUI,
                timeUpBtn,
                prefkeys::PlayerTimeToken,
                prefkeys::teamTimeUp(teamId),
                "old timeup for team: ",
                0.8f};
    // Aim leaves the switch for the return below it, so every path gives a view.
    case Skill::Aim: break;
    }
    return {teamAim,
            teamAimUp,
            playerAimToken,
            aimBar,
            aimBarUp,
            aimPrice,
            playerAimTokenUI,
            aimLevelUI,
            aimPriceTokenUI,
            aimUpBtn,
            prefkeys::PlayerAimToken,
            prefkeys::teamAimUp(teamId),
            "old aimup for team: ",
            0.8f};
}

void TeamUpgradeController::screenStart() {
    // Replaces whatever time scale, physics step and volume the previous scene left behind; the
    // token count below advances by frame time.
    eng::Time::setTimeScale(1);
    eng::Time::setFixedDeltaTime(0.02f);
    eng::AudioListener::setVolume(1);
    setCanTap(true);
    pm = nm = 0;
    availableMoney = StoredCounter::read(prefkeys::PlayerMoney);
    shoptext::set(playerMoneyUI, eng::cat(availableMoney));
    playerPowerToken = StoredCounter::read(prefkeys::PlayerPowerToken);
    playerTimeToken = StoredCounter::read(prefkeys::PlayerTimeToken);
    playerAimToken = StoredCounter::read(prefkeys::PlayerAimToken);

    teamId = PlayerPrefs::getInt(prefkeys::TeamIdToUpgrade, 0);
    // The id comes from storage and is used for the settings, the flag and the upgrade keys, so it
    // is brought into range before any of them.
    if (teamId < 0 || teamId >= TeamsManager::teams) {
        eng::Log::warning(eng::cat("No team ", teamId, " to upgrade; showing team 0"));
        teamId = 0;
    }
    const eng::Vec4 skills = TeamsManager::getTeamSettings(teamId);
    teamPower = static_cast<int>(skills.x);
    teamTime = static_cast<int>(skills.y);
    teamAim = static_cast<int>(skills.z);
    eng::Log::info(eng::cat("teamId: ", teamId));
    eng::Log::info(eng::cat("teamPower: ", teamPower));
    eng::Log::info(eng::cat("teamTime: ", teamTime));
    eng::Log::info(eng::cat("teamAim: ", teamAim));
    if (auto* flag = teamFlag ? teamFlag->getComponent<eng::Renderer>() : nullptr;
        flag && static_cast<size_t>(teamId) < availableFlags.size()) {
        flag->material = availableFlags[static_cast<size_t>(teamId)];
    }
    for (Skill skill : {Skill::Power, Skill::Time, Skill::Aim}) {
        show(skill);
    }
}

void TeamUpgradeController::show(Skill skill) {
    SkillView s = view(skill);
    // The second bar previews the level on sale: at level 4 it is drawn for 5. At the top level
    // next is 0, which shrinks that bar to nothing.
    s.next = s.level < maxLevel ? s.level + 1 : 0;
    shoptext::set(s.tokensHeld, eng::cat(s.tokens));
    shoptext::set(s.price, eng::cat(TeamsManager::getTeamSkillUpgradePrice(s.level)));
    shoptext::set(s.tokenCost, eng::cat(TeamsManager::getTeamSkillUpgradeToken(s.level)));
    // Comes after the price was written, so that the maxed text replaces it.
    if (s.level >= maxLevel) {
        if (s.upButton) {
            s.upButton->setActive(false);
        }
        shoptext::set(s.price, LanguageManager::Translate("LANG_UPGRADE_MAXED"));
    }
    shoptext::set(s.levelUI, eng::cat(s.level, " / 10"));
    auto scaleTo = [this](eng::GameObject* bar, int level) {
        if (bar) {
            eng::Vec3 scale = bar->transform().localScale();
            scale.x = static_cast<float>(level) / barScaleDivider;
            bar->transform().setLocalScale(scale);
        }
    };
    scaleTo(s.bar, s.level);
    scaleTo(s.barUp, s.next);
}

// Price and token cost follow the level before the upgrade. A refused purchase changes nothing in
// storage and swings the two cost labels; an accepted one is stored in full here, before the first
// reload can happen.
void TeamUpgradeController::buy(Skill skill) {
    SkillView s = view(skill);
    eng::GameObject* button = tappedObject();
    const int coins = TeamsManager::getTeamSkillUpgradePrice(s.level);
    const int tokens = TeamsManager::getTeamSkillUpgradeToken(s.level);
    // Level 10 sells nothing (its button is hidden); the stored balances decide, not the shown ones.
    const bool affordable = s.level < maxLevel && availableMoney >= coins && s.tokens >= tokens &&
                            StoredCounter::read(prefkeys::PlayerMoney) >= coins &&
                            StoredCounter::read(s.tokenKey) >= tokens;
    if (!affordable) {
        playSfx(notEnoughCoinSfx);
        if (button) {
            startRoutine(animateButton(button));
        }
        startRoutine(swingUiText(s.price));
        startRoutine(swingUiText(s.tokenCost));
        return;
    }
    playSfx(upgradeSfx);
    if (button) {
        startRoutine(animateButton(button));
    }
    // Both animations take their start and end from the old balances, so they are started before
    // the balances are read again below. With 500 coins and a price of 200, the count goes from
    // 500 to 300.
    pm = availableMoney;
    nm = availableMoney - coins;
    startRoutine(countAndReload());
    startRoutine(animateUiText(s.tokensHeld, s.tokens, s.tokens - tokens));
    // Coins and tokens were both checked before either is taken, so a purchase does not take the
    // coins and then find too few tokens.
    StoredCounter::spend(prefkeys::PlayerMoney, coins);
    StoredCounter::spend(s.tokenKey, tokens);
    availableMoney = StoredCounter::read(prefkeys::PlayerMoney);
    s.tokens = StoredCounter::read(s.tokenKey);
    // Read before the add, so the log gives the count without this upgrade.
    const int bought = StoredCounter::read(s.boughtKey);
    eng::Log::info(eng::cat(s.logName, teamId, " is: ", bought));
    StoredCounter::add(s.boughtKey, 1);
    // The backup and the cloud save come after both payments and the new count are stored, so they
    // do not catch a half-finished purchase.
    PlayerPrefs::backup();
    CloudSave::saveProfile();
    // This runs alongside countAndReload(), and whichever finishes first reloads the scene. Both
    // only wait and reload, so the purchase does not depend on which one it is.
    startRoutine(reloadAfter(s.reloadAfter));
}

eng::Routine TeamUpgradeController::countAndReload() {
    co_await animateCoin(pm, nm);
    co_await eng::waitSeconds(0.25f);
    eng::SceneManager::reloadActiveScene();
}

eng::Routine TeamUpgradeController::reloadAfter(float seconds) {
    co_await eng::waitSeconds(seconds);
    eng::SceneManager::reloadActiveScene();
}

// Counts a label from one value to the other, one step per frame. At 0.98 per second t needs about
// 1.02 seconds to reach 1, so a reload after 0.8 seconds can cut the count short; the reloaded
// screen shows the stored number.
eng::Routine TeamUpgradeController::animateUiText(eng::GameObject* label, int from, int to) {
    for (float t = 0; t < 1;) {
        t += eng::Time::deltaTime() * 0.98f;
        shoptext::set(label, eng::cat(static_cast<int>(
                                 eng::smoothstep(static_cast<float>(from), static_cast<float>(to), t))));
        co_await eng::nextFrame();
    }
}

// Makes a label pulse for about 0.9 seconds: the even steps 0 to 8 enlarge it to 1.25 times its
// size and the odd ones put it back.
eng::Routine TeamUpgradeController::swingUiText(eng::GameObject* label) {
    if (!label) {
        co_return;
    }
    const eng::Vec3 normal = label->transform().localScale();
    for (int step = 0; step < 9; ++step) {
        label->transform().setLocalScale(step % 2 == 0 ? normal * 1.25f : normal);
        co_await eng::waitSeconds(0.1f);
    }
    // The last step, 8, is an enlarging one, so without this line the label would stay too big.
    label->transform().setLocalScale(normal);
}
