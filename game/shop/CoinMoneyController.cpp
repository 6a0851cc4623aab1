/*
 * Shows the coin balance and runs the count after a purchase. A tap only asks BuyCoins to buy; the
 * answer comes back through the static pm, nm and runMoneyAnim, and screenUpdate watches the flag
 * to start countUp. The statics outlast a scene reload, so screenStart has to reset them before
 * the new screen's updates.
 */
#include "game/shop/CoinMoneyController.h"

#include "engine/core/Text.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/StoredCounter.h"
#include "game/shop/BuyCoins.h"

CoinMoneyController::CoinMoneyController() : TapScreen(tapstyles::CoinMoneyController) {
    buttonAnimationSpeed = 9;
}

void CoinMoneyController::awake() {
    // the purchase goes to the screen's store handler; its answer may come on any later frame
    auto buy = [this](void (BuyCoins::*pack)(), bool reload) {
        return TapButton{.action = [this, pack, reload] {
            if (BuyCoins::Instance) {
                (BuyCoins::Instance->*pack)();
            }
            playSfx(coinsCheckout);
            if (reload) {
                // Timed from the tap, not from the store's answer. A count it cuts short loses no
                // coins, as the reloaded screen reads the stored balance.
                startRoutine(reloadAfter(reloadLevelTimer));
            }
        }};
    };
    onButton("coinPack_1", buy(&BuyCoins::BuyCoins1, false));
    onButton("coinPack_2", buy(&BuyCoins::BuyCoins2, true));
    onButton("coinPack_3", buy(&BuyCoins::BuyCoins3, true));
    onButton("Btn-Back", TapButton{.sound = tapSfx, .delay = 1, .action = [] {
                                       eng::SceneManager::loadScene("Menu-c#");
                                   }});
}

void CoinMoneyController::screenStart() {
    // countUp leaves the flag set when it reloads; without this reset the new screen would count
    // and reload again without end.
    runMoneyAnim = false;
    runOnceFlag = false;
    pm = nm = 0;
    availableMoney = StoredCounter::read(prefkeys::PlayerMoney);
    showMoney(availableMoney);
}

void CoinMoneyController::showMoney(int coins) {
    if (auto* label = playerMoney ? playerMoney->getComponent<eng::TextMesh>() : nullptr) {
        label->text = eng::cat(coins);
    }
}

void CoinMoneyController::screenUpdate() {
    if (runMoneyAnim && !runOnceFlag) {
        startRoutine(countUp());
    }
}

eng::Routine CoinMoneyController::countUp() {
    runOnceFlag = true;
    for (float t = 0; t < 1;) {
        // Half the frame time per step makes the count last about two seconds; halfway through,
        // 200 to 700 shows 450.
        t += eng::Time::deltaTime() * 0.5f;
        showMoney(static_cast<int>(eng::smoothstep(static_cast<float>(pm), static_cast<float>(nm), t)));
        co_await eng::nextFrame();
    }
    co_await eng::waitSeconds(0.25f);
    eng::SceneManager::reloadActiveScene();
}

eng::Routine CoinMoneyController::reloadAfter(float seconds) {
    co_await eng::waitSeconds(seconds);
    eng::SceneManager::reloadActiveScene();
}
