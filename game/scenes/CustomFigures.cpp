/*
 * Builds the catalogue of special figures: each look is filled in field by field, then paired with
 * a name, a team index and a line-up place. Fields that are not set keep FigureLook's defaults.
 */
#include "game/scenes/CustomFigures.h"

#include "game/scenes/SceneKit.h"

using scenekit::rgb;

namespace scenes {

// Figures of their own for a few fantasy teams: a keeper in gloves, a golden captain, a robot striker.
std::vector<SpecialModel> specialModels() {
    const auto& hair = hairModels();
    FigureLook keeper;
    keeper.uniform = uniformMaterial({0.55f, 0.9f, 0.15f}, {0.1f, 0.1f, 0.12f}, "kit-keeper");
    keeper.face = faceMaterials()[1];
    keeper.hairModel = hair[0];
    keeper.hairColour = plainMaterial(rgb(30, 24, 20));
    keeper.gloves = rgb(250, 250, 250);

    FigureLook captain;
    captain.uniform = uniformMaterial({0.95f, 0.76f, 0.2f}, {0.95f, 0.95f, 0.92f}, "kit-captain");
    captain.face = faceMaterials()[3];
    captain.hairModel = hair[1];
    captain.hairColour = plainMaterial(rgb(200, 40, 40));

    FigureLook robot;
    robot.uniform = uniformMaterial({0.55f, 0.6f, 0.66f}, {0.3f, 0.33f, 0.38f}, "kit-robot");
    robot.face = plainMaterial(rgb(170, 178, 190));
    // Two boxes stacked on the head make an antenna: the rod, 0.12 tall and centred at y 0.17,
    // reaches 0.23, and the knob, centred at 0.24, starts at 0.205, so the two overlap and show no
    // gap.
    robot.hairModel = {{eng::Mesh::Box, {0, 0.17f, 0}, {0.03f, 0.12f, 0.03f}},
                       {eng::Mesh::Box, {0, 0.24f, 0}, {0.07f, 0.07f, 0.07f}}};
    robot.hairColour = plainMaterial(rgb(255, 70, 60));
    robot.headMesh = eng::Mesh::Box;
    robot.boots = rgb(60, 64, 72);

    return {{"SpecialUnit-Keeper", 38, 0, keeper},
            {"SpecialUnit-Captain", 38, 4, captain},
            {"SpecialUnit-Robot", 45, 4, robot}};
}

} // namespace scenes
