/*
 * Moves the goalkeeper during a penalty shoot-out. Each frame update works out from the unit's tag
 * and the shared round whether this unit keeps goal, then either starts a dart for the computer's
 * side or looks for a drag by the player. canMove holds everything back during the start delay and
 * for the length of a dart. Both movements run as routines that ask keeping() every frame, so a
 * goal, the end of the match or a change of sides stops them midway.
 */
#include "game/match/GoalKeeperController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/match/GlobalGameManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

using G = GlobalGameManager;

namespace {

bool isComputerSide(const std::string& tag) {
    return tag == "Opponent" || tag == "Player_2";
}

// The pointer that may start or steer a drag: a moving first touch, else a mouse press this frame.
std::optional<eng::Vec2> pointerToRead() {
    if (eng::Input::touchCount() > 0) {
        eng::Touch touch = eng::Input::getTouch(0);
        // A first touch that is resting falls through to the mouse test below.
        if (touch.phase == eng::TouchPhase::Moved) {
            return touch.position;
        }
    }
    if (eng::Input::getMouseButtonDown(0)) {
        eng::Vec3 mouse = eng::Input::mousePosition();
        return eng::Vec2{mouse.x, mouse.y};
    }
    return std::nullopt;
}

bool pointerHeld() {
    return eng::Input::touchCount() > 0 || eng::Input::getMouseButton(0);
}

} // namespace

// In round 1 the computer's side keeps goal, in round 2 "Player" does. A unit with any other tag
// never keeps.
bool GoalKeeperController::keepsGoal(const std::string& tag, int round) {
    return round % 2 == 1 ? isComputerSide(tag) : tag == "Player";
}

// Only the size of r counts; the side comes from fromY. From y -1 with r -4 the target is 4, and
// from y 4 with r 5 it is -5. A start at exactly 0 goes to the negative side.
float GoalKeeperController::dartTarget(float fromY, float r) {
    const float sign = fromY < 0 ? 1.0f : -1.0f;
    return sign * std::abs(r);
}

// The depth grows with the pointer's height: at screen y 370 it is 370 / 37 + 19 = 29. The result
// is clamped, so a world y of 9 becomes 6.
float GoalKeeperController::keeperYForPointer(const eng::Camera& camera, eng::Vec2 screen) {
    const eng::Vec3 world = camera.screenToWorldPoint({screen.x, screen.y, screen.y / 37 + 19});
    return std::clamp(world.y, lowestY, highestY);
}

void GoalKeeperController::start() {
    if (auto* arrow = eng::GameObject::findWithTag("PenaltyHelperArrow")) {
        penaltyHelperArrow = arrow;
    }
    if (auto* cameraObject = eng::GameObject::findWithTag("RenderCamera")) {
        cam = cameraObject->getComponent<eng::Camera>();
    }
    if (!cam) {
        cam = eng::Camera::main(); // scenes with a single camera let it serve both
    }
    showOnceFlag = false;
    startRoutine(startUp());
}

eng::Routine GoalKeeperController::startUp() {
    if (!G::isPenaltyKick) {
        setEnabled(false);
    }
    setArrow(false);
    co_await eng::waitSeconds(startDelay);
    canMove = true;
}

void GoalKeeperController::setArrow(bool shown) {
    // Callers ask on every frame, so the object is touched only when its state really changes.
    if (penaltyHelperArrow && penaltyHelperArrow->activeSelf() != shown) {
        penaltyHelperArrow->setActive(shown);
    }
}

bool GoalKeeperController::keeping() const {
    if (!isGoalkeeper || G::goalHappened || G::gameIsFinished) {
        return false;
    }
    // While the unit walks to its place for the kick its collider is off; the walk has the unit.
    auto* collider = gameObject().getComponent<eng::SphereCollider>();
    return !collider || collider->enabled;
}

void GoalKeeperController::update() {
    const std::string& tag = gameObject().tag();
    isGoalkeeper = keepsGoal(tag, G::round);
    // The arrow is found by tag and so shared between units. Only the "Player" unit hides it here;
    // a computer unit doing so would undo what the player's keeper shows.
    if (tag == "Player" && (!isGoalkeeper || G::gameIsFinished)) {
        setArrow(false);
    }
    if (!canMove || !keeping()) {
        return;
    }
    if (isComputerSide(tag)) {
        startRoutine(dart());
    } else if (tag == "Player") {
        humanKeeper();
    }
}

// Clearing canMove keeps update from starting a second dart on the next frame. At moveSpeed 1.5 a
// dart takes about 0.67 s, after which canMove returns and the next one crosses to the other side.
// It is restored after an early break too, or the unit could not keep goal again.
eng::Routine GoalKeeperController::dart() {
    canMove = false;
    const eng::Vec3 from = transform().position();
    const float toY = dartTarget(from.y, eng::Random::range(-7.0f, 6.0f));
    for (float t = 0; t < 1;) {
        t += eng::Time::deltaTime() * moveSpeed;
        if (!keeping()) {
            break; // the kick is over; the unit walks to its next place
        }
        transform().setPosition({lineX, eng::smoothstep(from.y, toY, t), from.z});
        co_await eng::nextFrame();
    }
    canMove = true;
}

void GoalKeeperController::humanKeeper() {
    // The hint stays visible until the first drag has set showOnceFlag.
    setArrow(!showOnceFlag);
    if (dragging_ || !cam) {
        return;
    }
    std::optional<eng::Vec2> pointer = pointerToRead();
    if (!pointer) {
        return;
    }
    std::optional<eng::RaycastHit> hit = eng::Physics::raycast(*cam, *pointer);
    if (!hit || !hit->collider) {
        return;
    }
    eng::GameObject& object = hit->collider->gameObject();
    eng::Log::info("objectHit: " + object.name());
    // The tag alone is not enough: the ray must hit this very unit, so touching a teammate starts
    // no drag.
    if (object.tag() == "Player" && &object == &gameObject()) {
        startRoutine(drag());
    }
}

// Letting go sends the keeper back to spotY. If keeping() ends first, the unit stays where it is
// for the walk to take over. humanKeeper has already checked cam, which is used here without a
// test.
eng::Routine GoalKeeperController::drag() {
    dragging_ = true;
    while (keeping()) {
        if (!pointerHeld()) {
            transform().setPosition({lineX, spotY, -0.5f});
            break;
        }
        const eng::Vec3 mouse = eng::Input::mousePosition();
        _Pos = mouse;
        transform().setPosition({lineX, keeperYForPointer(*cam, {mouse.x, mouse.y}), -0.5f});
        showOnceFlag = true;
        co_await eng::nextFrame();
    }
    dragging_ = false;
}
