#pragma once

#include "engine/core/Math.h"

#include <string>

// The fixed table of the formations a team can stand in: label, shop price, whether it is owned
// from the start, and the place of each unit. Places are written for the side on the left.
class FormationManager {
  public:
    static constexpr int formations = 5;
    static constexpr int unitsPerFormation = 5;
    static constexpr float fixedZ = -0.5f;
    static constexpr float yFixer = -0.75f;

    // The place of one unit for the left-hand side; unit 0 is the goalkeeper. An unknown
    // formation stands as formation 0; an unknown unit index gives the origin.
    static eng::Vec3 getPositionInFormation(int formationId, int unitIndex);
    // The same place for the right-hand side: x negated, y kept.
    static eng::Vec3 getMirroredPositionInFormation(int formationId, int unitIndex);
    // x = price in coins, y = 1 when owned from the start, z = w = 0; unknown ids (300, 0, 0, 0).
    static eng::Vec4 getFormationInfo(int formationId);
    // Unknown ids give the label of formation 0.
    static std::string getFormationString(int formationId);
    // Owned from the start or bought in the formation shop; unknown ids never are.
    static bool isFormationAvailable(int formationId);
};
