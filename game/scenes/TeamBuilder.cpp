/*
 * Sets up the pieces of a match: for each place in a side it builds a unit for the left human
 * team, one for the right human team and one for the computer, and gives each the control
 * component that suits it. Afterwards it makes the PlayerAI and OpponentAI objects and fills them
 * with the flags, uniforms, faces, hair and special models to choose from. The right human unit
 * and the computer unit of a place share position and look.
 */
#include "game/scenes/TeamBuilder.h"

#include "engine/core/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "game/pitch/CppController.h"
#include "game/pitch/FormationManager.h"
#include "game/pitch/OpponentAI.h"
#include "game/pitch/OpponentUnitController.h"
#include "game/pitch/PlayerAI.h"
#include "game/pitch/playerController.h"
#include "game/scenes/BallBuilder.h"
#include "game/scenes/CustomFigures.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/UnitBuilder.h"

#include <string>

using eng::GameObject;
using eng::Material;
using eng::Vec3;
using scenekit::rgb;

namespace scenes {
namespace {

// The teams the scene stands in before the line-up dresses them: team 0 on the left, team 1 on the right.
constexpr int kLeftTeam = 0;
constexpr int kRightTeam = 1;

// The face, hair and hair colour wrap round their lists: with five hair models, variety 6 takes
// number 1. The team number is not wrapped and must be a valid index into the uniforms.
FigureLook teamLook(int teamId, int variety) {
    FigureLook look;
    look.uniform = uniformMaterials()[static_cast<size_t>(teamId)];
    const auto& faces = faceMaterials();
    const auto& hair = hairModels();
    const auto& hairColours = hairColourMaterials();
    look.face = faces[static_cast<size_t>(variety) % faces.size()];
    look.hairModel = hair[static_cast<size_t>(variety) % hair.size()];
    look.hairColour = hairColours[static_cast<size_t>(variety) % hairColours.size()];
    return look;
}

// Registers each special model as a prefab and keeps an inactive template of it for the line-up to read.
std::vector<GameObject*> buildSpecialModels() {
    auto* shelf = scenekit::object("SpecialUnitModels", "Untagged", {0, 0, 0});
    // Templates parented to a switched-off shelf stay out of play while their components can still
    // be read.
    shelf->setActive(false);
    std::vector<GameObject*> templates;
    for (const SpecialModel& model : specialModels()) {
        // The model is captured by copy, because the registered factory may run long after this
        // loop. The same factory makes the template below, so template and prefab are built alike.
        eng::Prefabs::Factory factory = [model] {
            auto* figure = buildFigure(model.name, model.look);
            auto* marker = figure->addComponent<CppController>();
            marker->teamIndex = model.teamIndex;
            marker->unitPosition = model.unitPosition;
            return figure;
        };
        eng::Prefabs::registerPrefab(model.name, factory);
        GameObject* figure = factory();
        figure->transform().setParent(&shelf->transform(), false);
        templates.push_back(figure);
    }
    return templates;
}

// Passes on the parts that buildUnit returned. The callers count unitIndex from 1, matching the
// number in the unit's name.
void wireFlickControl(const BuiltUnit& built, int unitIndex) {
    auto* control = built.unit->addComponent<playerController>();
    control->modelObject = built.figure;
    control->uniformBody = built.uniformBody;
    control->hair = built.hair;
    control->animator = built.animator;
    control->unitIndex = unitIndex;
    control->selectionCircle = built.selectionCircle;
}

void wireComputerUnit(const BuiltUnit& built) {
    auto* control = built.unit->addComponent<OpponentUnitController>();
    control->modelObject = built.figure;
    control->uniformBody = built.uniformBody;
    control->hair = built.hair;
    control->animator = built.animator;
    control->selectionCircle = built.selectionCircle;
}

// Takes place `unit` of formation 0, counted from 0. A side of -1 flips only x, so a unit at x =
// -6 moves to x = 6 at the same height.
Vec3 formationPlace(int unit, float side) {
    const Vec3 place = FormationManager::getPositionInFormation(0, unit);
    return {side * place.x, place.y, place.z};
}

} // namespace

void buildTeams(int unitsPerSide) {
    const auto& flags = flagMaterials();
    const Material& left = flags[kLeftTeam];
    const Material& right = flags[kRightTeam];
    // Every side stands in the first formation; the line-up walks the human sides into theirs.
    for (int i = 0; i < unitsPerSide; ++i) {
        wireFlickControl(buildUnit(eng::cat("PlayerUnit-", i + 1), "Player", formationPlace(i, 1), left,
                                   teamLook(kLeftTeam, i), 0),
                         i + 1);
        // Facing 180 turns the figure towards -x, against the left team's 0. The variety is
        // shifted by 2 so the sides differ: with five hair models, unit 0 wears model 0 on the
        // left and model 2 on the right.
        wireFlickControl(buildUnit(eng::cat("Player2Unit-", i + 1), "Player_2", formationPlace(i, -1), right,
                                   teamLook(kRightTeam, i + 2), 180),
                         i + 1);
        wireComputerUnit(buildUnit(eng::cat("Opponent-Unit-", i), "Opponent", formationPlace(i, -1), right,
                                   teamLook(kRightTeam, i + 2), 180));
    }

    auto* lineUp = scenekit::object("PlayerAI", "playerAI", {0, 0, 0})->addComponent<PlayerAI>();
    lineUp->customUnitPrefabs = buildSpecialModels();
    lineUp->availableFlags = flags;
    lineUp->availableUniforms = uniformMaterials();
    lineUp->availableFaces = faceMaterials();
    lineUp->availableHairModels = hairModels();
    lineUp->availableHairColors = hairColourMaterials();

    // the computer dresses its units from the same looks, for its own team
    auto* computer = scenekit::object("OpponentAI", "opponentAI", {0, 0, 0})->addComponent<OpponentAI>();
    // The computer reuses the line-up's list; a second buildSpecialModels call would register the
    // prefabs and make the templates again.
    computer->customUnitPrefabs = lineUp->customUnitPrefabs;
    computer->availableFlags = flags;
    computer->availableUniforms = uniformMaterials();
    computer->availableFaces = faceMaterials();
    computer->availableHairModels = hairModels();
    computer->availableHairColors = hairColourMaterials();
    // The aim offsets are fractions of the reach at which a unit touches the ball, not of its width.
    computer->aimOffsetScale = (unitDiameter + ballDiameter) / 2 / unitDiameter;
}

} // namespace scenes
