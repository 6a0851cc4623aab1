#pragma once

#include "engine/core/Math.h"

// The fixed catalogue of teams: base skills, ownership from the start, shop price and category.
// Skill levels bought on the upgrade screen come from the preference store.
class TeamsManager {
  public:
    static constexpr int teams = 46;

    // x power, y time, z aim (base plus bought levels), w 1 for a team owned from the start.
    // An id outside the catalogue has base (0, 0, 0, 0); its stored levels are still added.
    static eng::Vec4 getTeamSettings(int teamId);
    // Cost of raising a skill from its current level; 0 once nothing more is sold.
    static int getTeamSkillUpgradePrice(int currentSkillLevel);
    static int getTeamSkillUpgradeToken(int currentSkillLevel);
    static int getTeamPrice(int teamId);
    static int getTeamCategoryId(int teamId);
};
