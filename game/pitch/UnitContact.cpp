/*
 * Sorts a touch by the tag of the object met into a hit sound, a commentator remark and a ball
 * flag, and then acts on that result. Deciding needs no engine object; only react() reaches the
 * audio source and the commentator.
 */
#include "game/pitch/UnitContact.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/match/MasterVoicePlayer.h"

namespace {
constexpr float kGoodShotSpeed = 20;
}

UnitContact UnitContact::of(const std::string& otherTag, bool sidesTurn, float moveSpeed) {
    UnitContact contact;
    if (otherTag == "Opponent") {
        contact.sound = Sound::Border;
        contact.remark = sidesTurn ? "UnitCollision" : nullptr;
    } else if (otherTag == "Player" || otherTag == "Border") {
        contact.sound = Sound::Border;
    } else if (otherTag == "ball") {
        contact.sound = Sound::Ball;
        contact.ball = true;
        if (sidesTurn) {
            // The limit itself counts as good: 20 gives GoodShoot, 19.9 gives BadShoot.
            contact.remark = moveSpeed >= kGoodShotSpeed ? "GoodShoot" : "BadShoot";
        }
    }
    // An unlisted tag leaves the defaults, for which react() does nothing.
    return contact;
}

void UnitContact::react(eng::AudioSource& audio, const std::shared_ptr<eng::AudioClip>& ballHit,
                        const std::shared_ptr<eng::AudioClip>& borderHit,
                        eng::GameObject* commentator) const {
    if (sound != Sound::None) {
        audio.playUnlessPlaying(sound == Sound::Ball ? ballHit : borderHit);
    }
    if (remark && commentator) {
        if (auto* voice = commentator->getComponent<MasterVoicePlayer>()) {
            voice->playVoiceEvent(remark, 0);
        }
    }
}
