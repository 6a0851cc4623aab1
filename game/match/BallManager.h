#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/online/MatchProtocol.h"
#include "game/online/RealtimeBehaviour.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {
class AudioSource;
class GameObject;
class Rigidbody;
class Transform;
} // namespace eng

class GlobalGameManager;

// The match ball: keeps the rigid body on the table and inside the borders, damps it, reports
// goals and shots at goal, remembers the last unit that touched it and, online, streams its motion
// from the device whose turn it is to the other one.
class BallManager : public RealtimeBehaviour<eng::Behaviour> {
  public:
    static constexpr std::uint8_t fixBallCode = matchprotocol::code(matchprotocol::Event::BallMotion);

    // Read by the league rules after a goal.
    static inline std::string lastHittedUnitTag;
    static inline eng::Vec3 ballShootPosition{};

    bool isShootPosCooldown = false;
    int rotationSpeed = 12; // degrees per frame when a spin starts
    eng::GameObject* gameController = nullptr;
    std::shared_ptr<eng::AudioClip> ballHitPost;
    bool canCheck = true;
    float threshold = 8; // distance to a goal trigger that counts as a shot at goal
    eng::GameObject* playerGate = nullptr;
    eng::GameObject* opponentGate = nullptr;
    float distanceToPlayerGate = 0;
    float distanceToOpponentGate = 0;
    eng::GameObject* mvp = nullptr;
    float ballSpeed = 0;
    bool frFlag = false;
    int fixedCounter = 0;
    // What the spin turns: the drawn ball, so the body's own rotation stays the physics'. The ball
    // itself when the scene sets none.
    eng::Transform* model = nullptr;

    // The ball's friction at a speed, and the force that eases it back onto the table from a position;
    // the computer's rehearsed flicks follow the same rules.
    static float dragAt(float speed);
    static eng::Vec3 borderPush(eng::Vec3 position);

    void awake() override;
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;
    void onCollisionEnter(const eng::Collision& collision) override;
    void onTriggerEnter(eng::Collider& other) override;

    void eventReceived(std::uint8_t code, const std::optional<RealtimeList>& content,
                       int senderActor) override;

    // Slow balls stop quickly, fast ones run on.
    void manageBallFriction();
    void moveTheBallAwayFromBorders();
    void getShootPosition();
    void sendBallVelocity();
    void fakeRotation();
    void playSfx(const std::shared_ptr<eng::AudioClip>& clip);

  private:
    eng::Routine shootPositionCooldown();
    eng::Routine reactiveCheck();
    eng::Routine spin();
    void updateDistances();
    void checkShotAtGoal();
    void updateRoomProp();
    void reportGoal(bool intoOpponentGoal);
    void applyBallMessage(eng::Vec3 velocity, eng::Vec3 position, int senderRoundTrip);
    bool isOnline() const;
    bool isClient() const;

    GlobalGameManager* controller_ = nullptr;
    eng::Rigidbody* body_ = nullptr;
    eng::AudioSource* audio_ = nullptr;
};
