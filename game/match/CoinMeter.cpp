#include "game/match/CoinMeter.h"

#include "engine/core/Math.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/match/SummaryProgress.h"
#include "game/pitch/FlyToMeter.h"
#include "game/progression/PrefKeys.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kCountRate = 0.4f;    // the prize's own count takes as long
constexpr float kFirstArrival = 0.5f; // the first coin is most of the way there by then
constexpr float kCoinSize = 0.6f;
constexpr eng::Vec4 kGold{1, 0.8f, 0.16f, 1};

} // namespace

void CoinMeter::start() {
    show(eng::PlayerPrefs::getInt(prefkeys::PlayerMoney));
}

void CoinMeter::receive(eng::GameObject* from, int coins) {
    const int balance = eng::PlayerPrefs::getInt(prefkeys::PlayerMoney);
    if (coins <= 0 || !from) {
        show(balance);
        return;
    }
    show(std::max(0, balance - coins));
    startRoutine(launchCoins(from, std::min(maxFlyingCoins, std::max(1, coins / 10))));
    startRoutine(countUp(std::max(0, balance - coins), balance));
}

eng::Routine CoinMeter::launchCoins(eng::GameObject* from, int count) {
    const eng::Vec3 meter = transform().position();
    for (int i = 0; i < count; ++i) {
        // just in front of both ends, so the coins pass over the panel
        eng::Vec3 start = from->transform().position();
        start.z = std::min(start.z, meter.z) - 0.05f;
        auto* coin = eng::GameObject::create("FlyingCoin");
        coin->transform().setPosition(start);
        coin->transform().setLocalScale({kCoinSize, kCoinSize, 1});
        auto* renderer = coin->addComponent<eng::MeshRenderer>();
        renderer->mesh = eng::Mesh::Disc;
        renderer->material.colour = kGold;
        coin->addComponent<FlyToMeter>()->meter = &gameObject();
        co_await eng::waitSeconds(coinInterval);
    }
}

eng::Routine CoinMeter::countUp(int before, int after) {
    co_await eng::waitSeconds(kFirstArrival);
    for (float t = 0; t < 1;) {
        t += eng::Time::deltaTime() * kCountRate;
        show(static_cast<int>(eng::smoothstep(static_cast<float>(before), static_cast<float>(after), t)));
        co_await eng::nextFrame();
    }
}

void CoinMeter::show(int balance) {
    SummaryProgress::setText(balanceText, std::to_string(balance));
}
