/*
 * Scrolls the renderer's texture until MatchMakingManager sets the static matchIsFound, then holds
 * it at an offset drawn once in awake().
 */
#include "game/online/AvatarRandomizer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void AvatarRandomizer::awake() {
    instance = this;
    // The flag is static and outlives the scene; left set from an earlier match, it would stop the
    // strip before an opponent is there.
    matchIsFound = false;
    randomOffset = static_cast<float>(eng::Random::range(1, 9));
    if (!r) {
        r = gameObject().getComponent<eng::Renderer>();
    }
    source_ = gameObject().getComponent<eng::AudioSource>();
}

void AvatarRandomizer::update() {
    if (!r) {
        return;
    }
    if (!matchIsFound) {
        offset = static_cast<float>(eng::Time::time());
        r->material.textureOffset = {0, offset};
        if (source_ && matchingSfx) {
            source_->playUnlessPlaying(matchingSfx);
        }
    } else {
        // A draw of 3 stops the strip at offset 0.3.
        r->material.textureOffset = {0, randomOffset / 10};
    }
}

void AvatarRandomizer::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}
