/*
 * Turns a drag on a human unit into a flick, and keeps the two devices of an online match in step.
 * A press clears the old drag, each drag step measures the finger's distance from the unit and
 * lays out the aiming graphics, and the release either cancels or spends the side's one flick and
 * hands the turn to the match controller. Whether a unit may be flicked is a flag shared by all
 * units, so one flick locks the rest. In online mode the shooting device streams its moving units
 * every physics step, and the waiting device applies a thinned-out selection of those messages.
 */
#include "game/pitch/playerController.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/GoalKeeperController.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/TeamsManager.h"
#include "services/rooms/RealtimeService.h"

#include <cmath>

using eng::GameObject;
using eng::PlayerPrefs;
using eng::Vec3;
using G = GlobalGameManager;

namespace {

// The line-up object of the other device mirrors the aim arrow from these events.

constexpr float kArrowShowDistance = 1.2f; // the aiming graphics appear beyond this drag
// The arrow already shows from 1.2, so a drag of 1.3 shows it but is still cancelled.
constexpr float kFlickDistance = 1.5f;     // a shorter drag is cancelled on release
// Compared with the final impulse, after the team's power bonus and the damping of strong flicks,
// not with the drag length.
constexpr float kShotStrength = 24;        // a flick stronger than this counts as a shot
// The same depth as mouseFollow's default zOffset, so the mirrored marker lies in the finger
// marker's plane.
constexpr float kUnitDepth = -0.5f;

// An object that is already assigned wins; the tag search only fills gaps.
GameObject* findIfMissing(GameObject* current, const char* tag) {
    return current ? current : GameObject::findWithTag(tag);
}

// One NaN or infinity written into a body or transform would spread through every later
// calculation with it.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The sender's units are this device's "Player2Unit" units and the other way round.
std::string localUnitName(std::string name) {
    // Neither name contains the other, so the test order does not matter, but the else does:
    // without it a name just swapped would be swapped back. "PlayerUnit-3" becomes
    // "Player2Unit-3", and a name with neither part comes back unchanged.
    static const std::string own = "PlayerUnit", other = "Player2Unit";
    if (auto at = name.find(own); at != std::string::npos) {
        name.replace(at, own.size(), other);
    } else if (auto at2 = name.find(other); at2 != std::string::npos) {
        name.replace(at2, other.size(), own);
    }
    return name;
}

// x power, z aim of the team stored under the key
eng::Vec4 teamSkills(const char* flagKey) {
    return TeamsManager::getTeamSettings(PlayerPrefs::getInt(flagKey));
}

} // namespace

void playerController::awake() {
    helperBegin = findIfMissing(helperBegin, "mouseHelperBegin");
    helperEnd = findIfMissing(helperEnd, "mouseHelperEnd");
    arrowPlane = findIfMissing(arrowPlane, "helperArrow");
    shootCircle = findIfMissing(shootCircle, "shootCircle");
    aimPivot = findIfMissing(aimPivot, "aimPivot");
    aimArrow = findIfMissing(aimArrow, "aimArrow");
    aimArrowBody = findIfMissing(aimArrowBody, "aimArrowBody");
    gameController = findIfMissing(gameController, "GameController");
    // A missing part is only logged here; mayAim then refuses every drag, so the unit stays in
    // play without being flickable.
    if (!helperBegin || !helperEnd || !arrowPlane || !shootCircle || !aimPivot || !aimArrow ||
        !aimArrowBody) {
        eng::Log::error("playerController on " + gameObject().name() +
                        ": the finger markers or aiming graphics are missing; the unit cannot be flicked");
    }
    findUnitParts();

    currentDistance = 0;
    pwr = 0.1f;
    shootDirectionVector = {};
    // canShoot and the last shooter's name and tag are shared by all units, so each unit that
    // wakes resets them for everyone.
    canShoot = true;
    lastShooterName.clear();
    lastShooterTag.clear();
    shootTime = static_cast<float>(timeAllowedToShoot);
    showAimingGraphics(false);
}

void playerController::start() {
    adoptFigureAnimator();
    // Every send in this class depends on this flag, so nothing goes out before start has run.
    is_online = G::gameMode == 3;
}

// Looked up afresh on each call; callers must handle null, which means no controller object or no
// match component on it.
GlobalGameManager* playerController::match() const {
    return gameController ? gameController->getComponent<GlobalGameManager>() : nullptr;
}

// ---------------------------------------------------------------- every frame

void playerController::update() {
    updateSelectionCircle();
    // while this unit is aimed, its figure turns with the aim, not to the ball
    updateFigure(!aiming_);
}

void playerController::updateSelectionCircle() {
    const std::string& tag = gameObject().tag();
    // Because canShoot is shared, one flick puts out the circles of the whole side at once.
    bool free = !G::goalHappened && canShoot;
    bool shown = free && ((G::playersTurn && tag == "Player") || (G::opponentsTurn && tag == "Player_2"));
    // the player's keeper in a shoot-out shows it may be dragged
    if (G::isPenaltyKick && tag == "Player" && !G::goalHappened && !canShoot) {
        auto* keeper = gameObject().getComponent<GoalKeeperController>();
        shown = shown || (keeper && keeper->isGoalkeeper);
    }
    showSelectionCircle(shown);
}

// ---------------------------------------------------------------- aiming

bool playerController::mayAim() const {
    const std::string& tag = gameObject().tag();
    bool turn = (G::playersTurn && tag == "Player") || (G::opponentsTurn && tag == "Player_2");
    bool graphics =
        helperBegin && helperEnd && arrowPlane && shootCircle && aimPivot && aimArrow && aimArrowBody;
    return canShoot && turn && graphics;
}

// Runs even for a unit that may not be aimed. Its drags are then refused, the distance stays 0,
// and the release falls below kFlickDistance and is cancelled.
void playerController::onMouseDown() {
    // a press starts a new drag: a tap must not reuse the strength of the last one
    currentDistance = 0;
    safeDistance = 0;
    pwr = 0.1f;
    shootDirectionVector = {};
}

void playerController::onMouseDrag() {
    if (!mayAim()) {
        return;
    }
    Vec3 position = transform().position();
    Vec3 finger = helperBegin->transform().position();
    // The raw distance decides whether the arrow shows and the flick counts, and places the
    // mirrored marker; the capped one sets only power and graphic size. A drag of 2 within the cap
    // gives a pwr of 18.
    currentDistance = Vec3::distance(finger, position);
    safeDistance = std::min(currentDistance, G::maxDistance);
    pwr = std::abs(safeDistance) * 9;

    updateAimingGraphics();

    Vec3 towardFinger = (finger - position).normalized();
    // The end marker sits opposite the finger: with the unit at (0, 0) and the finger at (2, 0) it
    // goes to (-2, 0), the side the unit will leave towards.
    Vec3 mirrored = position - towardFinger * currentDistance;
    mirrored.z = kUnitDepth;
    helperEnd->transform().setPosition(mirrored);
    // Points towards the finger; flick turns it round with a negative factor.
    shootDirectionVector = towardFinger;
}

void playerController::updateAimingGraphics() {
    if (currentDistance < kArrowShowDistance) {
        hideAimingGraphics();
        return;
    }
    showAimingGraphics(true);
    aiming_ = true;
    Vec3 position = transform().position();
    // The two flat graphics get different depths, so they neither share a plane with each other
    // nor flicker.
    arrowPlane->transform().setPosition(position + Vec3{0, 0, 0.03f});
    shootCircle->transform().setPosition(position + Vec3{0, 0, 0.05f});

    Vec3 towardFinger = helperBegin->transform().position() - position;
    // the graphics lie in the world; the figure turns with its unit
    float worldAngle = std::atan2(towardFinger.y, towardFinger.x) * eng::kRad2Deg;
    arrowPlane->transform().setEulerAngles({0, 0, worldAngle});
    faceAlong(towardFinger);

    // The logarithm makes the arrow grow more slowly as the drag gets longer: a capped distance of
    // 2 gives log2(2) * 6.6 + 1 = 7.6, and 6 gives log2(4) * 6.6 + 1 = 14.2.
    float length = std::log2(0.5f * safeDistance + 1) * 2.2f * 3 + 1;
    arrowPlane->transform().setLocalScale({length, length, 0.001f});

    aimArrow->transform().setPosition(aimPivot->transform().position());
    aimArrow->transform().setEulerAngles({0, 0, worldAngle});
    // A stored aim of 5 gives a scale of 5 / 2.5 + 1.5 = 3.5, so a better aim draws a longer
    // arrow.
    float aim = teamSkills(prefkeys::PlayerFlag).z / 2.5f + 1.5f;
    aimArrow->transform().setLocalScale({-aim, -aim, -0.01f});

    shootCircle->transform().setLocalScale({length, length, 0.001f});

    if (is_online) {
        const auto& plane = arrowPlane->transform();
        const auto& circle = shootCircle->transform();
        const auto& arrow = aimArrow->transform();
        matchprotocol::send(matchprotocol::Event::ShowArrow,
                            RealtimeList{plane.position(), plane.eulerAngles(), plane.localScale(),
                                         circle.position(), circle.localScale(), arrow.eulerAngles(),
                                         arrow.localScale()});
    }
}

// Switches the renderers, not the objects, so the graphics can still be placed while hidden. Null
// parts are skipped because awake calls this even when some are missing.
void playerController::showAimingGraphics(bool shown) {
    for (GameObject* part : {arrowPlane, shootCircle, aimArrowBody}) {
        if (part) {
            for (auto* renderer : part->getComponents<eng::Renderer>()) {
                renderer->enabled = shown;
            }
        }
    }
}

void playerController::hideAimingGraphics() {
    showAimingGraphics(false);
    aiming_ = false;
}

// The drag is over: the other device hides its copy of the arrow too.
void playerController::endAim() {
    hideAimingGraphics();
    if (is_online) {
        matchprotocol::send(matchprotocol::Event::HideArrow, std::nullopt);
    }
}

// ---------------------------------------------------------------- release

void playerController::onMouseUp() {
    const std::string& tag = gameObject().tag();
    bool crazy = PlayerPrefs::getInt(prefkeys::IsCrazyMode) == 1;
    if ((G::playersTurn && tag == "Player_2") || (G::opponentsTurn && tag == "Player" && !crazy)) {
        endAim();
        eng::Log::info("Exit here...");
        return;
    }
    if (currentDistance < kFlickDistance) {
        endAim();
        return;
    }
    if (!canShoot) {
        return;
    }
    // Cleared before the impulse so that no other unit can be flicked in the same turn; the match
    // controller has to set it again.
    canShoot = false;
    lastShooterName = gameObject().name();
    lastShooterTag = tag;
    eng::Log::info("lastShooterName: " + lastShooterName);
    eng::Log::info("lastShooterTag: " + lastShooterTag);
    shootTime = static_cast<float>(eng::Time::time());
    endAim();
    flick();
}

void playerController::flick() {
    const std::string& tag = gameObject().tag();
    // The minus sends the unit away from the finger. A drag of 2 gives 18 * 1.6 = 28.8, and a team
    // power of 5 raises that by 5 / 25 to 34.56.
    Vec3 force = shootDirectionVector * pwr * -1.6f;
    const char* side = nullptr;
    const char* flagKey = nullptr;
    if (G::playersTurn && tag == "Player") {
        side = "[P1]";
        flagKey = prefkeys::PlayerFlag;
    } else if (G::opponentsTurn && tag == "Player_2") {
        side = "[P2]";
        flagKey = prefkeys::Player2Flag;
    }
    // Without a side that matches the turn, the flick keeps its plain strength and gets no team
    // bonus.
    if (side) {
        float power = teamSkills(flagKey).x;
        force *= power / 25 + 1;
        eng::Log::info(eng::cat(side, " Team Power: ", power));
        eng::Log::info(eng::cat(side, " NEW outPower: ", force.length()));
    }
    // A drag of 3 without a bonus gives 43.2, which is damped to 36.72.
    if (force.length() >= 40) {
        force *= 0.85f;
    }
    if (body_) {
        body_->addForce(force, eng::ForceMode::Impulse);
    }
    countFlick(force.length());

    GlobalGameManager* controller = match();
    if (!controller) {
        return;
    }
    // Mode 0 reports "Player" whichever side flicked, while modes 1 and 3 report the unit's own
    // tag.
    if (G::gameMode == 0) {
        controller->managePostShoot("Player");
    } else if (G::gameMode == 1 || G::gameMode == 3) {
        controller->managePostShoot(tag);
    }
    if (is_online) {
        // The sides are mirrored between the devices, so this device's player is "Player_2" to the
        // other one.
        controller->sendPostShootEvent("Player_2");
    }
}

// In mode 0 both sides' flicks go to the player's counters. The shortest accepted drag, 1.5, gives
// 21.6 without a bonus and counts as a pass; a drag of 2 gives 28.8 and counts as a shot.
void playerController::countFlick(float strength) {
    bool shot = strength > kShotStrength;
    bool sideTwo = gameObject().tag() == "Player_2";
    if (G::gameMode == 0 || ((G::gameMode == 1 || G::gameMode == 3) && !sideTwo)) {
        ++(shot ? G::playerShoots : G::playerPasses);
    } else if (G::gameMode == 1 || G::gameMode == 3) {
        ++(shot ? G::opponentShoots : G::opponentPasses);
    }
    if (is_online) {
        publishCounts();
    }
}

void playerController::publishCounts() const {
    auto* service = RealtimeService::instance();
    GlobalGameManager* controller = match();
    if (!service || !controller) {
        return;
    }
    RealtimeTable counts;
    // The key depends on the device's role, so server and client write separate room properties
    // instead of overwriting each other's.
    counts[controller->isServer ? "serverPassCount" : "clientPassCount"] = RealtimeValue(G::playerPasses);
    counts[controller->isServer ? "serverShootCount" : "clientShootCount"] = RealtimeValue(G::playerShoots);
    service->setRoomProperties(counts);
}

// ---------------------------------------------------------------- collisions

void playerController::onCollisionEnter(const eng::Collision& collision) {
    react(collision, G::playersTurn, true);
}

// ---------------------------------------------------------------- online motion

void playerController::fixedUpdate() {
    GlobalGameManager* controller = match();
    // Only the device whose turn it is to shoot streams motion, and units at rest send nothing.
    if (!is_online || !body_ || !controller || !controller->myShootTurn) {
        return;
    }
    Vec3 velocity = body_->velocity();
    if (velocity == Vec3{}) {
        return;
    }
    auto* service = RealtimeService::instance();
    if (!service) {
        return;
    }
    // applyUnitMotion reads these values by position, so their order must stay velocity, position,
    // name, ping.
    matchprotocol::send(matchprotocol::Event::UnitMotion,
                        RealtimeList{velocity, transform().position(), gameObject().name(),
                                     static_cast<std::int32_t>(service->ping())});
}

void playerController::eventReceived(std::uint8_t code, const std::optional<RealtimeList>& content, int) {
    if (code != unit_pos_code || !matchprotocol::contentMatches(matchprotocol::Event::UnitMotion, content)) {
        return;
    }
    GlobalGameManager* controller = match();
    bool myTurn = controller && controller->myShootTurn;
    // a device never overwrites its own flick with the other device's copy
    if (fixedCounter == 1 && !myTurn) {
        applyUnitMotion(*content);
    }
    if (!myTurn && ++fixedCounter > 10) {
        fixedCounter = 0;
    }
}

void playerController::applyUnitMotion(const RealtimeList& content) const {
    Vec3 velocity = content.get<Vec3>(0, {});
    Vec3 position = content.get<Vec3>(1, {});
    std::int32_t senderPing = content.get<std::int32_t>(3, 0);
    // A negative ping would place the unit behind the reported position instead of ahead of it.
    if (!finite(velocity) || !finite(position) || senderPing < 0) {
        eng::Log::warning("Unit motion with an invalid velocity, position or round-trip time ignored");
        return;
    }
    // only a human unit may be moved by the other device
    GameObject* unit = GameObject::find(localUnitName(content.get<std::string>(2, "")));
    if (!unit || (unit->tag() != "Player" && unit->tag() != "Player_2")) {
        return;
    }
    auto* service = RealtimeService::instance();
    int ownPing = service ? service->ping() : 0;
    // Moves the unit ahead along its velocity to make up for the delay. Pings of 80 and 120 give
    // (40 + 60) / 2000 = 0.05.
    float lead = static_cast<float>(ownPing / 2 + senderPing / 2) / 2000.0f;
    if (auto* body = unit->getComponent<eng::Rigidbody>()) {
        body->setVelocity(velocity);
    }
    unit->transform().setPosition(position + velocity * lead);
}
