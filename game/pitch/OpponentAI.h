#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/pitch/CpuLevel.h"
#include "game/pitch/UnitFigure.h"

#include <vector>

namespace eng {
class GameObject;
}
class HardOpponent;

// The computer side of a match against the computer: lines its units up, and on each of its turns
// waits a moment, picks the unit nearest behind the ball, aims at the ball and flicks that unit once.
// At the hard level the choice of unit and aim is HardOpponent's; the flick is the same.
class OpponentAI : public eng::Behaviour {
  public:
    // Scene content, as for the human line-up.
    std::vector<eng::GameObject*> customUnitPrefabs; // inactive templates carrying a CppController
    std::vector<eng::Material> availableFlags;
    std::vector<eng::Material> availableUniforms;
    std::vector<eng::Material> availableFaces;
    std::vector<HairModel> availableHairModels;
    std::vector<eng::Material> availableHairColors;

    // The computer's units in line-up order; rewritten at every match start.
    static inline std::vector<eng::GameObject*> myTeam;
    eng::GameObject* target = nullptr; // the ball
    eng::Vec3 directionToTarget{};
    float shootPower = 40;
    static inline int opponentFlag = 0;
    // The computer may start its flick this turn; set by the match controller at every turn change.
    static inline bool opponentCanShoot = false;
    // The selection rings of the computer units may show.
    static inline bool showSelectionCircle = false;
    eng::GameObject* gameController = nullptr;
    eng::GameObject* PlayerBasketCenter = nullptr; // what the computer shoots at
    int opponentFormation = 0;
    bool canChangeFormation = true; // false while the opening walk runs
    eng::GameObject* bestShooter = nullptr;
    // Scene setting: the aim offsets are read as this share of the shooter's width, so that an aim
    // off the ball's centre still meets the ball at the scene's sizes of units and ball.
    float aimOffsetScale = 1;
    // Read from "CpuLevel" at set-up.
    CpuLevel level = CpuLevel::Classic;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Walks myTeam into a formation on the right-hand half; ends with canChangeFormation true. Start it
    // with startRoutine on any behaviour of the match.
    eng::Routine changeFormation(int formationId, float speed);
    // Walks only the first unit of the list to the point.
    eng::Routine goToPosition(std::vector<eng::GameObject*> units, eng::Vec3 point, float speed);
    void setCustomPlayerPrefabs(int teamId, const std::vector<eng::GameObject*>& team);

    // The unit that shoots with the ball at `ball`: the nearest one at least 1.5 behind it (the later
    // one of equal distances), else one drawn at random; none for an empty team.
    static eng::GameObject* chooseShooter(const std::vector<eng::GameObject*>& team, eng::Vec3 ball);
    // Where a shooter of size `width` aims to send the ball towards `goal`: the ball's centre when it
    // stands almost in line or almost level with it, else off the centre on the side away from it.
    static eng::Vec3 aimPoint(eng::Vec3 shooter, eng::Vec3 ball, eng::Vec3 goal, float width);

  private:
    eng::Routine shootRoutine();
    bool turnStillOpen() const;
    eng::Vec3 matchForce(eng::Vec3 shooter, eng::Vec3 ball, float width);
    float matchStrength() const;
    eng::GameObject* hardFlick(const HardOpponent* thinker, eng::Vec3& force);
    eng::Vec3 penaltyForce(eng::Vec3 shooter, eng::Vec3 ball, float width);
    void countFlick(float strength) const;
};
