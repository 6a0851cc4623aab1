#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "services/rooms/RealtimeListener.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {
class Animator;
class AudioSource;
class GameObject;
class Rigidbody;
} // namespace eng
class GlobalGameManager;

// Flick control of a human unit (tags "Player" and "Player_2"). A drag that starts on the unit aims
// and sets the strength; letting go flicks the unit away from the finger. It also counts passes and
// shots, animates the unit's figure, plays hit sounds, asks the commentator for remarks and, online,
// streams the unit's motion to the other device and applies what that device streams.
class playerController : public eng::Behaviour, public RealtimeListener {
  public:
    static inline std::string lastShooterName;
    static inline std::string lastShooterTag;

    // The figure, a child of the unit in its own frame (+y up, +z forward). The controller owns its local
    // rotation: stood up towards the camera and turned to the ball. The unit works without one.
    eng::GameObject* modelObject = nullptr;
    eng::Animator* animator = nullptr; // "MoveSpeed" (float), "CanKick" (bool)
    eng::GameObject* uniformBody = nullptr;
    eng::GameObject* hair = nullptr;
    int unitIndex = 0;
    eng::GameObject* selectionCircle = nullptr; // optional ring under the unit, shown while it may be flicked
    eng::GameObject* helperBegin = nullptr;
    eng::GameObject* helperEnd = nullptr;
    eng::GameObject* arrowPlane = nullptr;
    eng::GameObject* shootCircle = nullptr;
    eng::GameObject* ball = nullptr;
    eng::GameObject* aimPivot = nullptr;
    eng::GameObject* aimArrow = nullptr;
    eng::GameObject* aimArrowBody = nullptr;
    eng::GameObject* gameController = nullptr;
    float currentDistance = 0;
    float safeDistance = 0;
    float moveSpeed = 0;
    float pwr = 0.1f;
    eng::Vec3 shootDirectionVector{};
    // A human unit may be flicked now; the match controller sets it at every turn change.
    static inline bool canShoot = true;
    float shootTime = 0;
    int timeAllowedToShoot = 10000;
    // Scene settings; "ball_hit" and "unit_hit" when left empty.
    std::shared_ptr<eng::AudioClip> unitsBallHit;
    std::shared_ptr<eng::AudioClip> unitsBorderHit;
    eng::GameObject* mvp = nullptr;
    bool is_online = false;
    static constexpr std::uint8_t unit_pos_code = 5;
    int fixedCounter = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onMouseDown() override;
    void onMouseDrag() override;
    void onMouseUp() override;
    void onCollisionEnter(const eng::Collision& collision) override;

    void eventReceived(std::uint8_t code, const std::optional<RealtimeList>& content,
                       int senderActor) override;

  private:
    GlobalGameManager* match() const;
    bool mayAim() const;
    void updateAimingGraphics();
    void hideAimingGraphics();
    void endAim();
    void showAimingGraphics(bool shown);
    void flick();
    void countFlick(float strength);
    void publishCounts() const;
    void updateSelectionCircle();
    void updateFigure();
    void faceAlong(eng::Vec3 awayFrom);
    float angleFromRight(eng::Vec3 v) const;
    eng::Routine kickReset();
    void startKick();
    void raiseEvent(std::uint8_t code, const std::optional<RealtimeList>& content) const;
    void applyUnitMotion(const RealtimeList& content) const;

    eng::Rigidbody* body_ = nullptr;
    eng::AudioSource* audio_ = nullptr;
    // This unit's drag shows the aiming graphics; the figure then turns with the aim, not to the ball.
    bool aiming_ = false;
};
