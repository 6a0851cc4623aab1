#pragma once

#include "engine/routine/Routine.h"

#include <string>

namespace eng {
class GameObject;
}

// The experience bar and the coin count that both after-match summaries show.
class SummaryProgress {
  public:
    struct Fill {
        float start = 0; // the bar before this match's experience
        float now = 0;   // the bar with it
    };

    // Fractions of the current level before and after `awardedXp`, from the stored win counters.
    // At the first level a bar that gains always starts empty; the start is kept within 0..1.
    static Fill fractions(int awardedXp);
    // Writes "xp/next" into `xpDyn`, logs the fractions and sets the bar at the start fraction.
    static Fill showExperience(eng::GameObject* xpDyn, eng::GameObject* xpBar, int awardedXp);
    // "(+350)" or "(-100)".
    static std::string awardedText(int awardedXp);
    // The bar grows from start to now over 2 s.
    static eng::Routine growBar(eng::GameObject* xpBar, Fill fill);
    // "+" and the whole part of a count from 0 to `coins`, over 2.5 s.
    static eng::Routine countCoins(eng::GameObject* label, int coins);

    static void setText(eng::GameObject* object, const std::string& text);
    static void setBarScale(eng::GameObject* xpBar, float x);
};
