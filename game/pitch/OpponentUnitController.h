#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>

namespace eng {
class Animator;
class AudioSource;
class GameObject;
class Rigidbody;
} // namespace eng

// A computer unit (tag "Opponent"): shows its selection ring on the computer's turn, slides with the
// drag of a flicked unit, runs and kicks with its figure turned to the ball, plays hit sounds and asks
// the commentator for remarks on the computer's turn. The flick itself comes from OpponentAI.
class OpponentUnitController : public eng::Behaviour {
  public:
    eng::GameObject* ball = nullptr;
    int unitIndex = 0; // 1-based line-up index, set by OpponentAI
    bool canShowSelectionCircle = true;
    eng::GameObject* selectionCircle = nullptr; // optional ring under the unit
    eng::GameObject* mvp = nullptr;             // the commentator
    float moveSpeed = 0;
    // Scene settings; "ball_hit" and "unit_hit" when left empty.
    std::shared_ptr<eng::AudioClip> unitsBallHit;
    std::shared_ptr<eng::AudioClip> unitsBorderHit;
    // The figure, a child of the unit in its own frame (+y up, +z forward); the unit works without one.
    eng::GameObject* modelObject = nullptr;
    eng::Animator* animator = nullptr; // "MoveSpeed" (float), "CanKick" (bool)
    eng::GameObject* uniformBody = nullptr;
    eng::GameObject* hair = nullptr;

    void awake() override;
    void update() override;
    void onCollisionEnter(const eng::Collision& collision) override;

  private:
    void updateSelectionCircle();
    void updateFigure();
    void faceBall();
    void startKick();
    eng::Routine kickReset();

    eng::Rigidbody* body_ = nullptr;
    eng::AudioSource* audio_ = nullptr;
    eng::RoutineId kickReset_ = 0;
};
