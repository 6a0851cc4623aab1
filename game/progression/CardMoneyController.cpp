/*
 * Sells card packs for coins and plays the purchase as a chain of timed steps. A tap settles coins
 * and tokens in storage first, and only then starts the routine that counts the coins down, opens
 * the pack and shows the envelope. The Done button raises a shared flag, which the per-frame
 * update picks up to count the token labels from the old to the new balances. When that ends the
 * scene is reloaded, so the screen starts again from the stored values.
 */
#include "game/progression/CardMoneyController.h"

#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneReferences.h"
#include "engine/time/Time.h"
#include "game/progression/CardManager.h"
#include "game/progression/CardPackOpening.h"
#include "game/progression/CloudSave.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/StoredCounter.h"

using eng::PlayerPrefs;

void CardMoneyController::awake() {
    // Button names count from 1 and packs from 0. The pack number is captured by value, so each
    // button keeps its own.
    for (int pack = 0; pack < CardManager::cards; ++pack) {
        onButton(eng::cat("cardPack_", pack + 1),
                 TapButton{.action = [this, pack] { packTapped(pack); }, .animate = false});
    }
    // Only raises the flag; screenUpdate starts the count-up on a following update.
    onButton("DoneButton", TapButton{.sound = tapSfx, .delay = 0.5f, .action = [this] {
                                         runMoneyAnim = true;
                                         if (CardEnvelopPanel) {
                                             CardEnvelopPanel->setActive(false);
                                         }
                                     }});
    onButton("Btn-Back", TapButton{.sound = tapSfx, .delay = 1, .action = [] {
                                       eng::SceneManager::loadScene("Menu-c#");
                                   }});
    coinCountRate = 1;
    coinText = playerMoney ? playerMoney->getComponent<eng::TextMesh>() : nullptr;
}

void CardMoneyController::screenStart() {
    // The flag and the token ranges are static and outlive the scene, so values left by an earlier
    // visit must be cleared here.
    runMoneyAnim = false;
    runOnceFlag = false;
    cardContents = {};
    ppt = npt = ptt = ntt = pat = nat = 0;
    oldMoney = newMoney = 0;
    availableMoney = StoredCounter::read(prefkeys::PlayerMoney);
    setText(playerMoney, eng::cat(availableMoney));
    if (CardEnvelopPanel) {
        CardEnvelopPanel->setActive(false);
    }
    for (int pack = 0; pack < CardManager::cards; ++pack) {
        setText(cardPriceLabel[static_cast<size_t>(pack)],
                eng::cat(static_cast<int>(CardManager::getCardPackSettings(pack).x)));
        setText(cardAmountLabel[static_cast<size_t>(pack)],
                eng::cat("(x", CardManager::getCardPackAmount(pack), ")"));
    }
    playerPowerToken = PlayerPrefs::getInt(prefkeys::PlayerPowerToken);
    playerTimeToken = PlayerPrefs::getInt(prefkeys::PlayerTimeToken);
    playerAimToken = PlayerPrefs::getInt(prefkeys::PlayerAimToken);
    showTokens(playerPowerToken, playerTimeToken, playerAimToken);
}

void CardMoneyController::showTokens(int power, int time, int aim) {
    setText(powerTokenUI, eng::cat(power));
    setText(timeTokenUI, eng::cat(time));
    setText(aimTokenUI, eng::cat(aim));
}

void CardMoneyController::screenUpdate() {
    // runOnceFlag is set as soon as the routine runs, which keeps later frames from starting a
    // second count-up.
    if (runMoneyAnim && !runOnceFlag) {
        startRoutine(animateToken(ppt, npt, ptt, ntt, pat, nat));
    }
}

void CardMoneyController::packTapped(int pack) {
    const int price = static_cast<int>(CardManager::getCardPackSettings(pack).x);
    eng::GameObject* button = eng::GameObject::find(eng::cat("cardPack_", pack + 1));
    // Read before spending, because this is the balance the coin animation starts from: with 500
    // coins and a price of 200 it runs from 500 to 300.
    availableMoney = StoredCounter::read(prefkeys::PlayerMoney);
    const bool paid = StoredCounter::spend(prefkeys::PlayerMoney, price);
    if (button) {
        startRoutine(animateButton(button));
    }
    // The button animates either way, but a refused payment stops here, before any token is drawn.
    if (!paid) {
        playSfx(notEnoughCoin);
        return;
    }
    playSfx(coinsCheckout);
    oldMoney = availableMoney;
    newMoney = StoredCounter::read(prefkeys::PlayerMoney);
    availableMoney = newMoney;
    // The tokens are drawn and stored with the coins, so leaving during the show loses nothing.
    cardContents = CardManager::getCardPackTokens(pack);
    // The old balances must be read before the adds, or the count-up would have no starting point.
    oldPowerTokens = StoredCounter::read(prefkeys::PlayerPowerToken);
    oldTimeTokens = StoredCounter::read(prefkeys::PlayerTimeToken);
    oldAimTokens = StoredCounter::read(prefkeys::PlayerAimToken);
    newPowerTokens = StoredCounter::add(prefkeys::PlayerPowerToken, static_cast<int>(cardContents.x));
    newTimeTokens = StoredCounter::add(prefkeys::PlayerTimeToken, static_cast<int>(cardContents.y));
    newAimTokens = StoredCounter::add(prefkeys::PlayerAimToken, static_cast<int>(cardContents.z));
    // Called after coins and tokens are both stored, so the upload carries the finished purchase.
    CloudSave::saveProfile();
    startRoutine(openPack(pack));
}

// Only shows what packTapped has already stored; cutting it short changes no balance.
eng::Routine CardMoneyController::openPack(int pack) {
    co_await animateCoin(oldMoney, newMoney);
    co_await eng::waitSeconds(0.05f);
    if (auto* picture = cardPackImage[static_cast<size_t>(pack)]) {
        if (auto* opening = picture->getComponent<CardPackOpening>()) {
            opening->setEnabled(true);
        }
    }
    // CardPackOpening runs on its own, so this wait keeps the envelope back until the opening is
    // over.
    co_await eng::waitSeconds(CardPackOpening::duration);
    // Hands the ranges to the count-up before the envelope appears: 12 power tokens plus 5 from
    // the pack give ppt 12 and npt 17.
    ppt = oldPowerTokens;
    ptt = oldTimeTokens;
    pat = oldAimTokens;
    npt = newPowerTokens;
    ntt = newTimeTokens;
    nat = newAimTokens;
    if (CardEnvelopPanel) {
        CardEnvelopPanel->setActive(true);
    }
    setText(Envelop_PowerTokenUI, eng::cat("+", cardContents.x));
    setText(Envelop_TimeTokenUI, eng::cat("+", cardContents.y));
    setText(Envelop_AimTokenUI, eng::cat("+", cardContents.z));
}

eng::Routine CardMoneyController::animateToken(int pFrom, int pTo, int tFrom, int tTo, int aFrom, int aTo) {
    playSfx(tokensAddSfx);
    runOnceFlag = true;
    auto at = [](int from, int to, float t) {
        return static_cast<int>(eng::smoothstep(static_cast<float>(from), static_cast<float>(to), t));
    };
    // Progress grows by 0.95 per second, so the count takes about 1.05 seconds at any frame rate.
    for (float t = 0; t < 1;) {
        t += eng::Time::deltaTime() * 0.95f;
        showTokens(at(pFrom, pTo, t), at(tFrom, tTo, t), at(aFrom, aTo, t));
        co_await eng::nextFrame();
    }
    // Lowered before runOnceFlag is released; in the other order screenUpdate could start the
    // count again.
    runMoneyAnim = false;
    co_await eng::waitSeconds(1);
    runOnceFlag = false;
    eng::SceneManager::reloadActiveScene();
}
