/*
 * Fills the result panel once after a match, in a single routine that start() begins. The routine
 * shows the statistics and the experience, and after a win it adds up the coins, pays the card
 * packs and then plays the bar, the packs and the coin count one after another. Its figures come
 * from GlobalGameManager's static counters, from stored preferences and, online, from the room's
 * properties. awake() has to run first, since it finds the controller and the audio source that
 * the later steps use. Mode 1 and results other than a win leave the routine early.
 */
#include "game/match/GameSummaryManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/match/CoinMeter.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/SummaryProgress.h"
#include "game/progression/CardManager.h"
#include "game/progression/CloudSave.h"
#include "game/progression/LeaguesManager.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/StoredCounter.h"
#include "game/shell/AdvertManager.h"
#include "game/shell/LanguageManager.h"
#include "services/rooms/RealtimeService.h"

#include <vector>

using eng::PlayerPrefs;
using G = GlobalGameManager;

namespace {

void setText(eng::GameObject* object, const std::string& text) {
    SummaryProgress::setText(object, text);
}

// The value 1 alone counts as set; 0, 2 or a negative number reads as not set.
bool isSet(const char* key) {
    return PlayerPrefs::getInt(key) == 1;
}

} // namespace

// Both boxes start hidden so that summary() can bring them up only for a passed rule or a won
// pack. Either may be unassigned.
void GameSummaryManager::awake() {
    if (uiRuleHolder) {
        uiRuleHolder->setActive(false);
    }
    if (uiCardRewardHolder) {
        uiCardRewardHolder->setActive(false);
    }
    adManager = eng::GameObject::findWithTag("GoogleMobileAds");
    gameController = eng::GameObject::findWithTag("GameController");
    audio_ = gameObject().getComponent<eng::AudioSource>();
    if (!audio_) {
        audio_ = gameObject().addComponent<eng::AudioSource>();
    }
}

void GameSummaryManager::start() {
    startRoutine(summary());
}

void GameSummaryManager::playSfx(const std::shared_ptr<eng::AudioClip>& clip) {
    audio_->playUnlessPlaying(clip);
}

// A slot without a renderer or an id outside the list leaves the flag as placed: with 32 flags,
// ids 0 to 31 are accepted. Negatives must be ruled out before the cast, which would turn -1 into
// a huge index.
void GameSummaryManager::showFlag(eng::GameObject* slot, int teamId) {
    auto* renderer = slot ? slot->getComponent<eng::Renderer>() : nullptr;
    if (renderer && teamId >= 0 && teamId < static_cast<int>(availableFlags.size())) {
        renderer->material = availableFlags[static_cast<size_t>(teamId)];
    }
}

// The flags are first set from the preferences; an online match then sets them again from the
// room's data and takes its own path for the figures.
void GameSummaryManager::showStatistics() {
    showFlag(uiP1Flag, PlayerPrefs::getInt(prefkeys::PlayerFlag));
    // A tournament keeps its opponent's team under a key of its own; without that flag the second
    // player's key is read.
    showFlag(uiP2Flag, PlayerPrefs::getInt(isSet(prefkeys::IsTournament) ? prefkeys::OpponentFlag
                                                                         : prefkeys::Player2Flag));
    auto* match = gameController ? gameController->getComponent<GlobalGameManager>() : nullptr;
    if (match && match->isOnline) {
        showOnlineStatistics();
        return;
    }
    setText(uiP1Goals, eng::cat(G::playerGoals));
    setText(uiP1Pass, eng::cat(G::playerPasses));
    setText(uiP1Shoots, eng::cat(G::playerShoots));
    setText(uiP1ShootsToGate, eng::cat(G::playerShootToGate));
    setText(uiP2Goals, eng::cat(G::opponentGoals));
    setText(uiP2Pass, eng::cat(G::opponentPasses));
    setText(uiP2Shoots, eng::cat(G::opponentShoots));
    setText(uiP2ShootsToGate, eng::cat(G::opponentShootToGate));
}

// Side 1 of the panel is the server's on both devices, so both players see the same layout. The
// caller has already found the controller and its match component, which is why neither is checked
// here.
void GameSummaryManager::showOnlineStatistics() {
    auto* match = gameController->getComponent<GlobalGameManager>();
    auto* service = RealtimeService::instance();
    const auto room = service ? service->currentRoom() : std::nullopt;
    // The room is gone when the match ended by the other player leaving or a lost link; the counts
    // are then those this device last saw in it.
    const RealtimeTable properties = room ? room->properties : match->lastRoomProperties();
    auto property = [&properties](const char* key) -> std::string {
        auto found = properties.find(key);
        return found == properties.end() ? "" : toText(found->second);
    };
    eng::Log::info("server Shoots : " + property("serverShootCount"));
    eng::Log::info("client Shoots : " + property("clientShootCount"));
    eng::Log::info(eng::cat("player shoots : ", G::playerShoots));
    eng::Log::info(eng::cat("opponent shoots: ", G::opponentShoots));
    // Both teams are also known on this device, the other's from matchmaking.
    const int own = PlayerPrefs::getInt(prefkeys::PlayerFlag);
    const int other = PlayerPrefs::getInt(prefkeys::Player2Flag);
    // The fallback depends on the device: the server's own team belongs on side 1, the client's
    // own team on side 2.
    showFlag(uiP1Flag, tableValue<int32_t>(properties, "serverFlag", match->isServer ? own : other));
    showFlag(uiP2Flag, tableValue<int32_t>(properties, "clientFlag", match->isServer ? other : own));
    // a property the room does not have leaves its text as placed
    auto fill = [&properties, &property](eng::GameObject* text, const char* key) {
        if (properties.count(key)) {
            setText(text, property(key));
        }
    };
    fill(uiP1Pass, "serverPassCount");
    fill(uiP1Shoots, "serverShootCount");
    fill(uiP1ShootsToGate, "serverShootToGate");
    fill(uiP2Pass, "clientPassCount");
    fill(uiP2Shoots, "clientShootCount");
    fill(uiP2ShootsToGate, "clientShootToGate");
    // Goals come from this device's counters, where the player is the local side. With 2 scored
    // and 1 conceded, the server shows 2 and 1, while a client with the same counters shows 1 and
    // 2.
    setText(uiP1Goals, eng::cat(match->isServer ? G::playerGoals : G::opponentGoals));
    setText(uiP2Goals, eng::cat(match->isServer ? G::opponentGoals : G::playerGoals));
}

eng::Routine GameSummaryManager::summary() {
    if (auto* ads = AdvertManager::of(adManager)) {
        ads->RemoveBanner();
    }
    showStatistics();
    // Mode 1 ends after the statistics, so no experience, coins or packs are shown or paid.
    if (G::gameMode == 1) {
        if (uiXpPrizeHolder) {
            uiXpPrizeHolder->setActive(false);
        }
        co_return;
    }
    if (G::globalRulePassResult && uiRuleHolder) {
        uiRuleHolder->setActive(true);
        setText(uiRuleBeatText, LanguageManager::Translate(eng::cat(
                                    "LANG_LEAGUE_RULE_", PlayerPrefs::getInt(prefkeys::LeagueRuleID))));
    }
    co_await eng::waitSeconds(0.01f);
    const SummaryProgress::Fill fill = SummaryProgress::showExperience(uiXpDyn, uiXpBar, G::awardedXp);
    setText(uiXpAwarded, SummaryProgress::awardedText(G::awardedXp));
    // Result 1 is the win. Returning for the others skips the prizes and packs as well as the
    // animations.
    if (G::matchResult != 1) {
        setText(uiCoinPrize, eng::cat("-", G::onlineLoseCoin));
        // No fill plays after a loss: the bar would stay at its start, full at the first level
        // after an online loss, beside a count of 0. It shows the experience its text states.
        SummaryProgress::setBarScale(uiXpBar, fill.now);
        co_return;
    }
    // The prizes add up by flag. With the amounts set in GlobalGameManager::awake(), a tournament
    // win comes to 15 + 25 = 40 coins and an online win to 15 + 30 = 45.
    int coins = G::normalWinPrize;
    if (isSet(prefkeys::IsTournament)) {
        coins += G::tournamentWinPrize;
    }
    // The packs are drawn and paid before anything is shown, so leaving the panel early loses none.
    std::vector<Reward> rewards;
    if (isSet(prefkeys::IsLeague)) {
        const int league = PlayerPrefs::getInt(prefkeys::LeagueRuleID);
        coins += static_cast<int>(LeaguesManager::getLeaguesSettings(league).x);
        // x is the pack type and y the number of packs, both cut to whole numbers.
        const eng::Vec2 packs = LeaguesManager::getLeaguesCardRewards(league);
        rewards.push_back(payReward(static_cast<int>(packs.x), static_cast<int>(packs.y)));
    }
    if (isSet(prefkeys::IsOnline)) {
        coins += G::onlineWinPrize;
        // One pack of type 0, on top of a league's packs if both flags are set.
        rewards.push_back(payReward(0, 1));
    }
    co_await eng::waitSeconds(0.75f);
    playSfx(xpSfx);
    co_await SummaryProgress::growBar(uiXpBar, fill);
    // Each reward is awaited before the next because they share one box.
    for (const Reward& reward : rewards) {
        co_await showReward(reward);
    }
    playSfx(coinSfx);
    if (coinMeter) {
        coinMeter->receive(uiCoinPrize, coins);
    }
    co_await SummaryProgress::countCoins(uiCoinPrize, coins);
}

// The product is cut to a whole number, not the single pack: 3 packs of 4, 2 and 1 tokens pay 12,
// 6 and 3. The returned totals are the ones paid, so showReward() displays what the balances
// received.
GameSummaryManager::Reward GameSummaryManager::payReward(int type, int packs) {
    const eng::Vec3 pack = CardManager::getCardPackTokens(type);
    Reward reward{type, packs, static_cast<int>(pack.x * static_cast<float>(packs)),
                  static_cast<int>(pack.y * static_cast<float>(packs)),
                  static_cast<int>(pack.z * static_cast<float>(packs))};
    StoredCounter::add(prefkeys::PlayerPowerToken, reward.power);
    StoredCounter::add(prefkeys::PlayerTimeToken, reward.time);
    StoredCounter::add(prefkeys::PlayerAimToken, reward.aim);
    // Saved after all three balances have changed, so that the profile is not stored with part of
    // a reward.
    CloudSave::saveProfile();
    return reward;
}

eng::Routine GameSummaryManager::showReward(Reward reward) {
    playSfx(cardRewardSfx);
    // Without a box the sound is all that is left to play; the tokens were already paid by
    // payReward().
    if (!uiCardRewardHolder) {
        co_return;
    }
    uiCardRewardHolder->setActive(true);
    // The current scale is the target of the growth, so it has to be read before the loop changes
    // it. For a second reward it is the size at which the first one ended.
    const eng::Vec3 placed = uiCardRewardHolder->transform().localScale();
    if (auto* icon = uiCardTypeIcon ? uiCardTypeIcon->getComponent<eng::Renderer>() : nullptr;
        icon && reward.type >= 0 && reward.type < static_cast<int>(availableCards.size())) {
        icon->material = availableCards[static_cast<size_t>(reward.type)];
    }
    setText(uiCardAmount, eng::cat("(x", reward.packs, ")"));
    setText(PowerPriceTokenUI, eng::cat("+", reward.power));
    setText(TimePriceTokenUI, eng::cat("+", reward.time));
    setText(AimPriceTokenUI, eng::cat("+", reward.aim));
    // c gains 1.25 per second, so the growth takes about 0.8 s at whatever frame rate. It is
    // advanced before use, so the last step runs with c at 1 or just above.
    for (float c = 0; c < 1;) {
        c += eng::Time::deltaTime() * 1.25f;
        uiCardRewardHolder->transform().setLocalScale(
            {eng::smoothstep(0, placed.x, c), eng::smoothstep(0, placed.y, c), 1});
        co_await eng::nextFrame();
    }
}
