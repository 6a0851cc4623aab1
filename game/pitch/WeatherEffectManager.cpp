/*
 * Picks one weather effect per match start, works out where it stands and how it is turned, and
 * creates it only when a second random draw allows.
 */
#include "game/pitch/WeatherEffectManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/scene/GameObject.h"

eng::Vec3 WeatherEffectManager::positionOf(int id) {
    switch (id) {
    case 0: return {0, 5, -16};
    case 1: return {0, 0, -35};
    case 2: return {0, 2, -35};
    case 3: return {0, 4, -10};
    default: return {0, 0, 0};
    }
}

eng::Vec3 WeatherEffectManager::rotationOf(int id) {
    // Ids 1 to 3 are tipped 90 degrees about x; id 0 and unknown ids stay unturned.
    return id >= 1 && id <= 3 ? eng::Vec3{90, 0, 0} : eng::Vec3{0, 0, 0};
}

void WeatherEffectManager::start() {
    if (availableEffects.empty()) {
        return;
    }
    // Drawn before the chance below, so the three effect fields are filled even in a match without
    // weather.
    effectId = eng::Random::range(0, static_cast<int>(availableEffects.size()) - 1);
    effectPosition = positionOf(effectId);
    effectRotation = eng::Quat::euler(rotationOf(effectId));
    // one match in four has weather
    if (eng::Random::value() > 0.75f) {
        auto* effect = eng::Prefabs::instantiate(availableEffects[static_cast<size_t>(effectId)],
                                                 effectPosition, effectRotation);
        if (effect) {
            effect->setName("WeatherEffect");
            eng::Log::info(eng::cat("Weather effect ", effectId, " in this match"));
        }
    }
}
