#pragma once

#include "engine/core/Math.h"
#include "game/online/MatchProtocol.h"
#include "game/online/RealtimeBehaviour.h"
#include "game/pitch/UnitController.h"

#include <cstdint>
#include <string>

class GlobalGameManager;

// Flick control of a human unit (tags "Player" and "Player_2"). A drag that starts on the unit aims
// and sets the strength; letting go flicks the unit away from the finger. It also counts passes and
// shots and, online, streams the unit's motion to the other device and applies what that device
// streams. Sliding, the figure, hit sounds and remarks are every unit's (UnitController).
class playerController : public RealtimeBehaviour<UnitController> {
  public:
    static inline std::string lastShooterName;
    static inline std::string lastShooterTag;

    eng::GameObject* helperBegin = nullptr;
    eng::GameObject* helperEnd = nullptr;
    eng::GameObject* arrowPlane = nullptr;
    eng::GameObject* shootCircle = nullptr;
    eng::GameObject* aimPivot = nullptr;
    eng::GameObject* aimArrow = nullptr;
    eng::GameObject* aimArrowBody = nullptr;
    eng::GameObject* gameController = nullptr;
    float currentDistance = 0;
    float safeDistance = 0;
    float pwr = 0.1f;
    eng::Vec3 shootDirectionVector{};
    // A human unit may be flicked now; the match controller sets it at every turn change.
    static inline bool canShoot = true;
    float shootTime = 0;
    int timeAllowedToShoot = 10000;
    bool is_online = false;
    static constexpr std::uint8_t unit_pos_code = matchprotocol::code(matchprotocol::Event::UnitMotion);
    int fixedCounter = 0;

    void awake() override;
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
    void applyUnitMotion(const RealtimeList& content) const;

    // This unit's drag shows the aiming graphics; the figure then turns with the aim, not to the ball.
    bool aiming_ = false;
};
