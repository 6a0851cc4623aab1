#include "game/match/BallManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/MasterVoicePlayer.h"
#include "game/scenes/PitchLayout.h"
#include "services/rooms/RealtimeService.h"

#include <algorithm>
#include <cmath>
#include <limits>

using G = GlobalGameManager;

namespace {

constexpr float kSlowSpeed = 0.5f;
constexpr float kSlowDrag = 2;
constexpr float kRunningDrag = 0.6f;
constexpr float kBorderForce = 1;
constexpr float kShootPositionCooldown = 3;
constexpr float kShotAtGoalRearm = 5;
// Spin progress gained per second, so a full spin lasts about 3 seconds (1 / 0.33).
constexpr float kSpinSlowdown = 0.33f;

// A peer's round-trip time beyond this is not believed; it only stretches the lead.
constexpr int kLongestRoundTrip = 1000;
// Where a streamed ball may be put: the table, the nets and a margin for the rebound off the boards.
constexpr float kStreamReachX = pitch::goalLineX + 3;
constexpr float kStreamReachY = 1.5f;

std::string text(eng::Vec3 v) {
    return eng::cat("(", v.x, ", ", v.y, ", ", v.z, ")");
}

bool isUnitTag(const std::string& tag) {
    return tag == "Player" || tag == "Player_2" || tag == "Opponent";
}

bool finite(eng::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool onTheTable(eng::Vec3 p) {
    return std::abs(p.x) <= kStreamReachX && p.y >= pitch::touchBottom - kStreamReachY &&
           p.y <= pitch::touchTop + kStreamReachY;
}

// A missing gate counts as infinitely far away, so the shot test simply fails for it and needs no
// null check.
float distanceTo(const eng::GameObject* gate, eng::Vec3 from) {
    return gate ? eng::Vec3::distance(gate->transform().position(), from)
                : std::numeric_limits<float>::infinity();
}

} // namespace

void BallManager::awake() {
    body_ = gameObject().getComponent<eng::Rigidbody>();
    audio_ = gameObject().getComponent<eng::AudioSource>();
    if (!audio_) {
        audio_ = gameObject().addComponent<eng::AudioSource>();
    }
    if (!model) {
        model = &transform();
    }
    if (!body_) {
        eng::Log::error(eng::cat("Ball \"", gameObject().name(), "\" has no rigid body; it will not move"));
    }

    // This position and the last unit's tag are static and outlive any one ball, so each new ball
    // resets them.
    ballShootPosition = transform().position();
    lastHittedUnitTag.clear();
    isShootPosCooldown = false;
    gameController = eng::GameObject::findWithTag("GameController");
    controller_ = gameController ? gameController->getComponent<GlobalGameManager>() : nullptr;
    playerGate = eng::GameObject::findWithTag("playerGoalTrigger");
    opponentGate = eng::GameObject::findWithTag("opponentGoalTrigger");
    mvp = eng::GameObject::findWithTag("MasterVoicePlayer");
    canCheck = true;
}

bool BallManager::isOnline() const {
    return controller_ && controller_->isOnline;
}

// False offline as well as on the server, so an offline device is treated as side 1.
bool BallManager::isClient() const {
    return isOnline() && !controller_->isServer;
}

// checkShotAtGoal reads the distances that updateDistances stores, so it has to come after it to
// judge the current position.
void BallManager::update() {
    manageBallFriction();
    updateDistances();
    checkShotAtGoal();
}

void BallManager::manageBallFriction() {
    if (!body_) {
        return;
    }
    ballSpeed = body_->velocity().length();
    body_->drag = dragAt(ballSpeed);
}

// The limit itself counts as running: a speed of 0.5 gets drag 0.6, and 0.49 gets drag 2.
float BallManager::dragAt(float speed) {
    return speed < kSlowSpeed ? kSlowDrag : kRunningDrag;
}

void BallManager::updateDistances() {
    eng::Vec3 centre = transform().position();
    distanceToPlayerGate = distanceTo(playerGate, centre);
    distanceToOpponentGate = distanceTo(opponentGate, centre);
}

void BallManager::checkShotAtGoal() {
    if (!canCheck || G::goalHappened) {
        return;
    }
    // Side 1 stands on the left and attacks the right goal. The turn flags are this device's own,
    // and on the client its own team is side 2, so the flags are read the other way round there.
    const bool client = isClient();
    const bool sideOneTurn = client ? G::opponentsTurn : G::playersTurn;
    const bool sideTwoTurn = client ? G::playersTurn : G::opponentsTurn;
    // On the client, for example, a ball 8 or less from the right goal during G::opponentsTurn
    // adds to G::opponentShootToGate, because side 1 is the opponent there.
    if (distanceToOpponentGate <= threshold && sideOneTurn) {
        eng::Log::info("[LEFT] Shoot to goal happened!");
        ++(client ? G::opponentShootToGate : G::playerShootToGate);
    } else if (distanceToPlayerGate <= threshold && sideTwoTurn) {
        eng::Log::info("[RIGHT] Shoot to goal happened!");
        ++(client ? G::playerShootToGate : G::opponentShootToGate);
    } else {
        return;
    }
    if (isOnline()) {
        updateRoomProp();
    }
    // Without this latch a ball staying near the goal would add a shot every frame; reactiveCheck
    // opens it again after 5 seconds.
    canCheck = false;
    startRoutine(reactiveCheck());
}

void BallManager::updateRoomProp() {
    auto* service = RealtimeService::instance();
    if (!service) {
        return;
    }
    // Each device publishes its own side's count under its own role's key.
    const char* key = controller_->isServer ? "serverShootToGate" : "clientShootToGate";
    service->setRoomProperties(RealtimeTable{{key, RealtimeValue(int32_t{G::playerShootToGate})}});
}

eng::Routine BallManager::reactiveCheck() {
    co_await eng::waitSeconds(kShotAtGoalRearm);
    canCheck = true;
}

// Runs after the update hooks, so whatever moved the ball in depth during the frame is undone
// before the border test.
void BallManager::lateUpdate() {
    eng::Vec3 p = transform().position();
    transform().setPosition({p.x, p.y, pitch::unitDepth});
    moveTheBallAwayFromBorders();
}

void BallManager::moveTheBallAwayFromBorders() {
    if (body_) {
        if (const eng::Vec3 push = borderPush(transform().position()); push != eng::Vec3{}) {
            body_->addForce(push);
        }
    }
}

// The forces add up: a ball past the right goal line and above touchTop gets (-1, -1). Between the
// goal mouth limits, which count as inside, there is no push along x, so a ball can roll on into
// the net. On the table the result is zero and the caller adds no force.
eng::Vec3 BallManager::borderPush(eng::Vec3 p) {
    const bool outsideTheMouths = p.y > pitch::goalMouthHigh || p.y < pitch::goalMouthLow;
    eng::Vec3 push{};
    if (p.y < pitch::touchBottom) {
        push.y += kBorderForce;
    }
    if (p.y > pitch::touchTop) {
        push.y -= kBorderForce;
    }
    if (p.x > pitch::goalLineX && outsideTheMouths) {
        push.x -= kBorderForce;
    }
    if (p.x < -pitch::goalLineX && outsideTheMouths) {
        push.x += kBorderForce;
    }
    return push;
}

void BallManager::onCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject) {
        return;
    }
    const std::string& tag = collision.gameObject->tag();
    if (tag == "gatePost") {
        playSfx(ballHitPost);
        if (auto* voice = mvp ? mvp->getComponent<MasterVoicePlayer>() : nullptr) {
            voice->playVoiceEvent("HitPost", 0);
        }
    } else if (isUnitTag(tag)) {
        fakeRotation();
        lastHittedUnitTag = tag;
        eng::Log::info("Ball's lastHittedUnit: " + tag);
        getShootPosition();
    }
}

// The first contact fixes the position for 3 seconds. Later touches in that time still change
// lastHittedUnitTag, so the tag and the position can come from different contacts.
void BallManager::getShootPosition() {
    if (isShootPosCooldown) {
        return;
    }
    isShootPosCooldown = true;
    startRoutine(shootPositionCooldown());
    ballShootPosition = transform().position();
    eng::Log::info("ballShootPosition: " + text(ballShootPosition));
}

eng::Routine BallManager::shootPositionCooldown() {
    co_await eng::waitSeconds(kShootPositionCooldown);
    isShootPosCooldown = false;
}

void BallManager::onTriggerEnter(eng::Collider& other) {
    const std::string& tag = other.gameObject().tag();
    if (tag == "opponentGoalTrigger") {
        reportGoal(true);
    } else if (tag == "playerGoalTrigger") {
        reportGoal(false);
    }
}

void BallManager::reportGoal(bool intoOpponentGoal) {
    if (!controller_) {
        eng::Log::error("Goal not reported: no match controller (tag \"GameController\") in the scene");
        return;
    }
    // The values index the two line tables below, so the order here and there must stay the same.
    enum Case { Offline, Server, Client };
    const Case role = !isOnline() ? Offline : (controller_->isServer ? Server : Client);
    // "Player" is the side of this device; the client's own team defends the right goal.
    const bool localSideScored = intoOpponentGoal != (role == Client);
    controller_->managePostGoal(localSideScored ? "Player" : "Opponent");

    static constexpr const char* intoOpponentGoalLines[] = {
        "opponent trigger: offline & player called",
        "opponent trigger: online & server -> player called",
        "opponent trigger: online & not server -> opponent called",
    };
    static constexpr const char* intoPlayerGoalLines[] = {
        "playerTrigger : offline & opponent called",
        "playerTrigger : online & server -> opponent called",
        "playerTrigger : online & not server -> player called",
    };
    eng::Log::info(intoOpponentGoal ? intoOpponentGoalLines[role] : intoPlayerGoalLines[role]);
}

void BallManager::fixedUpdate() {
    if (isOnline()) {
        sendBallVelocity();
    }
}

// Called every fixed step online, but only the device with the shooting turn gets through, so the
// two sides do not stream against each other. Sending stops once a goal has happened.
void BallManager::sendBallVelocity() {
    if (!controller_ || !controller_->myShootTurn || G::goalHappened || !body_) {
        return;
    }
    auto* service = RealtimeService::instance();
    // Nobody hears a lost or closed connection; sending would only fill the log.
    if (!service || !service->isConnected()) {
        return;
    }
    // eventReceived reads these values by index: velocity, position, then the sender's round trip
    // in milliseconds.
    matchprotocol::send(matchprotocol::Event::BallMotion,
                        RealtimeList{body_->velocity(), body_->position(), int32_t{service->ping()}});
}

// Applies one message in eleven while the other side has the turn. fixedCounter goes from 0 to 10
// and the motion is taken only at 1, so from a fresh counter the 2nd message is used, then the
// 13th. During this device's own turn the counter stands still. The content is dereferenced
// without another test, so contentMatches has to refuse missing content first.
void BallManager::eventReceived(std::uint8_t code, const std::optional<RealtimeList>& content, int) {
    if (code != fixBallCode || !matchprotocol::contentMatches(matchprotocol::Event::BallMotion, content)) {
        return;
    }
    const bool myTurn = controller_ && controller_->myShootTurn;
    if (!myTurn && fixedCounter == 1) {
        applyBallMessage(content->get<eng::Vec3>(0, {}), content->get<eng::Vec3>(1, {}),
                         content->get<int32_t>(2, 0));
    }
    int c = fixedCounter;
    if (!myTurn) {
        c = c + 1;
        fixedCounter = c;
    }
    if (c > 10) {
        fixedCounter = 0;
    }
}

void BallManager::applyBallMessage(eng::Vec3 velocity, eng::Vec3 position, int senderRoundTrip) {
    auto* service = RealtimeService::instance();
    if (!body_ || !service) {
        return;
    }
    const int ownRoundTrip = std::clamp(service->ping(), 0, kLongestRoundTrip);
    senderRoundTrip = std::clamp(senderRoundTrip, 0, kLongestRoundTrip);
    const float lead = static_cast<float>(ownRoundTrip / 2 + senderRoundTrip / 2) / 2000.0f;
    const eng::Vec3 corrected = position + velocity * lead;
    // The values come from another device, so they are checked before they reach the body. The
    // corrected point is tested rather than the received one, since the lead can carry a valid
    // position off the table or overflow it.
    if (!finite(velocity) || !finite(corrected) || !onTheTable(corrected)) {
        eng::Log::warning("Ball message ignored: its motion leaves the table");
        return;
    }
    body_->setVelocity(velocity);
    body_->movePosition({corrected.x, corrected.y, pitch::unitDepth});
}

// A touch during a spin does not restart it; frFlag stays set until the running spin ends.
void BallManager::fakeRotation() {
    if (frFlag) {
        return;
    }
    startRoutine(spin());
}

// The turn per frame falls in a straight line as t goes from 0 to 1: with rotationSpeed 12 it is 6
// degrees at t = 0.5, after about 1.5 seconds. A goal ends the spin early, and both ways out must
// clear frFlag or no later touch could start another.
eng::Routine BallManager::spin() {
    frFlag = true;
    float t = 0;
    do {
        if (G::goalHappened) {
            frFlag = false;
            co_return;
        }
        t += eng::Time::deltaTime() * kSpinSlowdown;
        const float degrees = static_cast<float>(rotationSpeed) - t * static_cast<float>(rotationSpeed);
        // The drawn ball is a disc facing the camera: its turn is about the table's normal.
        model->rotate({0, 0, degrees});
        co_await eng::nextFrame();
    } while (t < 1);
    frFlag = false;
}

void BallManager::playSfx(const std::shared_ptr<eng::AudioClip>& clip) {
    audio_->playUnlessPlaying(clip);
}
