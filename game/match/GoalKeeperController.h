#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class Camera;
class GameObject;
} // namespace eng

// On every unit of the shoot-out: the unit keeps goal when the other side kicks. The computer's
// keeper darts from side to side; the player's keeper follows the finger along the goal line.
class GoalKeeperController : public eng::Behaviour {
  public:
    static constexpr float lineX = 14;   // the goal line the keepers stand on
    static constexpr float lowestY = -7; // how far along it a keeper may go
    static constexpr float highestY = 6;
    static constexpr float spotY = -1; // where the keeper waits

    bool isGoalkeeper = false;
    float moveSpeed = 1.5f;
    bool showOnceFlag = false;
    eng::GameObject* penaltyHelperArrow = nullptr;
    bool canMove = false;
    float startDelay = 3;
    eng::Camera* cam = nullptr;
    eng::Vec3 _Pos{};

    void start() override;
    void update() override;

    // Whether a unit with this tag keeps goal in the given round (odd: side 1 kicks).
    static bool keepsGoal(const std::string& tag, int round);
    // Where the computer's keeper darts from y: always across the centre line, |r| away, r in [-7, 6].
    static float dartTarget(float fromY, float r);
    // The keeper's y for a pointer at a screen point, through `camera` at the drag's depth.
    static float keeperYForPointer(const eng::Camera& camera, eng::Vec2 screen);

  private:
    bool keeping() const;
    void humanKeeper();
    eng::Routine startUp();
    eng::Routine dart();
    eng::Routine drag();
    void setArrow(bool shown);

    bool dragging_ = false;
};
