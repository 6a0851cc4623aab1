/*
 * Runs a match from set-up to the final whistle: awake() resets the shared state and reads mode,
 * clock and teams from the preferences, start() opens the first turn, and update() drives the
 * clock and the time bars. The parity of round says whose turn it is, and roundTurnManager() turns
 * it into the flags that the players' classes hold. Online, each device treats its own player as
 * the odd side, so several methods swap sides when isServer is false. Turn messages and room
 * properties keep both devices on one turn and one clock. A leaving player or a lost link ends the
 * match by setting gameTimer to 0.
 */
#include "game/match/GlobalGameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneReferences.h"
#include "engine/time/Time.h"
#include "game/match/MasterVoicePlayer.h"
#include "game/match/PauseManager.h"
#include "game/online/OpenMatch.h"
#include "game/pitch/FormationManager.h"
#include "game/pitch/OpponentAI.h"
#include "game/pitch/PlayerAI.h"
#include "game/pitch/playerController.h"
#include "game/progression/LeaguesManager.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/TeamsManager.h"
#include "game/shell/AdvertManager.h"
#include "game/shell/LanguageManager.h"
#include "services/rooms/RealtimeService.h"

#include <cmath>
#include <cstdio>

using eng::PlayerPrefs;

namespace {

// The team's y setting is added in seconds: with a base of 15 and a y of 3 a turn lasts 18 s.
// drainTimeBar() divides by the result, so it has to stay above 0.
float shootTimeOf(int teamId) {
    return GlobalGameManager::baseShootTime + TeamsManager::getTeamSettings(teamId).y;
}

bool isCrazyMode() {
    return PlayerPrefs::getInt(prefkeys::IsCrazyMode) == 1;
}

// A league clock that is not a sensible length (none, negative, absurd) would end the match at once
// or never; the league's own clock from the table is used instead.
float storedLeagueTime(int leagueId) {
    constexpr int kLongestClock = 3600;
    const int stored = PlayerPrefs::getInt(prefkeys::LeagueTime);
    // A stored 90 is used as it is, while 0, -5 or 3601 falls through to the league's own clock.
    if (stored > 0 && stored <= kLongestClock) {
        return static_cast<float>(stored);
    }
    const float own = LeaguesManager::getLeaguesSettings(leagueId).z;
    eng::Log::warning(eng::cat("\"LeagueTime\" holds ", stored, ", which is not in 1..", kLongestClock,
                               "; using the league's clock of ", own, " s"));
    return own;
}

} // namespace

// Both parts get at least two digits, so 1 and 5 give "01 : 05". snprintf cuts a longer text to
// the buffer instead of writing past it.
std::string GlobalGameManager::formatClock(int minutesValue, int secondsValue) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d : %02d", minutesValue, secondsValue);
    return buffer;
}

// The numbered steps depend on their order: the mode must be known before the online set-up, and
// that must be finished before the shoot times are copied and the clock is stored in the room.
void GlobalGameManager::awake() {
    audio_ = gameObject().getComponent<eng::AudioSource>();
    if (!audio_) {
        audio_ = gameObject().addComponent<eng::AudioSource>();
    }

    // 1.
    opponentDisconnected = false;
    eng::Time::setTargetFrameRate(30);
    eng::Time::setTimeScale(1);
    // 2.
    goalHappened = shootHappened = gameIsFinished = false;
    // These counts are static and outlast the scene, so without the reset a new match would begin
    // with the last one's score.
    playerGoals = opponentGoals = 0;
    goalLog.clear();
    // Round 1 is odd and belongs to the local player. It is set before the penalty positions are
    // chosen, as they depend on the parity.
    round = 1;
    seconds = minutes = 0;
    canPlayCrowdChants = true;
    matchResult = 0;
    globalRulePassResult = false;
    sceneToLoadByMenuButton = "Menu-c#";
    // 3.
    isLeague = PlayerPrefs::getInt(prefkeys::IsLeague);
    if (isLeague == 1) {
        eng::Log::info("This is a single-player league game...");
        LeagueRuleID = prefkeys::storedIndex(prefkeys::LeagueRuleID, LeaguesManager::totalLeagues);
        if (ruleTextHelperUI) {
            ruleTextHelperUI->setActive(true);
            setText(ruleTextHelperUI,
                    LanguageManager::Translate(eng::cat("LANG_LEAGUE_RULE_", LeagueRuleID)));
        }
    } else {
        setActive(ruleTextHelperUI, false);
    }
    // 4.
    if (isCrazyMode()) {
        eng::Log::info("This is a CrazyMode game!");
        if (ruleTextHelperUI) {
            ruleTextHelperUI->setActive(true);
            setText(ruleTextHelperUI, LanguageManager::Translate("LANG_CRAZYMODE_HELP"));
        }
    }
    // 5.
    normalWinPrize = 15;
    tournamentWinPrize = 25;
    cupWinPrize = 100;
    onlineWinPrize = 30;
    awardedXp = 0;
    playerPasses = playerShoots = playerShootToGate = 0;
    opponentPasses = opponentShoots = opponentShootToGate = 0;
    // 6.
    masterVoicePlayer = eng::GameObject::findWithTag("MasterVoicePlayer");
    advertObject = eng::GameObject::findWithTag("GoogleMobileAds");
    // 7.
    isPenaltyKick =
        PlayerPrefs::getInt(prefkeys::IsPenalty) == 1 || eng::SceneManager::activeSceneName() == "Penalty-c#";
    // 8.
    setDestinationForPenaltyMode();
    // 9.
    if (auto* ads = AdvertManager::of(advertObject)) {
        ads->ShowInterstitial();
    }
    // 10.
    p1ShootTime = shootTimeOf(PlayerPrefs::getInt(prefkeys::PlayerFlag));
    // These are the offline values. With a room present, setUpOnline() replaces both from the
    // teams of its members.
    p2ShootTime = shootTimeOf(PlayerPrefs::getInt(prefkeys::Player2Flag));
    eng::Log::info(eng::cat("P1 shoot time: ", p1ShootTime, " // P2 shoot time: ", p2ShootTime));
    // 11.
    setActive(gameStatusPlane, false);
    setActive(continueTournamentBtn, false);
    setActive(summaryBtn, false);
    // 12.
    switch (prefkeys::storedIndex(prefkeys::GameTime, 3)) {
    case 0: gameTimer = 60; break;
    case 1: gameTimer = 180; break;
    case 2: gameTimer = 300; break;
    default: break;
    }
    // The later choice wins: a tournament replaces the chosen length with 90 s, a league replaces
    // that with its own clock, and an online match replaces whatever was set.
    if (PlayerPrefs::getInt(prefkeys::IsTournament) == 1) {
        gameTimer = 90;
    }
    if (PlayerPrefs::getInt(prefkeys::IsLeague) == 1) {
        gameTimer = storedLeagueTime(LeagueRuleID);
    }
    // 13.
    if (!isPenaltyKick) {
        // The placed width is read before the scale becomes one, because fillTimeBar() refills the
        // running value from it.
        p1TimeBarInitScale = p1TimeBarCurrentScale = p1TimeBar->transform().localScale().x;
        p2TimeBarInitScale = p2TimeBarCurrentScale = p2TimeBar->transform().localScale().x;
        p1TimeBar->transform().setLocalScale(eng::Vec3::one());
        p2TimeBar->transform().setLocalScale(eng::Vec3::one());
    }
    // 14.
    gameMode = prefkeys::storedGameMode();
    // 15.
    playerAI = eng::GameObject::findWithTag("playerAI");
    opponentAI = eng::GameObject::findWithTag("opponentAI");
    ball = eng::GameObject::findWithTag("ball");
    ballStartingPosition = {0, -0.81f, -0.7f};
    // 16.
    manageGameModes();
    // 17.
    pauseBtn = eng::GameObject::find("PauseBtn");
    // manageGameModes() has set isOnline and isServer by now, and the online set-up picks its
    // sides by them.
    if (isOnline) {
        setUpOnline();
    }
    // 18.
    p1ShootInitTime = p1ShootTime;
    // Copied after the online set-up, so both copies hold the final shoot times that fillTimeBar()
    // goes back to.
    p2ShootInitTime = p2ShootTime;
    // 19.
    storeGameTimer();
    // 20.
    if (isOnline) {
        // On both devices the server is player 1 and has the first turn. Without a room the names
        // and the turn flag stay as they are.
        if (auto* service = RealtimeService::instance(); service && service->currentRoom()) {
            auto room = *service->currentRoom();
            const RealtimeMember* master = room.masterClient();
            const RealtimeMember* other = room.firstNonMaster();
            if (isServer) {
                myShootTurn = true;
                player1Name = service->nickname();
                if (other) {
                    player2Name = other->nickname;
                }
            } else {
                myShootTurn = false;
                player2Name = service->nickname();
                if (master) {
                    player1Name = master->nickname;
                }
            }
        }
    }
}

// Fits the match to two devices: the pause button goes, the shoot times follow both members'
// teams, and the clock is replaced. The clock must be set before the last step, which remembers it
// together with the seat ticket.
void GlobalGameManager::setUpOnline() {
    if (pauseBtn) {
        if (auto* collider = pauseBtn->getComponent<eng::Collider>()) {
            collider->enabled = false;
        }
        // its face and its label: a bare "II" would look like a button that does nothing
        const auto hide = [](eng::GameObject& part, const auto& self) -> void {
            for (auto* renderer : part.getComponents<eng::Renderer>()) {
                renderer->enabled = false;
            }
            for (auto* child : part.transform().children()) {
                // A lambda cannot name itself, so it is handed on as an argument to reach every
                // level of children.
                self(child->gameObject(), self);
            }
        };
        hide(*pauseBtn, hide);
    }
    setActive(tutorialObject, false);
    if (ruleTextHelperUI) {
        ruleTextHelperUI->transform().translate({0, 10, 0});
    }
    auto* service = RealtimeService::instance();
    if (!service || !service->currentRoom()) {
        eng::Log::error("Online match without a realtime room; the team times stay as set offline");
    } else {
        auto room = *service->currentRoom();
        // The summary reads this copy when the room no longer exists.
        lastRoomProperties_ = room.properties;
        auto flagOf = [](const RealtimeMember* member) {
            // A missing member, or one without the property, counts as team 0, so there is still a
            // team to take the shoot time from.
            return member ? tableValue<int32_t>(member->properties, "Flag", 0) : 0;
        };
        setUpSync(room);
        int localFlag = PlayerPrefs::getInt(prefkeys::PlayerFlag);
        // each device changes only its own side's formation; the other side's button would do nothing
        setActive(isServer ? p2FormationButton : p1FormationButton, false);
        // Side 1 is the server's on both devices. The server takes it from its own preferences and
        // side 2 from the other member; the client does the reverse, so both arrive at the same
        // pair of times.
        if (isServer) {
            p1ShootTime = shootTimeOf(localFlag);
            p2ShootTime = shootTimeOf(flagOf(room.firstNonMaster()));
        } else {
            p2ShootTime = shootTimeOf(localFlag);
            p1ShootTime = shootTimeOf(flagOf(room.masterClient()));
        }
    }
    // Automation may shorten an online match; players always get the full 180 s.
    gameTimer = PlayerPrefs::hasKey(prefkeys::OnlineGameTime)
                    ? static_cast<float>(PlayerPrefs::getInt(prefkeys::OnlineGameTime))
                    : 180;
    eng::Log::info(eng::cat("Game time for OnlineMode: ", gameTimer));
    // The shared flag is cleared at once so that a later match does not count as a return.
    // returning_ keeps the fact for this match, where it stops storeGameTimer() and changes the
    // course of startSequence().
    if (OpenMatch::returning()) {
        // Back after a restart: the match goes on from the staying device's state.
        OpenMatch::setReturning(false);
        returning_ = true;
        eng::Log::info("Returning to the open match");
        if (service && service->currentRoom()) {
            takeBackOwnCounts(service->currentRoom()->properties);
        }
    } else if (service && service->seatTicket()) {
        OpenMatch::remember(*service->seatTicket(), gameTimer);
    }
}

// Switches off the units the mode does not use: mode 0 is played against the computer and drops
// the second player's, modes 1 and 3 drop the computer's.
void GlobalGameManager::manageGameModes() {
    if (gameMode == 0) {
        player2Team = eng::GameObject::findGameObjectsWithTag("Player_2");
        for (auto* unit : player2Team) {
            unit->setActive(false);
        }
        if (!isPenaltyKick) {
            setActive(p2FormationButton, false);
        }
    }
    if (gameMode == 1 || gameMode == 3) {
        cpuTeam = eng::GameObject::findGameObjectsWithTag("Opponent");
        for (auto* unit : cpuTeam) {
            unit->setActive(false);
        }
        setActive(eng::GameObject::findWithTag("opponentAI"), false);
    }
    if (gameMode == 3) {
        // Holds the clock and the time bars until startSequence() sets the flag.
        isGameReady = false;
        isOnline = true;
        auto* service = RealtimeService::instance();
        // The master client begins on round 1 and the other device on round 2, so the local turn
        // of one is the waiting turn of the other from the outset.
        if (service && service->isMasterClient()) {
            isServer = true;
            round = 1;
        } else {
            round = 2;
        }
    }
}

void GlobalGameManager::start() {
    startRoutine(startSequence());
}

eng::Routine GlobalGameManager::startSequence() {
    // The clock and the time bars run from here on, so the waits below, 2.45 s in all, already
    // count as match time.
    isGameReady = true;
    // A returning device joins a match in progress and must not open a first turn of its own.
    if (returning_) {
        co_await returnToMatch();
        co_return;
    }
    roundTurnManager();
    co_await eng::waitSeconds(1.5f);
    playSfx(startWistle);
    co_await eng::waitSeconds(0.95f);
    commentary("MatchStart", 1);
}

void GlobalGameManager::commentary(const std::string& event, int forcePlay) {
    if (masterVoicePlayer) {
        if (auto* voice = masterVoicePlayer->getComponent<MasterVoicePlayer>()) {
            voice->playVoiceEvent(event, forcePlay);
        }
    }
}

void GlobalGameManager::update() {
    // The sync steps come ahead of the time bars, which stand still while a snapshot is awaited or
    // the sync is blending.
    stepSync();
    updateWaiting();
    if (!gameIsFinished) {
        manageGameStatus();
        if (!isPenaltyKick && isGameReady) {
            updateTimeBars();
        }
    }
    playCrowdChants();
    // The chance is drawn per frame: at the target of 30 frames a second, 0.005 makes about 0.15
    // comments a second, or one in roughly 7 s of the opponent's turn while a clip may play.
    if (MasterVoicePlayer::canPlayClip && eng::Random::range(0.0f, 1.0f) <= 0.005f && opponentsTurn) {
        if (isPenaltyKick) {
            commentary("GameGoalkeeper", 1);
        } else {
            commentary("GameStatus", 0);
        }
    }
}

void GlobalGameManager::manageGameStatus() {
    // A shoot-out has no clock: it ends after its last kick.
    if (isGameReady && !isPenaltyKick) {
        gameTimer -= eng::Time::deltaTime();
        // Rounding up keeps 00 : 00 off the display until the time is used up: 59.2 s left shows
        // 01 : 00, and 0.3 s shows 00 : 01.
        int c = static_cast<int>(std::ceil(gameTimer));
        seconds = c % 60;
        minutes = c / 60;
    }
    // A shoot-out shows a fixed 90 : 00. Being the first branch, it also keeps the clock test
    // below from ending the match.
    if (isPenaltyKick) {
        seconds = 0;
        minutes = 90;
    } else if (seconds == 0 && minutes == 0 && isGameReady && !holdsFinalWhistle()) {
        checkForWinRules();
        // From now on update() skips this method, so the ending runs once.
        gameIsFinished = true;
        manageGameFinishState();
    }
    remainingTime = formatClock(minutes, seconds);
    setText(timeText, remainingTime);

    // The left score is the server's on both devices, but playerGoals counts the local side, so
    // the client has to swap the two.
    bool swapScore = isOnline && !isServer;
    setText(playerGoalsText, eng::cat(swapScore ? opponentGoals : playerGoals));
    setText(opponentGoalsText, eng::cat(swapScore ? playerGoals : opponentGoals));

    if (gameMode == 0) {
        setText(playerOneName, player1Name);
        setText(playerTwoName, cpuName);
    } else if (gameMode == 1 || gameMode == 3) {
        setText(playerOneName, player1Name);
        setText(playerTwoName, player2Name);
    }
}

// The bars stand still after the end, during a goal or a shot, and while the sync is waiting or
// blending. Otherwise a bar could run out and pass the turn on in the middle of one of these.
void GlobalGameManager::updateTimeBars() {
    if (gameIsFinished || goalHappened || shootHappened || awaitingSnapshot_ ||
        (sync_ && sync_->blending())) {
        return;
    }
    bool client = isOnline && !isServer;
    // Bar 1 is the server's, while setNewRound() expects the side as this device sees it. When bar
    // 1 runs out on the client, the other player's turn is over: 2 is passed, round becomes 1 and
    // the local player is next.
    if (p1TimeBarCurrentScale <= 0) {
        p1TimeBarCurrentScale = 0;
        setNewRound(client ? 2 : 1);
        return;
    }
    if (p2TimeBarCurrentScale <= 0) {
        p2TimeBarCurrentScale = 0;
        setNewRound(client ? 1 : 2);
        return;
    }
    // The local player's turn drains bar 2 on the client, hence the negation.
    drainTimeBar(client ? !playersTurn : playersTurn);
}

void GlobalGameManager::setTimeBarScale(eng::GameObject* bar, float x) {
    eng::Vec3 scale = bar->transform().localScale();
    bar->transform().setLocalScale({x, scale.y, scale.z});
}

// Takes the frame's share off the running bar: with a shoot time of 15 s, a frame of 0.03 s costs
// 0.002. The other bar is refilled on each call, so it is full when its turn comes.
void GlobalGameManager::drainTimeBar(bool isPlayer1) {
    float dt = eng::Time::deltaTime();
    if (isPlayer1) {
        p1TimeBarCurrentScale -= dt / p1ShootTime;
        setTimeBarScale(p1TimeBar, p1TimeBarCurrentScale);
        fillTimeBar(2);
    } else {
        p2TimeBarCurrentScale -= dt / p2ShootTime;
        setTimeBarScale(p2TimeBar, p2TimeBarCurrentScale);
        fillTimeBar(1);
    }
}

// Online a refill also puts back the starting shoot time, so a change made to it during a turn
// does not outlast the refill. An id other than 1 means side 2.
void GlobalGameManager::fillTimeBar(int _ID) {
    if (_ID == 1) {
        p1TimeBarCurrentScale = p1TimeBarInitScale;
        p1TimeBar->transform().setLocalScale(eng::Vec3::one());
        if (isOnline) {
            p1ShootTime = p1ShootInitTime;
        }
    } else {
        p2TimeBarCurrentScale = p2TimeBarInitScale;
        p2TimeBar->transform().setLocalScale(eng::Vec3::one());
        if (isOnline) {
            p2ShootTime = p2ShootInitTime;
        }
    }
}

// _ID is the side whose turn has just ended: 2 makes the round odd, for the local player, and 1
// makes it even. Another value leaves the round alone but still asks for a turn.
void GlobalGameManager::setNewRound(int _ID) {
    if (_ID == 2) {
        round = 1;
    } else if (_ID == 1) {
        round = 2;
    }
    roundTurnManager();
}

// Opens the turn that round stands for. No turn is opened after the end, during a goal, or while
// this device has to wait for the other's snapshot.
void GlobalGameManager::roundTurnManager() {
    if (gameIsFinished || goalHappened) {
        return;
    }
    // The first turn has no earlier one to report, and a turn that was itself started from the
    // sync must not wait for or send another snapshot.
    if (sync_ && !startingFromSync_ && turnsStarted_ > 0) {
        if (awaitsHolder()) {
            awaitingSnapshot_ = true;
            return;
        }
        // myShootTurn still describes the turn that ended, while round already stands for the new
        // one, so the device that has just played is the sender. Below the assignments the test
        // would pick the other device.
        if (myShootTurn) {
            sendSnapshot(matchprotocol::MatchSnapshot::Kind::TurnEnd, sideOfTurn(round % 2 == 1));
        }
    }
    ++turnsStarted_;
    shootHappened = false;
    if (!isPenaltyKick) {
        fillTimeBar(1);
        fillTimeBar(2);
    }
    // The turn flags are all derived from this one value, so they agree with each other until the
    // mode exceptions below.
    bool localTurn = round % 2 == 1;
    playersTurn = localTurn;
    opponentsTurn = !localTurn;
    playerController::canShoot = localTurn;
    OpponentAI::opponentCanShoot = !localTurn;
    OpponentAI::showSelectionCircle = !localTurn;
    myShootTurn = localTurn;
    // The exceptions have to follow the general assignments, which would overwrite them. They
    // leave myShootTurn alone, so the message to the other device still tells whose round it is.
    if (gameMode == 1) {
        playerController::canShoot = true;
    }
    if (isCrazyMode()) {
        playersTurn = opponentsTurn = true;
        playerController::canShoot = OpponentAI::opponentCanShoot = OpponentAI::showSelectionCircle = true;
    }
    if (isOnline) {
        setRoundChanged();
    }
}

void GlobalGameManager::setRoundChanged() {
    matchprotocol::send(matchprotocol::Event::TurnChange, RealtimeList{RealtimeValue(myShootTurn)});
}

// The server alone writes the clock, paired with the service's time at that moment, so that the
// client can take off what has passed since.
void GlobalGameManager::storeGameTimer() {
    // A device that comes back must not restart the room's clock.
    if (!isOnline || !isServer || returning_) {
        return;
    }
    if (auto* service = RealtimeService::instance()) {
        service->setRoomProperties(RealtimeTable{{"gameTimer", RealtimeValue(gameTimer)},
                                                 {"storeTime", RealtimeValue(service->serverTime())}});
    }
}

void GlobalGameManager::playCrowdChants() {
    // Starting a routine that would end at once is skipped: the result is the same.
    if (canPlayCrowdChants) {
        startRoutine(crowdChantRoutine());
    }
}

// The flag is cleared before the wait, so update() starts no second routine in the meantime. The
// wait also runs when there are no chants, which keeps an empty list from starting a routine every
// frame.
eng::Routine GlobalGameManager::crowdChantRoutine() {
    canPlayCrowdChants = false;
    if (!crowdChants.empty()) {
        auto pick = static_cast<size_t>(eng::Random::range(0, static_cast<int>(crowdChants.size()) - 1));
        audio_->playOneShot(crowdChants[pick], 1);
    }
    co_await eng::waitSeconds(static_cast<float>(eng::Random::range(15, 34)));
    canPlayCrowdChants = true;
}

void GlobalGameManager::playSfx(const std::shared_ptr<eng::AudioClip>& clip) {
    audio_->playUnlessPlaying(clip);
}

// On odd rounds the local player goes to penaltyKickStartPosition and the other side to
// penaltyKickGKPosition; on even rounds they change places.
void GlobalGameManager::setDestinationForPenaltyMode() {
    bool sideOneKicks = round % 2 == 1;
    playerDestination = sideOneKicks ? penaltyKickStartPosition : penaltyKickGKPosition;
    AIDestination = sideOneKicks ? penaltyKickGKPosition : penaltyKickStartPosition;
}

// Shots and turn changes are handled here, and other codes are passed on to eventReceivedOnline().
void GlobalGameManager::eventReceived(std::uint8_t code, const std::optional<RealtimeList>& content, int) {
    if (code == postShoot_evCode) {
        receivePostShoot(content);
    } else if (code == turnChange_evCode) {
        receiveTurnChange(content);
    } else {
        eventReceivedOnline(code, content);
    }
}

void GlobalGameManager::receivePostShoot(const std::optional<RealtimeList>& content) {
    // The other device only ever reports its own flicks, which this device knows as "Player_2".
    const std::string shootBy = content ? content->get<std::string>(0, "") : "";
    // Missing content reads as an empty name, so it is turned away here as well.
    if (shootBy != "Player_2") {
        eng::Log::warning("Post shoot message naming '" + shootBy + "' ignored");
        return;
    }
    eng::Log::info("received post shoot event by : " + shootBy);
    managePostShoot(shootBy);
}

// Acts only when both devices claim the turn or neither does. If both claim it, this one gives
// way: setNewRound(1) makes round 2, and once that turn opens it reports false. The sender, which
// still has the turn, finds that in agreement and does nothing, so the exchange ends.
void GlobalGameManager::receiveTurnChange(const std::optional<RealtimeList>& content) {
    if (!matchprotocol::contentMatches(matchprotocol::Event::TurnChange, content)) {
        eng::Log::warning("Turn message without its turn flag ignored");
        return;
    }
    bool senderHasTurn = content->get<bool>(0, false);
    if (senderHasTurn && myShootTurn) {
        setNewRound(1);
    } else if (!senderHasTurn && !myShootTurn) {
        setNewRound(2);
    }
}

void GlobalGameManager::roomPropertiesUpdated(const RealtimeTable& changed) {
    if (!isOnline) {
        return;
    }
    // Formations matter to both devices, so they are stored before the test that leaves the clock
    // to the client.
    storeFormations(changed);
    auto* service = RealtimeService::instance();
    if (service && service->currentRoom()) {
        lastRoomProperties_ = service->currentRoom()->properties;
    }
    // The server wrote the clock and keeps its own. The client needs both values, since the age of
    // the stored time is counted from storeTime.
    if (isServer || !changed.count("gameTimer") || !changed.count("storeTime") || !service) {
        return;
    }
    auto stored = tableValue<float>(changed, "gameTimer", gameTimer);
    auto storeTime = tableValue<double>(changed, "storeTime", service->serverTime());
    // Takes off the time the value was on its way: 180 stored at 1000.0 and read at 1001.5 leaves
    // 178.5 s.
    gameTimer = static_cast<float>(stored - (service->serverTime() - storeTime));
}

// Sorts the two room formations into own and other. On the client serverFormation compares true
// with false and goes to player2Formation, while clientFormation compares false with false and
// goes to playerFormation.
void GlobalGameManager::storeFormations(const RealtimeTable& changed) const {
    for (auto [key, serverTeam] : {std::pair{matchprotocol::room::serverFormation, true},
                                   std::pair{matchprotocol::room::clientFormation, false}}) {
        auto found = changed.find(key);
        if (found == changed.end()) {
            continue;
        }
        // The fallback of -1 lets the range check reject a value that is no number together with
        // numbers outside the list.
        int formation = found->second.as<int32_t>(-1);
        if (formation < 0 || formation >= FormationManager::formations) {
            eng::Log::warning(
                eng::cat("Room property ", key, " is not a formation: ", toText(found->second)));
            continue;
        }
        (serverTeam == isServer ? PlayerAI::playerFormation : PlayerAI::player2Formation) = formation;
    }
}

void GlobalGameManager::playerLeftRoom(const RealtimeMember&) {
    eng::Log::info("other player disconnected");
    resumeFromLink();
    opponentDisconnected = true;
    // A clock at 0 sends the next manageGameStatus() through the usual ending, provided the game
    // is ready and the final whistle is not held. A shoot-out does not follow the clock.
    gameTimer = 0;
    if (PauseManager::IsRestartReqSent && pauseBtn) {
        if (auto* pause = pauseBtn->getComponent<PauseManager>()) {
            pause->startRoutine(pause->RestartDenied());
        }
    }
    if (auto* service = RealtimeService::instance()) {
        _weDisconnected = true;
        service->disconnect();
    }
}

void GlobalGameManager::disconnected(RealtimeDisconnectCause cause) {
    // A disconnect this device asked for, as playerLeftRoom() does, is not a lost link and must
    // not be marked as one.
    if (cause == RealtimeDisconnectCause::DisconnectByClient) {
        return;
    }
    eng::Log::warning("Connection to the realtime service was lost");
    resumeFromLink();
    _connectionLost = true;
    // Ends the match through the clock, in the same way as when the other player leaves.
    gameTimer = 0;
}
