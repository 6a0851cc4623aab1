// The match controller online: one match state for both devices at the end of every turn, and the
// pause while a player's link is broken.
#include "game/match/GlobalGameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/pitch/OpponentAI.h"
#include "game/pitch/playerController.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/LanguageManager.h"
#include "services/rooms/RealtimeService.h"

#include <cmath>

using matchprotocol::MatchSnapshot;

namespace {

// How long the device without the turn waits at the final whistle for the other's final score.
constexpr float kFinalScoreWaitSeconds = 5;

char sideMark(int side) {
    return side == 1 ? '1' : '2';
}

} // namespace

void GlobalGameManager::setUpSync(const RealtimeRoom& room) {
    const RealtimeMember* other = isServer ? room.firstNonMaster() : room.masterClient();
    const int otherVersion =
        other ? tableValue<int32_t>(other->properties, matchprotocol::player::protocolVersion, 1) : 1;
    const bool apply = !eng::PlayerPrefs::hasKey(prefkeys::OnlineSnapshots) ||
                       eng::PlayerPrefs::getInt(prefkeys::OnlineSnapshots) == 1;
    MatchSync::figures = {};
    if (otherVersion >= 2) {
        sync_.emplace(isServer, apply);
        eng::Log::info(apply ? "Online snapshots on" : "Online snapshots measured only");
    }
}

void GlobalGameManager::takeBackOwnCounts(const RealtimeTable& room) {
    const std::string role = isServer ? "server" : "client";
    playerPasses = tableValue<int32_t>(room, role + "PassCount", playerPasses);
    playerShoots = tableValue<int32_t>(room, role + "ShootCount", playerShoots);
    playerShootToGate = tableValue<int32_t>(room, role + "ShootToGate", playerShootToGate);
}

bool GlobalGameManager::awaitsHolder() const {
    return sync_ && sync_->applies() && !myShootTurn && !opponentDisconnected && !_connectionLost;
}

int GlobalGameManager::sideOfTurn(bool localTurn) const {
    return localTurn == isServer ? 1 : 2;
}

void GlobalGameManager::sendSnapshot(MatchSnapshot::Kind kind, int nextTurnSide) {
    if (!sync_) {
        return;
    }
    MatchSnapshot snapshot;
    snapshot.kind = kind;
    snapshot.nextTurnSide = nextTurnSide;
    snapshot.side1Goals = isServer ? playerGoals : opponentGoals;
    snapshot.side2Goals = isServer ? opponentGoals : playerGoals;
    for (const auto& goal : goalLog) {
        snapshot.goalSides.push_back(sideMark(goal.by == "Player" ? sync_->localSide() : sync_->otherSide()));
    }
    snapshot.clock = std::max(gameTimer, 0.0f);
    sync_->captureBodies(snapshot);
    matchprotocol::send(matchprotocol::Event::Snapshot, matchprotocol::encodeSnapshot(snapshot));
}

void GlobalGameManager::receiveSnapshot(const std::optional<RealtimeList>& content) {
    auto snapshot = matchprotocol::decodeSnapshot(content);
    if (!snapshot || !sync_) {
        eng::Log::warning("Snapshot message ignored: no snapshot of a match");
        return;
    }
    if (gameIsFinished) {
        return;
    }
    // A goal sequence walks the teams back; it finishes first, then the snapshot takes over.
    if (goalHappened && snapshot->kind == MatchSnapshot::Kind::TurnEnd && sync_->applies()) {
        pendingSnapshot_ = *snapshot;
        return;
    }
    applySnapshot(*snapshot);
}

void GlobalGameManager::applySnapshot(const MatchSnapshot& snapshot) {
    pendingSnapshot_.reset();
    const int localGoals = isServer ? snapshot.side1Goals : snapshot.side2Goals;
    const int otherGoals = isServer ? snapshot.side2Goals : snapshot.side1Goals;
    const bool scoreAgrees = localGoals == playerGoals && otherGoals == opponentGoals;
    sync_->receive(snapshot, scoreAgrees, snapshot.kind == MatchSnapshot::Kind::TurnEnd);
    if (!sync_->applies() && snapshot.kind != MatchSnapshot::Kind::Resume) {
        return;
    }
    // The device that had the turn settles the score: a goal only one device saw counts as it says.
    playerGoals = localGoals;
    opponentGoals = otherGoals;
    settleGoalLog(snapshot.goalSides);
    gameTimer = snapshot.clock;
    // Whatever this device was still playing out of the turn is over.
    ++turnEpoch_;
    goalHappened = false;
    shootHappened = false;
    awaitingSnapshot_ = false;
    if (snapshot.kind == MatchSnapshot::Kind::MatchEnd) {
        gameTimer = 0;
        gameIsFinished = true;
        manageGameFinishState();
        return;
    }
    if (snapshot.kind == MatchSnapshot::Kind::Resume) {
        resumeFromLink();
    }
    startTurnOfSide(snapshot.nextTurnSide);
}

void GlobalGameManager::settleGoalLog(const std::string& goalSides) {
    std::vector<GoalRecord> settled;
    for (size_t i = 0; i < goalSides.size(); ++i) {
        const std::string by = goalSides[i] == sideMark(sync_->localSide()) ? "Player" : "Opponent";
        settled.push_back(i < goalLog.size() && goalLog[i].by == by ? goalLog[i] : GoalRecord{by, gameTimer});
    }
    goalLog = std::move(settled);
}

void GlobalGameManager::startTurnOfSide(int side) {
    round = side == sync_->localSide() ? 1 : 2;
    startingFromSync_ = true;
    roundTurnManager();
    startingFromSync_ = false;
}

void GlobalGameManager::stepSync() {
    if (sync_ && sync_->blending()) {
        sync_->step();
        playerController::canShoot = false;
        if (!sync_->blending()) {
            playerController::canShoot = myShootTurn && !linkPaused_;
        }
    }
}

bool GlobalGameManager::holdsFinalWhistle() {
    if (!awaitsHolder()) {
        return false;
    }
    // The device with the turn has the last word on the score; it sends it as it finishes.
    finalWait_ += eng::Time::deltaTime();
    if (finalWait_ < kFinalScoreWaitSeconds) {
        gameTimer = 0; // the clock shows the whistle, not time past it
        return true;
    }
    eng::Log::warning("No final score from the other device; the match ends with this device's own");
    return false;
}

void GlobalGameManager::eventReceivedOnline(std::uint8_t code, const std::optional<RealtimeList>& content) {
    if (code == matchprotocol::code(matchprotocol::Event::Snapshot)) {
        receiveSnapshot(content);
    } else if (code == matchprotocol::code(matchprotocol::Event::ResumeRequest)) {
        if (!matchprotocol::contentMatches(matchprotocol::Event::ResumeRequest, content) || gameIsFinished) {
            return;
        }
        // This device stayed, so it says where the match stands; a turn that was under way starts
        // again for the side that had it.
        const bool localHolds = myShootTurn && !awaitingSnapshot_;
        const int next = sideOfTurn(localHolds);
        sendSnapshot(MatchSnapshot::Kind::Resume, next);
        ++turnEpoch_;
        goalHappened = shootHappened = awaitingSnapshot_ = false;
        resumeFromLink();
        if (sync_) {
            startTurnOfSide(next);
        }
    }
}

void GlobalGameManager::playerAway(const RealtimeMember&, double graceSeconds) {
    if (isOnline && !gameIsFinished) {
        eng::Log::info("other player is away");
        pauseForLink(graceSeconds);
    }
}

void GlobalGameManager::playerReturned(const RealtimeMember&) {
    eng::Log::info("other player is back");
    // Without snapshots there is no state to hand over; the match simply goes on.
    if (!sync_) {
        resumeFromLink();
    }
}

void GlobalGameManager::connectionInterrupted(double graceSeconds) {
    if (isOnline && !gameIsFinished) {
        pauseForLink(graceSeconds);
    }
}

void GlobalGameManager::connectionResumed() {
    eng::Log::info("back in the match");
    if (sync_) {
        matchprotocol::send(matchprotocol::Event::ResumeRequest, std::nullopt);
    } else {
        resumeFromLink();
    }
}

eng::Routine GlobalGameManager::returnToMatch() {
    auto* service = RealtimeService::instance();
    const auto seat = service ? service->seatTicket() : std::nullopt;
    pauseForLink(seat ? seat->graceSeconds : 0);
    resumeAsked_ = true;
    updateWaiting();
    co_await eng::waitSeconds(1.5f);
    if (sync_) {
        matchprotocol::send(matchprotocol::Event::ResumeRequest, std::nullopt);
    } else {
        resumeFromLink();
        roundTurnManager();
    }
}

void GlobalGameManager::pauseForLink(double graceSeconds) {
    linkPaused_ = true;
    isGameReady = false;
    playerController::canShoot = false;
    OpponentAI::opponentCanShoot = false;
    waitingLeft_ = static_cast<float>(graceSeconds);
    if (waitingPlane) {
        waitingPlane->setActive(true);
    }
    updateWaiting();
}

void GlobalGameManager::resumeFromLink() {
    if (!linkPaused_) {
        return;
    }
    linkPaused_ = false;
    resumeAsked_ = false;
    isGameReady = true;
    playerController::canShoot = myShootTurn;
    if (waitingPlane) {
        waitingPlane->setActive(false);
    }
}

void GlobalGameManager::updateWaiting() {
    if (!linkPaused_) {
        return;
    }
    waitingLeft_ = std::max(0.0f, waitingLeft_ - eng::Time::deltaTime());
    auto* mesh = waitingText ? waitingText->getComponent<eng::TextMesh>() : nullptr;
    if (!mesh) {
        return;
    }
    // the device that came back is not waiting for the other player, whose seconds it does not know
    mesh->text = resumeAsked_ ? LanguageManager::Translate("LANG_GAME_RETURNING")
                              : eng::cat(LanguageManager::Translate("LANG_GAME_WAITING_PLAYER"), " ",
                                         static_cast<int>(std::ceil(waitingLeft_)));
}
