#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

// Experience and level, derived on demand from the win counters of the saved profile. As a scene
// component it computes them once when its scene is built, for the screen's displays.
class XpManager : public eng::Behaviour {
  public:
    void awake() override { getCurrentLevel(); }

    static constexpr int xpFixedSteps = 1000;
    static constexpr int normalWinXp = 350;
    static constexpr int tournamentWinXp = 150;
    static constexpr int cupWinXp = 700;
    // Shown as lost after an online defeat; the stored experience never goes down.
    static constexpr int onlineLoseXp = 100;

    // Results of the latest computation; until then those of a fresh profile.
    static inline int playerXP = 0;
    static inline int playerLevel = 1;
    static inline float nextStep = xpFixedSteps;
    static inline float prevStep = 0;

    // (level, XP, nextStep) from the stored win counters; also updates the fields above.
    static eng::Vec3 getCurrentLevel();
    // The level of an XP value; sets nextStep and prevStep to the bounds of that level.
    static int getXpStep(int xp);
    // Negative counters count as none; the sum saturates at the largest int.
    static int xpFromWins(int normalWins, int tournamentWins, int tournamentCups);
    // How far an XP value is through its level, from 0 up to but not including 1.
    static float getLevelProgress(int xp);
};
