// The match controller after a flick, after a goal, its league rules and the end of the match.
#include "game/match/GlobalGameManager.h"
#include "game/shell/LanguageManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneReferences.h"
#include "engine/time/Time.h"
#include "game/match/BallManager.h"
#include "game/match/BallTrail.h"
#include "game/match/PenaltyController.h"
#include "game/online/OpenMatch.h"
#include "game/pitch/FormationManager.h"
#include "game/pitch/OpponentAI.h"
#include "game/pitch/PlayerAI.h"
#include "game/pitch/playerController.h"
#include "game/progression/CloudSave.h"
#include "game/progression/LeaguesManager.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/StoredCounter.h"
#include "game/progression/XpManager.h"
#include "services/rooms/RealtimeService.h"

using eng::PlayerPrefs;

namespace {

// Only a stored 1 counts as set; any other number under the key reads as false.
bool isSet(const char* key) {
    return PlayerPrefs::getInt(key) == 1;
}

// Changes x alone, so a button keeps its height and depth. A null object is ignored, which lets
// callers pass optional scene references unchecked.
void moveToWorldX(eng::GameObject* object, float x) {
    if (object) {
        eng::Vec3 p = object->transform().position();
        object->transform().setPosition({x, p.y, p.z});
    }
}

} // namespace

// Returns at once; the rest of the turn plays out over the following frames in postShootSequence.
void GlobalGameManager::managePostShoot(const std::string& _shootBy) {
    // the first flick has shown the player how; the hint has done its job
    setActive(tutorialObject, false);
    startRoutine(postShootSequence(_shootBy));
}

// The shooter's name is taken by value because the routine outlives the call: a reference would
// dangle after the first co_await.
eng::Routine GlobalGameManager::postShootSequence(std::string shootBy) {
    shootHappened = true;
    // applySnapshot and a resume request raise turnEpoch_. Comparing it with this copy after a
    // wait tells the routine that its turn was ended from outside, so it must not start another
    // one.
    const int epoch = turnEpoch_;
    float t = 0;
    while (t < timeStepToAdvanceRound) {
        t += eng::Time::deltaTime();
        // Tested every frame rather than once after the wait, so a goal or a snapshot two seconds
        // into the 4.5 ends this routine there and then.
        if (goalHappened || epoch != turnEpoch_) {
            co_return; // the goal sequence, or the other device's snapshot, decides the next turn
        }
        co_await eng::nextFrame();
    }
    // round names the side that plays next: 1 for the local player, 2 for the other side. After a
    // flick by "Player" it becomes 2, and an unknown name leaves it as it was.
    if (shootBy == "Player") {
        round = 2;
    } else if (shootBy == "Player_2" || shootBy == "Opponent") {
        round = 1;
    }
    // Reaching this point in a penalty match means the kick brought no goal, so it is recorded
    // with result 0. round has to be set already, because the destinations depend on whose turn it
    // is, and the walk then reads those destinations.
    if (isPenaltyKick) {
        recordPenaltyKick(shootBy, 0);
        setDestinationForPenaltyMode();
        walkPenaltySides();
        // The trail goes off before the ball is moved, or the jump back to the spot would be drawn
        // as a streak.
        setBallTrail(false);
        resetBall(penaltyKickBallPosition);
    }
    co_await eng::waitSeconds(0.5f);
    // A snapshot may have started the next turn during the half second above; starting it again
    // here would hand the turn over twice.
    if (epoch == turnEpoch_) {
        roundTurnManager();
    }
}

// result is 1 for a goal and 0 for a miss. The controller is looked up on this same game object
// and runs the update as its own routine, so the caller does not wait for it.
void GlobalGameManager::recordPenaltyKick(const std::string& kickedBy, int result) {
    if (auto* shootOut = gameObject().getComponent<PenaltyController>()) {
        shootOut->startRoutine(shootOut->updateResultArray(kickedBy, result));
    } else {
        eng::Log::error("A penalty match without its PenaltyController; the kick is not counted");
    }
}

// The message is a list with a single element, the shooter's name.
void GlobalGameManager::sendPostShootEvent(const std::string& shoot_by) {
    eng::Log::info("sending post shoot event by : " + shoot_by);
    matchprotocol::send(matchprotocol::Event::PostShoot, RealtimeList{RealtimeValue(shoot_by)});
}

void GlobalGameManager::managePostGoal(const std::string& _goalBy) {
    // goalHappened stays true while the goal sequence plays, so the ball touching the goal trigger
    // again cannot count twice.
    if (goalHappened) {
        return; // a second trigger for the same goal
    }
    startRoutine(postGoalSequence(_goalBy));
}

eng::Routine GlobalGameManager::postGoalSequence(std::string goalBy) {
    // Besides blocking a second goal, this flag makes a running postShootSequence give up its turn
    // change and makes receiveSnapshot hold back a turn-end snapshot.
    goalHappened = true;
    const int epoch = turnEpoch_;
    shootHappened = false;
    // The side that conceded plays next. At 1:1 a goal by "Player" gives 2:1 and round 2.
    if (goalBy == "Player") {
        ++playerGoals;
        round = 2;
    } else if (goalBy == "Opponent") {
        ++opponentGoals;
        round = 1;
    }
    goalLog.push_back({goalBy, gameTimer});
    // With an empty list the upper bound below would be -1, so the sound is skipped. With three
    // clips the bounds are 0 and 2.
    if (!goalHappenedSfx.empty()) {
        auto pick = static_cast<size_t>(eng::Random::range(0, static_cast<int>(goalHappenedSfx.size()) - 1));
        audio_->playOneShot(goalHappenedSfx[pick], 1);
    }
    commentary("Goal", 1);

    // Holds the sequence for about 1.75 seconds: half a second in, 0.75 at rest, half a second
    // out. Without a banner prefab it continues at once.
    co_await goalBanner();
    // A snapshot that arrived during the banner has already set the score and started a turn;
    // walking the teams or moving the ball now would disturb it.
    if (epoch != turnEpoch_) {
        co_return;
    }

    if (isPenaltyKick) {
        setDestinationForPenaltyMode();
        recordPenaltyKick(goalBy, 1);
        walkPenaltySides();
    } else {
        walkTeamsBack();
    }
    setBallTrail(false);
    resetBall(isPenaltyKick ? penaltyKickBallPosition : ballStartingPosition);

    co_await eng::waitSeconds(1);
    // Switched on again only after the ball has lain on its spot for a second.
    setBallTrail(true);
    checkForWinRules();

    co_await eng::waitSeconds(2);
    if (epoch != turnEpoch_) {
        co_return;
    }
    // True only online, on the device that does not hold the turn. It neither ends the match nor
    // starts the next turn by its own count.
    if (awaitsHolder()) {
        // The device that had the turn says whether the goal stands and whether the match is over.
        goalHappened = false;
        awaitingSnapshot_ = true;
        if (pendingSnapshot_) {
            applySnapshot(*pendingSnapshot_);
        }
        co_return;
    }
    // The comparison is strict: with goalLimit at 10, a score of 10:4 plays on and 11:4 ends the
    // match.
    if (playerGoals > goalLimit || opponentGoals > goalLimit) {
        gameIsFinished = true;
        manageGameFinishState();
    } else {
        // Cleared before the new turn starts, otherwise the next flick's postShootSequence would
        // stop in its first frame and the next goal would be ignored.
        goalHappened = false;
        roundTurnManager();
        playSfx(startWistle);
    }
}

eng::Routine GlobalGameManager::goalBanner() {
    if (!goalPlane) {
        co_return;
    }
    eng::GameObject* banner =
        eng::Prefabs::instantiate(goalPlane, {30, 0, -2}, eng::Quat::angleAxis(180, {0, 1, 0}));
    // This lambda is a coroutine that reads its captured banner after each suspension, so the
    // closure must outlive the slide. Keeping it in a named local of goalBanner, which awaits both
    // slides, ensures that.
    auto slide = [banner](float from, float to) -> eng::Routine {
        for (float t = 0; t < 1;) {
            // Time counts double, so a slide takes half a second whatever the frame rate.
            t += eng::Time::deltaTime() * 2;
            banner->transform().setPosition({eng::smoothstep(from, to, t), 0, -2});
            co_await eng::nextFrame();
        }
    };
    co_await slide(30, 0);
    co_await eng::waitSeconds(0.75f);
    co_await slide(0, -30);
    // the band is wider than the way it slides, so at its end its tail would still show on the left
    banner->setActive(false);
    // Destroying runs as a separate routine so the goal sequence need not wait for it. The banner
    // is passed as a parameter, not captured: this closure is a temporary that is gone before the
    // wait ends, while parameters are kept in the coroutine itself.
    startRoutine([](eng::GameObject* done) -> eng::Routine {
        co_await eng::waitSeconds(1.5f);
        eng::GameObject::destroy(done);
    }(banner));
}

void GlobalGameManager::resetBall(eng::Vec3 position) {
    if (!ball) {
        return;
    }
    // Without clearing both speeds the ball would roll on from the spot it is put on.
    if (auto* body = ball->getComponent<eng::Rigidbody>()) {
        body->setVelocity({});
        body->setAngularVelocity(0);
    }
    ball->transform().setPosition(position);
}

void GlobalGameManager::checkForWinRules() {
    // League rules apply to a mode 0 league match alone; penalties, tournaments and the other
    // modes are decided by score.
    if (isPenaltyKick || isSet(prefkeys::IsTournament) || gameMode != 0 || !isSet(prefkeys::IsLeague)) {
        return;
    }
    eng::Log::info("Checking single-player rule conditions...");
    eng::Log::info(eng::cat("LeagueRuleID: ", LeagueRuleID));
    leagueRule(LeagueRuleID);
}

void GlobalGameManager::leagueRule(int rule) {
    bool met = false;
    switch (rule) {
    case 1:
    case 2:
    case 3:
        // The rule's number is also its goal target, and the first side to reach it ends the
        // match. Under rule 2, 2:1 is met, while 1:2 finishes the match without the rule being
        // passed. Testing for equality works because goals come one at a time and the rules are
        // run after each.
        if (playerGoals == rule) {
            met = true;
        } else if (opponentGoals == rule) {
            gameIsFinished = true;
            manageGameFinishState();
        }
        break;
    // The clock condition keeps this from being met by an early goal: 1:0 counts only once the
    // time has run out.
    case 4: met = opponentGoals == 0 && playerGoals >= 1 && gameTimer <= 0; break;
    case 6:
        met = playerController::lastShooterTag == "Player" && BallManager::ballShootPosition.x <= -0.5f;
        break;
    case 7:
        met = playerController::lastShooterTag == "Player" && BallManager::lastHittedUnitTag == "Opponent";
        break;
    // Needs a lead of two at the end of time: 3:1 meets it, 2:1 does not.
    case 8: met = playerGoals >= opponentGoals + 2 && gameTimer <= 0; break;
    default: break; // 0 is a normal match; 5 compares a unit name no unit has
    }
    if (met) {
        globalRulePassResult = true;
        gameIsFinished = true;
        manageGameFinishState();
    }
}

// Called from the goal sequence, the league rules and an arriving final snapshot, so several
// causes can end the same match. The latch below matters because payResult adds coins, wins and
// XP, and a second run would pay them again.
void GlobalGameManager::manageGameFinishState() {
    if (finishHandled_) {
        return;
    }
    finishHandled_ = true;
    if (isOnline) {
        OpenMatch::forget(); // nothing is left to return to
    }
    // nothing of the match's hints shows through the result or the lost-connection panel, nor a
    // goal banner still sliding (the goal sequence removes it later as usual)
    setActive(tutorialObject, false);
    setActive(ruleTextHelperUI, false);
    // The loop ends only if find passes over inactive objects: each banner hidden here has to drop
    // out of the search.
    while (auto* banner = eng::GameObject::find("GoalPlane")) {
        banner->setActive(false);
    }
    // A match lost to a broken connection stops here, so no result is shown, paid or saved.
    if (isOnline && _connectionLost && !_weDisconnected) {
        setActive(disconnectedPlane, true);
        return;
    }
    // The turn holder has the final word on the score. The receiving device takes it over in
    // applySnapshot and then comes through this method too, but without the turn, so it sends
    // nothing back.
    if (sync_ && myShootTurn && !opponentDisconnected) {
        sendSnapshot(matchprotocol::MatchSnapshot::Kind::MatchEnd, sideOfTurn(true));
    }
    playSfx(finishWistle);
    eng::Log::info("GAME IS FINISHED.");
    setActive(gameStatusPlane, true);

    // Two players on one device: the picture names player 1 or player 2 as winner, and the method
    // returns before any prize is paid.
    if (gameMode == 1) {
        if (playerGoals > opponentGoals) {
            eng::Log::info("Player 1 is the winner!!");
            showStatus(2);
        } else if (playerGoals == opponentGoals) {
            eng::Log::info("(Two-Player) We have a Draw!");
            showStatus(4);
        } else {
            eng::Log::info("Player 2 is the winner!!");
            showStatus(3);
        }
        CloudSave::saveProfile();
        return;
    }
    if (isOnline) {
        setActive(summaryBtn, true);
        setActive(teamUpgradeButtonUI, false);
        setActive(restartBtn, false);
        setActive(menuBtn, false);
        setActive(rematchBtn, !opponentDisconnected);
        setActive(newOnlineMatchBtn, true);
    }
    // Paying comes before saving so that the saved profile includes this match's coins and wins.
    payResult();
    CloudSave::saveProfile();
}

void GlobalGameManager::payResult() {
    const bool tournament = isSet(prefkeys::IsTournament);
    // Online, an opponent who has left loses whatever the score: at 0:2 with opponentDisconnected
    // set, this branch still runs, since it is tested before the loss.
    if (playerGoals > goalLimit || playerGoals > opponentGoals || (isOnline && opponentDisconnected)) {
        eng::Log::info("Player 1 is the winner!!");
        matchResult = 1;
        showStatus(0);
        // With the starting values in the header this is 15 offline and 15 + 30 = 45 online; a
        // league prize is added further down.
        long long earned = normalWinPrize + (isOnline ? onlineWinPrize : 0);
        awardedXp += XpManager::normalWinXp;
        sceneToLoadByMenuButton = "LeagueSelection";
        if (isSet(prefkeys::IsLeague)) {
            int prize = static_cast<int>(
                LeaguesManager::getLeaguesSettings(
                    prefkeys::storedIndex(prefkeys::LeagueRuleID, LeaguesManager::totalLeagues))
                    .x);
            eng::Log::info(eng::cat("LeagueRuleBeatPrize: ", prize));
            earned += prize;
        }
        // A full purse stays full: adding to a balance near the top of the range must not wrap it.
        StoredCounter::add(prefkeys::PlayerNormalWins, 1);
        StoredCounter::add(prefkeys::PlayerMoney, earned);
        if (tournament) {
            if (!isPenaltyKick) {
                setActive(restartBtn, false);
                setActive(menuBtn, false);
            }
            setActive(restartBtn, false);
            PlayerPrefs::setInt(prefkeys::TorunamentMatchResult, 1);
            StoredCounter::add(prefkeys::TorunamentLevel, 1);
            StoredCounter::add(prefkeys::PlayerTournamentWins, 1);
            awardedXp += XpManager::tournamentWinXp;
            // Paid on top of the normal prize above, so a tournament win brings two separate
            // additions.
            StoredCounter::add(prefkeys::PlayerMoney, tournamentWinPrize);
            setActive(continueTournamentBtn, true);
            if (isPenaltyKick) {
                moveToWorldX(menuBtn, 0);
            }
        }
    } else if (opponentGoals > goalLimit || opponentGoals > playerGoals) {
        matchResult = 0;
        eng::Log::info("CPU is the winner!!");
        showStatus(1);
        normalWinPrize = 0;
        sceneToLoadByMenuButton = "LeagueSelection";
        if (tournament) {
            PlayerPrefs::setInt(prefkeys::TorunamentMatchResult, 0);
            // The level moves on after a loss as after a win; the stored result tells the two
            // apart.
            StoredCounter::add(prefkeys::TorunamentLevel, 1);
            setActive(continueTournamentBtn, true);
            setActive(restartBtn, false);
            setActive(menuBtn, false);
        }
        if (isOnline) {
            StoredCounter::spend(prefkeys::PlayerMoney, onlineLoseCoin);
            awardedXp -= XpManager::onlineLoseXp;
        }
        if (isPenaltyKick && menuBtn) {
            // This x is relative to the button's parent, unlike the world x that moveToWorldX
            // sets.
            eng::Vec3 p = menuBtn->transform().localPosition();
            menuBtn->transform().setLocalPosition({-0.067f, p.y, p.z});
        }
    } else {
        // matchResult is 1 for a win, 0 for a loss and 2 for a draw.
        matchResult = 2;
        eng::Log::info("(Single Player) We have a Draw!");
        showStatus(4);
        normalWinPrize = 0;
        commentary("MatchTie", 1);
        if (tournament) {
            if (restartBtn) {
                restartBtn->setActive(false);
                if (isPenaltyKick) {
                    moveToWorldX(menuBtn, 0);
                }
            }
            // A drawn tournament match is undecided: the stored result and level stay untouched,
            // and the penalty button takes the place of the continue button.
            setActive(continueTournamentBtn, false);
            setActive(menuBtn, false);
            setActive(penaltyBtn, true);
        }
    }
    // A paid match is a safe point: the backup now holds its result.
    PlayerPrefs::backup();
}

void GlobalGameManager::setBallTrail(bool on) {
    if (auto* trail = ball ? ball->getComponent<BallTrail>() : nullptr) {
        trail->setEmitting(on);
    }
}

// Only starts the walks; they run as routines of the line-up and the computer side, and the goal
// sequence covers them with its own waits.
void GlobalGameManager::walkTeamsBack() {
    constexpr float kSpeed = 0.6f;
    if (auto* lineUp = playerAI ? playerAI->getComponent<PlayerAI>() : nullptr) {
        if (isOnline) {
            // each device moves its own team and the remote one to the formations the room knows
            std::optional<RealtimeRoom> room;
            if (auto* service = RealtimeService::instance()) {
                room = service->currentRoom();
            }
            // Without a room the table is empty and both formations fall back to 0.
            RealtimeTable properties = room ? room->properties : RealtimeTable{};
            int serverFormation = tableValue<int32_t>(properties, "serverFormation", 0);
            int clientFormation = tableValue<int32_t>(properties, "clientFormation", 0);
            int own = isServer ? serverFormation : clientFormation;
            int remote = isServer ? clientFormation : serverFormation;
            // The last argument picks the half. The server's team gets 1 and the client's -1 on
            // both devices: on the client, its own playerTeam walks with -1 and the remote team
            // with 1, so both show the same pitch.
            lineUp->startRoutine(
                lineUp->changeFormation(PlayerAI::playerTeam, own, kSpeed, isServer ? 1 : -1));
            lineUp->startRoutine(
                lineUp->changeFormation(PlayerAI::player2Team, remote, kSpeed, isServer ? -1 : 1));
        } else {
            lineUp->startRoutine(lineUp->changeFormation(
                PlayerAI::playerTeam, PlayerPrefs::getInt(prefkeys::PlayerFormation), kSpeed, 1));
            if (gameMode == 1) {
                lineUp->startRoutine(lineUp->changeFormation(
                    PlayerAI::player2Team, PlayerPrefs::getInt(prefkeys::Player2Formation), kSpeed, -1));
            }
        }
    }
    // The computer takes a new random formation after each goal, from 0 to formations - 1.
    if (gameMode == 0) {
        if (auto* computer = opponentAI ? opponentAI->getComponent<OpponentAI>() : nullptr) {
            computer->startRoutine(
                computer->changeFormation(eng::Random::range(0, FormationManager::formations - 1), kSpeed));
        }
    }
}

// Uses the destinations as they stand, so setDestinationForPenaltyMode has to run first, or the
// sides walk to the places of the previous kick.
void GlobalGameManager::walkPenaltySides() {
    if (auto* lineUp = playerAI ? playerAI->getComponent<PlayerAI>() : nullptr) {
        lineUp->startRoutine(lineUp->goToPosition(PlayerAI::playerTeam, playerDestination, 1));
    }
    if (gameMode != 1) {
        if (auto* computer = opponentAI ? opponentAI->getComponent<OpponentAI>() : nullptr) {
            computer->startRoutine(computer->goToPosition(OpponentAI::myTeam, AIDestination, 1));
        }
    }
}

void GlobalGameManager::showStatus(int picture) {
    // A missing text object or picture only skips the display; the callers go on to pay and store
    // the result.
    if (!statusTextureObject || picture < 0 || picture >= static_cast<int>(statusModes.size())) {
        return;
    }
    const auto& status = statusModes[static_cast<size_t>(picture)];
    if (auto* text = statusTextureObject->getComponentInChildren<eng::TextMesh>()) {
        std::string translated = status.langKey.empty() ? "" : LanguageManager::Translate(status.langKey);
        text->text = translated.empty() ? status.text : translated;
        text->material.colour = status.colour;
    }
}
