/*
 * Shows the experience and the coins of a finished match as one coroutine begun in start(). A game
 * mode other than 0 hides the object at once. Otherwise the experience text and the bar's starting
 * position come first, and a match result of 1 goes on to grow the bar and then count up the
 * coins.
 */
#include "game/match/PenaltySummaryManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "game/match/CoinMeter.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/SummaryProgress.h"
#include "game/progression/PrefKeys.h"

using G = GlobalGameManager;

void PenaltySummaryManager::start() {
    audio_ = gameObject().getComponent<eng::AudioSource>();
    // audio_ has to be set before the routine starts, because playSfx uses it without a null
    // check.
    if (!audio_) {
        audio_ = gameObject().addComponent<eng::AudioSource>();
    }
    startRoutine(summary());
}

void PenaltySummaryManager::playSfx(const std::shared_ptr<eng::AudioClip>& clip) {
    audio_->playUnlessPlaying(clip);
}

eng::Routine PenaltySummaryManager::summary() {
    if (G::gameMode != 0) {
        gameObject().setActive(false);
        co_return;
    }
    co_await eng::waitSeconds(0.01f);
    const SummaryProgress::Fill fill = SummaryProgress::showExperience(uiXpDyn, uiXpBar, G::awardedXp);
    SummaryProgress::setText(uiXpAwarded, eng::cat("(+", G::awardedXp, ")"));
    if (G::matchResult != 1) {
        co_return;
    }
    co_await eng::waitSeconds(0.75f);
    playSfx(xpSfx);
    co_await SummaryProgress::growBar(uiXpBar, fill);
    // The tournament prize is added to the normal one instead of replacing it: prizes of 100 and
    // 50 would count up to +150.
    int coins = G::normalWinPrize;
    if (eng::PlayerPrefs::getInt(prefkeys::IsTournament) == 1) {
        coins += G::tournamentWinPrize;
    }
    playSfx(coinSfx);
    if (coinMeter) {
        coinMeter->receive(uiCoinPrize, coins);
    }
    co_await SummaryProgress::countCoins(uiCoinPrize, coins);
}
