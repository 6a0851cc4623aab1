#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioSource;
}

// The match commentator: plays one recorded line per reported event, in the current language,
// with a random pause of 6 to 12 s between lines. Forced events break through the pause.
class MasterVoicePlayer : public eng::Behaviour {
  public:
    using ClipList = std::vector<std::shared_ptr<eng::AudioClip>>;

    // The commentator is free; set free again whenever a match scene starts.
    static inline bool canPlayClip = true;

    // Lines of each event, English then Spanish (scene content).
    ClipList englishMatchStart, spanishMatchStart;
    ClipList englishGoals, spanishGoals;
    ClipList englishMatchTie, spanishMatchTie;
    ClipList englishGoalkeeper, spanishGoalkeeper;
    ClipList englishGameStatus, spanishGameStatus;
    ClipList englishHitPost, spanishHitPost;
    ClipList englishGoodShoot, spanishGoodShoot;
    ClipList englishBadShot, spanishBadShot;
    ClipList englishUnitCollision, spanishUnitCollision;
    ClipList englishTimeLow, spanishTimeLow;
    ClipList englishVoices, spanishVoices;
    ClipList englishMatchEnd, spanishMatchEnd;

    void awake() override;

    void playVoiceEvent(const std::string& state, int forcePlay);
    void playVoiceClip(int clipID);

  private:
    eng::Routine coolDown();
    const ClipList* eventList(const std::string& state, bool english) const;

    eng::AudioSource* source_ = nullptr;
};
