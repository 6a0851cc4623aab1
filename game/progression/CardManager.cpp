/*
 * Serves prices and contents from one fixed table indexed by pack id. The contents are drawn
 * afresh at each call, so a caller that shows and stores them must keep the one result.
 */
#include "game/progression/CardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"

#include <array>

namespace {

struct Pack {
    int price, tokens;
};

constexpr std::array<Pack, CardManager::cards> kPacks{{{50, 15}, {150, 50}, {500, 500}}};

bool known(int id) {
    return id >= 0 && id < CardManager::cards;
}

} // namespace

eng::Vec2 CardManager::getCardPackSettings(int id) {
    const Pack& pack = kPacks[known(id) ? static_cast<size_t>(id) : 0];
    return {static_cast<float>(pack.price), static_cast<float>(pack.tokens)};
}

eng::Vec3 CardManager::getCardPackTokens(int id) {
    // (5, 5, 5) adds up to 15, the same total as pack 0, whose settings an unknown id gets.
    if (!known(id)) {
        return {5, 5, 5};
    }
    return generateRandomToken(kPacks[static_cast<size_t>(id)].tokens);
}

eng::Vec3 CardManager::generateRandomToken(int totalAmount) {
    const float v = eng::Random::value();
    const int most = totalAmount / 3;
    const int power = eng::Random::range(1, most);
    const int time = eng::Random::range(1, most);
    const int aim = eng::Random::range(1, most);
    eng::Vec3 split{static_cast<float>(power), static_cast<float>(time), static_cast<float>(aim)};
    const int drawn = power + time + aim;
    // Each draw is at most a third of the total, so the sum can't overshoot; the shortfall goes to
    // one part picked by v. For 50, draws of 4, 9 and 12 leave 25, and v = 0.5 makes the split (4,
    // 34, 12).
    if (drawn < totalAmount) {
        const auto rest = static_cast<float>(totalAmount - drawn);
        (v < 0.33f ? split.x : v < 0.66f ? split.y : split.z) += rest;
    }
    eng::Log::info(eng::cat("generateRandomToken: ", split.x, ", ", split.y, ", ", split.z));
    return split;
}

int CardManager::getCardPackAmount(int) {
    return 1;
}
