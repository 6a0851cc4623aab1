#pragma once

#include <memory>
#include <string>

namespace eng {
class AudioClip;
class AudioSource;
class GameObject;
} // namespace eng

// What any unit does when it touches something: which hit sound it plays, and which remark it asks
// of the commentator while it is its own side's turn.
struct UnitContact {
    enum class Sound { None, Border, Ball };
    Sound sound = Sound::None;
    const char* remark = nullptr; // none
    bool ball = false;            // it touched the ball

    // `sidesTurn`: the touching unit's side may flick now; `moveSpeed`: its recorded speed.
    static UnitContact of(const std::string& otherTag, bool sidesTurn, float moveSpeed);

    // Plays the hit sound on the unit's source and passes the remark (not forced) to the commentator.
    void react(eng::AudioSource& audio, const std::shared_ptr<eng::AudioClip>& ballHit,
               const std::shared_ptr<eng::AudioClip>& borderHit, eng::GameObject* commentator) const;
};
