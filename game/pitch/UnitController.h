#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <optional>

namespace eng {
class Animator;
class AudioSource;
class GameObject;
class Rigidbody;
struct Collision;
} // namespace eng

// What every unit does whichever side moves it: it slides with the pitch's friction, its figure runs
// and kicks and looks at the ball, and its touches play hit sounds and ask the commentator for
// remarks. playerController (flicked by a finger) and OpponentUnitController (flicked by the
// computer) build on it.
class UnitController : public eng::Behaviour {
  public:
    // The figure, a child of the unit in its own frame (+y up, +z forward). The controller owns its local
    // rotation: stood up towards the camera and turned to the ball. The unit works without one.
    eng::GameObject* modelObject = nullptr;
    eng::Animator* animator = nullptr; // "MoveSpeed" (float), "CanKick" (bool)
    eng::GameObject* uniformBody = nullptr;
    eng::GameObject* hair = nullptr;
    int unitIndex = 0;                          // 1-based line-up index, set by the line-up
    eng::GameObject* selectionCircle = nullptr; // optional ring under the unit
    eng::GameObject* ball = nullptr;
    eng::GameObject* mvp = nullptr; // the commentator
    float moveSpeed = 0;
    // Scene settings; "ball_hit" and "unit_hit" when left empty.
    std::shared_ptr<eng::AudioClip> unitsBallHit;
    std::shared_ptr<eng::AudioClip> unitsBorderHit;

  protected:
    // Finds the ball and the commentator unless the scene set them, and the unit's body, sound
    // source and hit sounds.
    void findUnitParts();
    // The figure's own animator, when its model carries one (a special model brings its own).
    void adoptFigureAnimator();
    void showSelectionCircle(bool shown);
    // Friction, the running and kicking figure, and, unless `faceBall` is false, its look at the ball.
    void updateFigure(bool faceBall);
    // The figure looks the opposite way of awayFrom: at the ball, or where an aimed flick goes.
    void faceAlong(eng::Vec3 awayFrom);
    // The kick lasts 0.9 s from the last moment it was started.
    void startKick();
    // A touch: its sound, and the commentator's remark while `sidesTurn`; a ball touch kicks when
    // `kickOnBall`.
    void react(const eng::Collision& collision, bool sidesTurn, bool kickOnBall);

    eng::Rigidbody* body_ = nullptr;
    eng::AudioSource* audio_ = nullptr;

  private:
    // The turn the figure was last given (degrees from the unit's right) and its rotation as set.
    struct Facing {
        float fromRight = 0;
        eng::Vec4 figureRotation;
    };
    static constexpr float kUnseenTurn = 0.01f; // degrees

    eng::Routine kickReset();

    eng::RoutineId kickReset_ = 0;
    std::optional<Facing> faced_;
};
