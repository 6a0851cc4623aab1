#include "game/pitch/OpponentAI.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/time/Time.h"
#include "game/match/GlobalGameManager.h"
#include "game/pitch/CppController.h"
#include "game/pitch/CustomUnitModels.h"
#include "game/pitch/FormationWalk.h"
#include "game/pitch/HardOpponent.h"
#include "game/pitch/OpponentUnitController.h"
#include "game/pitch/PlayerAI.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/TeamsManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

using eng::GameObject;
using eng::PlayerPrefs;
using eng::Vec3;
using G = GlobalGameManager;

namespace {

constexpr float kBehindBall = 1.5f;       // a shooter stands at least this far behind the ball
constexpr float kFirstBest = 1000;        // the running best distance starts here
constexpr float kStraightAngle = 10;      // degrees off the ball-goal line that still aim at the centre
constexpr float kLevelWithBall = 0.5f;    // sideways distance that still aims at the centre
constexpr float kStrongFlick = 40;        // a flick at least this strong is reduced ...
constexpr float kStrongReduction = 0.82f; // ... by this factor
constexpr float kPenaltyPower = 0.95f;
constexpr float kShotStrength = 24;    // a flick stronger than this counts as a shot
constexpr int kRehearsalsPerFrame = 6; // about 8 ms of the hard computer's thinking a frame

bool atPhase(float phase) {
    const eng::Engine* engine = eng::Engine::current();
    return !engine || std::abs(static_cast<float>(engine->fixedTimePending()) - phase) < 1e-4f;
}

// Physics is planar: depth differences between units, ball and goal must not bend the aim or eat power.
Vec3 flat(Vec3 v) {
    return {v.x, v.y, 0};
}

float degreesBetween(Vec3 a, Vec3 b) {
    const float lengths = a.length() * b.length();
    if (lengths <= 1e-12f) {
        return 0;
    }
    return std::acos(std::clamp(Vec3::dot(a, b) / lengths, -1.0f, 1.0f)) * eng::kRad2Deg;
}

// The farther the shooter stands to the side of the ball, the farther off the centre it aims.
float sideOffset(float sideways, float width) {
    if (sideways <= 1) {
        return width / 2.5f;
    }
    if (sideways <= 2) {
        return width * 0.5f;
    }
    if (sideways <= 3) {
        return width / 1.6f;
    }
    return width / 1.25f;
}

// A stored id outside the material lists must not index them.
template <typename T> const T* entryFor(const std::vector<T>& list, int teamId, std::string_view listName) {
    if (teamId >= 0 && static_cast<size_t>(teamId) < list.size()) {
        return &list[static_cast<size_t>(teamId)];
    }
    eng::Log::warning(eng::cat(listName, " has no entry for team ", teamId));
    return nullptr;
}

} // namespace

void OpponentAI::awake() {
    target = GameObject::findWithTag("ball");
    gameController = GameObject::findWithTag("GameController");
    PlayerBasketCenter = GameObject::findWithTag("PlayerBasketCenter");
    if (!target || !PlayerBasketCenter) {
        eng::Log::error(
            "OpponentAI: the ball or \"PlayerBasketCenter\" is missing; the computer cannot shoot");
    }
    opponentCanShoot = true;
    showSelectionCircle = true;
    canChangeFormation = true;

    opponentFlag = PlayerPrefs::getInt(prefkeys::OpponentFlag);
    opponentFormation = PlayerPrefs::getInt(prefkeys::OpponentFormation);
    level = storedCpuLevel();
    if (level == CpuLevel::Hard) {
        eng::Log::info("The hard computer plays this match");
    }
    // The looks read the key with its own default, so a missing key dresses team 1.
    const int lookTeam = prefkeys::cpuOpponentFlag();
    const eng::Material* flag = entryFor(availableFlags, lookTeam, "availableFlags");
    const eng::Material* shirt = entryFor(availableUniforms, lookTeam, "availableUniforms");

    myTeam = GameObject::findGameObjectsWithTag("Opponent");
    std::stable_sort(myTeam.begin(), myTeam.end(),
                     [](const GameObject* a, const GameObject* b) { return a->name() < b->name(); });
    for (size_t i = 0; i < myTeam.size(); ++i) {
        GameObject& unit = *myTeam[i];
        unit.setName(eng::cat("Opponent-Unit-", i));
        auto* disc = unit.getComponent<eng::Renderer>();
        if (flag && disc) {
            disc->material = *flag;
        }
        if (auto* controller = unit.getComponent<OpponentUnitController>()) {
            controller->unitIndex = static_cast<int>(i) + 1;
            UnitFigure::dress(controller->uniformBody, controller->hair, shirt, availableFaces,
                              availableHairModels, availableHairColors);
        }
    }
    setCustomPlayerPrefabs(opponentFlag, myTeam);
}

void OpponentAI::start() {
    if (G::isPenaltyKick) {
        startRoutine(goToPosition(myTeam, G::AIDestination, 1));
        return;
    }
    startRoutine(changeFormation(opponentFormation, 1));
    canChangeFormation = false;
}

void OpponentAI::onDestroy() {
    // the list outlives the scene; its units do not
    myTeam.clear();
}

void OpponentAI::update() {
    if (G::opponentsTurn && opponentCanShoot && !G::goalHappened && !G::gameIsFinished) {
        opponentCanShoot = false;
        startRoutine(shootRoutine());
    }
}

eng::Routine OpponentAI::changeFormation(int formationId, float speed) {
    return FormationWalk::changeFormation(myTeam, formationId, speed, -1,
                                          [this] { canChangeFormation = true; });
}

eng::Routine OpponentAI::goToPosition(std::vector<GameObject*> units, Vec3 point, float speed) {
    return FormationWalk::goToPosition(std::move(units), point, speed);
}

void OpponentAI::setCustomPlayerPrefabs(int teamId, const std::vector<GameObject*>& team) {
    placeCustomUnitModels<OpponentUnitController>(customUnitPrefabs, teamId, team);
}

GameObject* OpponentAI::chooseShooter(const std::vector<GameObject*>& team, Vec3 ball) {
    GameObject* first = nullptr;
    GameObject* chosen = nullptr;
    float best = kFirstBest;
    for (GameObject* unit : team) {
        const Vec3 at = unit->transform().position();
        if (at.x <= ball.x + kBehindBall) {
            continue;
        }
        first = first ? first : unit;
        const float distance = flat(ball - at).length();
        if (distance <= best) {
            best = distance;
            chosen = unit;
        }
    }
    if (chosen || first) {
        return chosen ? chosen : first;
    }
    if (team.empty()) {
        return nullptr;
    }
    return team[static_cast<size_t>(eng::Random::range(0, static_cast<int>(team.size()) - 1))];
}

Vec3 OpponentAI::aimPoint(Vec3 shooter, Vec3 ball, Vec3 goal, float width) {
    const float angle = degreesBetween(flat(goal - shooter), flat(ball - shooter));
    const float side = shooter.y - ball.y;
    eng::Log::info(eng::cat("straightAngleDifferential: ", angle));
    eng::Log::info(eng::cat("Y differential for shooter is: ", side));
    const float sideways = std::abs(side);
    if (angle <= kStraightAngle || sideways <= kLevelWithBall) {
        return ball;
    }
    const Vec3 offset{0, sideOffset(sideways, width), 0};
    return side > 0 ? ball - offset : ball + offset;
}

bool OpponentAI::turnStillOpen() const {
    return G::opponentsTurn && !G::goalHappened && !G::gameIsFinished;
}

eng::Routine OpponentAI::shootRoutine() {
    const float wait = eng::Random::range(1.0f, 2.0f);
    // The hard computer thinks during the wait, a few rehearsals a frame, so no frame stalls.
    std::unique_ptr<HardOpponent> thinker;
    if (level == CpuLevel::Hard && !G::isPenaltyKick && target) {
        thinker = std::make_unique<HardOpponent>(myTeam, PlayerAI::playerTeam, *target, matchStrength());
        for (const double end = eng::Time::time() + wait; eng::Time::time() < end;) {
            thinker->think(kRehearsalsPerFrame);
            co_await eng::nextFrame();
        }
        // The flick goes in a frame at the step phase it was rehearsed at (they cycle within 3 frames).
        for (int frame = 0; frame < 3 && !atPhase(thinker->phase()); ++frame) {
            co_await eng::nextFrame();
        }
    } else {
        co_await eng::waitSeconds(wait);
    }
    if (G::isPenaltyKick) {
        co_await eng::waitSeconds(eng::Random::range(3.0f, 5.5f));
    }
    // A goal, the end of the match or the shot clock may have closed the turn during the wait.
    if (!turnStillOpen()) {
        co_return;
    }
    showSelectionCircle = false;
    bestShooter = nullptr;
    if (!target || !PlayerBasketCenter) {
        co_return;
    }
    const Vec3 ball = target->transform().position();
    Vec3 force{};
    if (G::isPenaltyKick) {
        // In a shoot-out only the kicker stands at the spot; a unit left behind the ball would kick it
        // away from the goal.
        bestShooter = myTeam.empty() ? nullptr : myTeam.front();
        if (bestShooter) {
            force = penaltyForce(bestShooter->transform().position(), ball,
                                 bestShooter->transform().localScale().z);
        }
    } else if (level == CpuLevel::Hard) {
        bestShooter = hardFlick(thinker.get(), force);
        if (!bestShooter) {
            eng::Log::info("The hard computer finds no safe flick and lets the turn run out");
            co_return;
        }
    } else {
        bestShooter = chooseShooter(myTeam, ball);
        if (bestShooter) {
            force = matchForce(bestShooter->transform().position(), ball,
                               bestShooter->transform().localScale().z * aimOffsetScale);
        }
    }
    if (!bestShooter) {
        eng::Log::error("OpponentAI has no unit to shoot with");
        co_return;
    }

    if (auto* body = bestShooter->getComponent<eng::Rigidbody>()) {
        body->addForce(force, eng::ForceMode::Impulse);
    }
    const float strength = force.length();
    eng::Log::info(eng::cat(bestShooter->name(), " shot the ball with a power of ", strength));
    countFlick(strength);
    if (auto* controller = gameController ? gameController->getComponent<GlobalGameManager>() : nullptr) {
        controller->managePostShoot("Opponent");
    }
}

Vec3 OpponentAI::matchForce(Vec3 shooter, Vec3 ball, float width) {
    const Vec3 aim = aimPoint(shooter, ball, PlayerBasketCenter->transform().position(), width);
    directionToTarget = flat(aim - shooter);
    return directionToTarget.normalized() * matchStrength();
}

float OpponentAI::matchStrength() const {
    const float power = TeamsManager::getTeamSettings(PlayerPrefs::getInt(prefkeys::Player2Flag)).x;
    float strength = shootPower * (power / 25 + 1);
    eng::Log::info(eng::cat("NEW Opponent appliedPower: ", strength));
    if (strength >= kStrongFlick) {
        strength *= kStrongReduction;
    }
    return strength;
}

GameObject* OpponentAI::hardFlick(const HardOpponent* thinker, Vec3& force) {
    // What was thought out during the wait holds only if the table stood still meanwhile.
    const bool holds = thinker && thinker->done() && thinker->tableUnchanged() &&
                       (!thinker->choice().unit || thinker->stillSafe());
    const HardOpponent::Flick flick =
        holds ? thinker->choice()
              : HardOpponent::choose(myTeam, PlayerAI::playerTeam, *target, matchStrength());
    if (!flick.unit) {
        return nullptr;
    }
    static constexpr const char* moves[] = {"shot", "clearance", "cover"};
    eng::Log::info(eng::cat("Hard computer: ", moves[static_cast<int>(flick.move)], " by ",
                            flick.unit->name(), flick.outcome.scored ? ", rehearsed into the goal" : ""));
    directionToTarget = flick.impulse;
    force = flick.impulse;
    return flick.unit;
}

Vec3 OpponentAI::penaltyForce(Vec3 shooter, Vec3 ball, float width) {
    // the geometry is logged as for any shot; the kick itself aims at a random side of the ball
    aimPoint(shooter, ball, PlayerBasketCenter->transform().position(), width);
    const float spread = eng::Random::range(2.0f, 4.5f);
    const float sign = eng::Random::value() > 0.5f ? 1.0f : -1.0f;
    const Vec3 aim = ball - Vec3{0, sign * width / spread, 0};
    directionToTarget = flat(aim - shooter);
    return directionToTarget.normalized() * shootPower * kPenaltyPower;
}

void OpponentAI::countFlick(float strength) const {
    ++(strength > kShotStrength ? G::opponentShoots : G::opponentPasses);
}
