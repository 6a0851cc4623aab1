#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Prefabs.h"
#include "game/match/MatchSync.h"
#include "game/online/MatchProtocol.h"
#include "game/online/RealtimeBehaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioSource;
class GameObject;
} // namespace eng

// The match controller: turns the mode left in the preference store into a running match, runs
// the match clock and both shot clocks, and hands the turn from side to side. Its static fields
// are the match state every other object of the match reads; they outlive the scene.
class GlobalGameManager : public RealtimeBehaviour<eng::Behaviour> {
  public:
    // --- static match state ---
    static inline int isLeague = 0;
    static inline int LeagueRuleID = 0;
    static inline bool globalRulePassResult = false;
    static inline std::string sceneToLoadByMenuButton;
    static inline std::string player1Name = "Player_1";
    static inline std::string player2Name = "Player_2";
    static inline std::string cpuName = "CPU";
    static inline int normalWinPrize = 15;
    static inline int tournamentWinPrize = 25;
    static inline int cupWinPrize = 100;
    static inline int onlineWinPrize = 30;
    static inline int onlineLoseCoin = 50;
    static inline eng::Vec3 penaltyKickStartPosition{0, -1, -0.5f};
    static inline eng::Vec3 penaltyKickGKPosition{14, -1, -0.5f};
    static inline eng::Vec3 penaltyKickBallPosition{5, -1, -0.5f};
    static inline eng::Vec3 playerDestination{};
    static inline eng::Vec3 AIDestination{};
    static inline int gameMode = 0;
    static inline bool isPenaltyKick = false;
    static inline int matchResult = 0;
    static inline int round = 1;
    static inline float baseShootTime = 5;
    static inline float maxDistance = 3;
    static inline bool playersTurn = false;
    static inline bool opponentsTurn = false;
    static inline float timeStepToAdvanceRound = 4.5f;
    static inline bool goalHappened = false;
    static inline bool shootHappened = false;
    static inline bool gameIsFinished = false;
    static inline int goalLimit = 10;
    static inline float gameTimer = 0;
    static inline int playerGoals = 0;
    static inline int opponentGoals = 0;
    // Every goal of the match in order, as this device saw it: who scored ("Player" or
    // "Opponent") and the match clock then. Kept for the state dump.
    struct GoalRecord {
        std::string by;
        float gameTimer = 0;
    };
    static inline std::vector<GoalRecord> goalLog;
    static inline int awardedXp = 0;
    static inline int playerPasses = 0;
    static inline int playerShoots = 0;
    static inline int playerShootToGate = 0;
    static inline int opponentPasses = 0;
    static inline int opponentShoots = 0;
    static inline int opponentShootToGate = 0;

    // --- instance state ---
    bool isServer = false;
    bool isOnline = false;
    bool myShootTurn = false;
    bool isGameReady = true;
    static constexpr std::uint8_t postShoot_evCode = matchprotocol::code(matchprotocol::Event::PostShoot);
    static constexpr std::uint8_t turnChange_evCode = matchprotocol::code(matchprotocol::Event::TurnChange);
    bool opponentDisconnected = false;
    bool _connectionLost = false;
    bool _weDisconnected = false;
    float p1ShootTime = 0;
    float p2ShootTime = 0;
    float p1ShootInitTime = 0;
    float p2ShootInitTime = 0;
    float p1TimeBarInitScale = 1;
    float p2TimeBarInitScale = 1;
    float p1TimeBarCurrentScale = 1;
    float p2TimeBarCurrentScale = 1;
    std::string remainingTime;
    int seconds = 0;
    int minutes = 0;
    eng::Vec3 ballStartingPosition{0, -0.81f, -0.7f};
    bool canPlayCrowdChants = true;
    std::vector<eng::GameObject*> player2Team;
    std::vector<eng::GameObject*> cpuTeam;

    // Scene references (set by the scene builder).
    eng::GameObject* p1TimeBar = nullptr;
    eng::GameObject* p2TimeBar = nullptr;
    eng::GameObject* ruleTextHelperUI = nullptr; // optional
    eng::GameObject* p1FormationButton = nullptr;
    eng::GameObject* p2FormationButton = nullptr;
    eng::GameObject* timeText = nullptr;
    eng::GameObject* playerGoalsText = nullptr;
    eng::GameObject* opponentGoalsText = nullptr;
    eng::GameObject* playerOneName = nullptr;
    eng::GameObject* playerTwoName = nullptr;
    eng::GameObject* tutorialObject = nullptr;
    eng::Prefabs::Factory goalPlane; // the goal banner, copied for each goal
    eng::GameObject* gameStatusPlane = nullptr;
    eng::GameObject* disconnectedPlane = nullptr;
    // Shown while a player's link is broken, with the seconds left to come back.
    eng::GameObject* waitingPlane = nullptr;
    eng::GameObject* waitingText = nullptr;
    eng::GameObject* continueTournamentBtn = nullptr;
    eng::GameObject* summaryBtn = nullptr; // optional
    eng::GameObject* statusTextureObject = nullptr;
    // The five result pictures: 0 local side won, 1 lost, 2 player 1 won, 3 player 2 won, 4 draw.
    struct StatusPicture {
        std::string text; // shown when the current language has no text for langKey
        eng::Vec4 colour;
        std::string langKey{};
    };
    std::vector<StatusPicture> statusModes;
    eng::GameObject* restartBtn = nullptr;
    eng::GameObject* rematchBtn = nullptr;
    eng::GameObject* newOnlineMatchBtn = nullptr;
    eng::GameObject* menuBtn = nullptr;
    eng::GameObject* penaltyBtn = nullptr;
    eng::GameObject* teamUpgradeButtonUI = nullptr;

    // Found at set-up.
    eng::GameObject* playerAI = nullptr;
    eng::GameObject* opponentAI = nullptr;
    eng::GameObject* ball = nullptr;
    eng::GameObject* masterVoicePlayer = nullptr;
    eng::GameObject* advertObject = nullptr;
    eng::GameObject* pauseBtn = nullptr;

    // Sounds (scene content).
    std::shared_ptr<eng::AudioClip> startWistle;
    std::shared_ptr<eng::AudioClip> finishWistle;
    std::vector<std::shared_ptr<eng::AudioClip>> goalHappenedSfx;
    std::vector<std::shared_ptr<eng::AudioClip>> crowdChants;

    void awake() override;
    void start() override;
    void update() override;

    void manageGameModes();
    void manageGameStatus();
    void updateTimeBars();
    void drainTimeBar(bool isPlayer1);
    void fillTimeBar(int _ID);
    void setNewRound(int _ID);
    void roundTurnManager();
    void setRoundChanged();
    void storeGameTimer();
    void playCrowdChants();
    void playSfx(const std::shared_ptr<eng::AudioClip>& clip);
    // Where each side walks for the next penalty: the side whose turn it is kicks, the other keeps goal.
    void setDestinationForPenaltyMode();

    // After a flick: hold the turn while the flick plays out, then hand it to the other side.
    void managePostShoot(const std::string& _shootBy);
    // Online: tell the other device that a flick was made (event 6).
    void sendPostShootEvent(const std::string& shoot_by);
    // After a goal: count it, show the banner, walk both teams back, kick off again.
    void managePostGoal(const std::string& _goalBy);
    // League rules; run after every goal and when the time runs out.
    void checkForWinRules();
    // The end of the match; runs at most once per match.
    void manageGameFinishState();

    // Realtime callbacks.
    void eventReceived(std::uint8_t code, const std::optional<RealtimeList>& content,
                       int senderActor) override;
    void roomPropertiesUpdated(const RealtimeTable& changed) override;
    // The room's formation keys into the line-up: the own role's key is this device's team.
    void storeFormations(const RealtimeTable& changed) const;
    // The room's table as this device last saw it: the summary's counts once the room is gone.
    const RealtimeTable& lastRoomProperties() const { return lastRoomProperties_; }
    void playerLeftRoom(const RealtimeMember& member) override;
    void disconnected(RealtimeDisconnectCause cause) override;
    // A player's link broke: the match stands still until it is back or its seat is given up.
    void playerAway(const RealtimeMember& member, double graceSeconds) override;
    void playerReturned(const RealtimeMember& member) override;
    void connectionInterrupted(double graceSeconds) override;
    void connectionResumed() override;

    // The clock as shown: "{minutes:00} : {seconds:00}".
    static std::string formatClock(int minutes, int seconds);

  private:
    void receivePostShoot(const std::optional<RealtimeList>& content);
    void receiveTurnChange(const std::optional<RealtimeList>& content);
    eng::Routine postShootSequence(std::string shootBy);
    eng::Routine postGoalSequence(std::string goalBy);
    eng::Routine goalBanner();
    void resetBall(eng::Vec3 position);
    void setBallTrail(bool on);
    void walkTeamsBack();
    void walkPenaltySides();
    void recordPenaltyKick(const std::string& kickedBy, int result);
    void showStatus(int picture);
    void payResult();
    void leagueRule(int rule);
    eng::Routine startSequence();
    eng::Routine crowdChantRoutine();
    void setUpOnline();
    void setTimeBarScale(eng::GameObject* bar, float x);
    void commentary(const std::string& event, int forcePlay);

    // --- online agreement (GlobalGameManagerOnline.cpp) ---
    void setUpSync(const RealtimeRoom& room);
    // A restarted game's counters start at 0; the room still holds what this side had published,
    // which its next flick would otherwise overwrite with less.
    void takeBackOwnCounts(const RealtimeTable& room);
    // The device without the turn leaves the turn's end to the one that had it.
    bool awaitsHolder() const;
    int sideOfTurn(bool localTurn) const;
    void sendSnapshot(matchprotocol::MatchSnapshot::Kind kind, int nextTurnSide);
    void receiveSnapshot(const std::optional<RealtimeList>& content);
    void applySnapshot(const matchprotocol::MatchSnapshot& snapshot);
    void settleGoalLog(const std::string& goalSides);
    void startTurnOfSide(int side);
    void stepSync();
    // At the final whistle: true while the device without the turn waits for the final score.
    bool holdsFinalWhistle();
    void eventReceivedOnline(std::uint8_t code, const std::optional<RealtimeList>& content);
    void pauseForLink(double graceSeconds);
    void resumeFromLink();
    void updateWaiting();
    // After a restart: wait for the teams to walk in, then ask the staying device for the match.
    eng::Routine returnToMatch();

    eng::AudioSource* audio_ = nullptr;
    bool finishHandled_ = false;
    std::optional<MatchSync> sync_; // online, when the other device speaks snapshots
    RealtimeTable lastRoomProperties_;
    bool awaitingSnapshot_ = false;
    std::optional<matchprotocol::MatchSnapshot> pendingSnapshot_; // arrived during a goal sequence
    bool startingFromSync_ = false;
    bool linkPaused_ = false;
    bool resumeAsked_ = false; // this device came back after a restart and waits for the match
    float waitingLeft_ = 0;
    float finalWait_ = 0;
    int turnEpoch_ = 0; // a snapshot ends whatever this device was still playing out of the turn
    int turnsStarted_ = 0;
    bool returning_ = false;
};
