/*
 * Dresses and lines up the human teams of a match and replays what the other device sends. start()
 * runs init() first, because the walks it then starts need the team lists and formation ids that
 * init() fills in. Ids from the store, from the room or from a caller pass through checkedTeam and
 * checkedFormation before they are kept. During play eventReceived turns messages into an aim
 * arrow shown or hidden, or into a flick of a unit found by name. OpponentAI hands playerTeam to
 * the hard computer as the units it plays against.
 */
#include "game/pitch/PlayerAI.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "game/match/GlobalGameManager.h"
#include "game/pitch/CppController.h"
#include "game/pitch/CustomUnitModels.h"
#include "game/pitch/FormationManager.h"
#include "game/pitch/FormationWalk.h"
#include "game/pitch/playerController.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/TeamsManager.h"
#include "services/rooms/RealtimeService.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

using eng::GameObject;
using eng::Vec3;

namespace {

constexpr int kPlayerDefaultTeam = 0;
constexpr int kPlayer2DefaultTeam = 1;
constexpr int kDefaultFormation = 0;

// Ids come from the store or from the other device; one outside its table must not index the
// material lists or the formation table.
int checkedTeam(int teamId, int fallback, std::string_view source) {
    // The fallback is returned unchecked, so callers must pass an id that is in the table.
    if (teamId >= 0 && teamId < TeamsManager::teams) {
        return teamId;
    }
    eng::Log::warning(
        eng::cat(source, " names team ", teamId, ", which is not in the team table; using team ", fallback));
    return fallback;
}

int checkedFormation(int formationId, std::string_view source) {
    if (formationId >= 0 && formationId < FormationManager::formations) {
        return formationId;
    }
    eng::Log::warning(eng::cat(source, " names formation ", formationId,
                               ", which is not in the formation table; using formation ", kDefaultFormation));
    return kDefaultFormation;
}

// The fallback serves twice: as the default for a missing key and as the replacement for an id
// outside the table. For player 2 a stored -1 therefore ends up as team 1, just as no stored value
// does.
int storedTeam(const char* key, int fallback) {
    return checkedTeam(eng::PlayerPrefs::getInt(key, fallback), fallback, eng::cat("\"", key, "\""));
}

int storedFormation(const char* key) {
    return checkedFormation(eng::PlayerPrefs::getInt(key, kDefaultFormation), eng::cat("\"", key, "\""));
}

// An id that passed checkedTeam can still be too large here, since a material list may be shorter
// than the team table. The result points into the list, so it holds only while the list is not
// resized.
template <typename T> const T* entryFor(const std::vector<T>& list, int teamId, std::string_view listName) {
    if (teamId >= 0 && static_cast<size_t>(teamId) < list.size()) {
        return &list[static_cast<size_t>(teamId)];
    }
    eng::Log::warning(eng::cat(listName, " has no entry for team ", teamId));
    return nullptr;
}

// Walks the whole subtree and switches renderers only; the objects stay active and can be moved
// while hidden. Null is accepted, so a tagged object absent from the scene needs no check by the
// caller.
void setRenderers(GameObject* object, bool on) {
    if (!object) {
        return;
    }
    for (auto* renderer : object->getComponents<eng::Renderer>()) {
        renderer->enabled = on;
    }
    for (auto* child : object->transform().children()) {
        setRenderers(&child->gameObject(), on);
    }
}

// One NaN or infinite component is enough to reject the vector.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool isHumanUnit(const GameObject& object) {
    return object.compareTag("Player") || object.compareTag("Player_2");
}

// Without a realtime service this answers false, which in mode 3 puts the local team on the side
// of the non-master.
bool isMasterClient() {
    auto* service = RealtimeService::instance();
    return service && service->isMasterClient();
}

} // namespace

void PlayerAI::awake() {
    arrowPlane = GameObject::findWithTag("helperArrow");
    shootCircle = GameObject::findWithTag("shootCircle");
    aimArrow = GameObject::findWithTag("aimArrow");
    aimArrowBody = GameObject::findWithTag("aimArrowBody");
    aimPivot = GameObject::findWithTag("aimPivot");
    gameController = GameObject::findWithTag("GameController");
}

void PlayerAI::start() {
    init();
    const int mode = GlobalGameManager::gameMode;
    // Online, the master client's team stands on the left on both devices.
    const int side1 = mode == 3 && !isMasterClient() ? -1 : 1;
    if (GlobalGameManager::isPenaltyKick) {
        // This walk moves just the first unit of the list, so the order made by lineUp decides who
        // takes the kick.
        startRoutine(goToPosition(playerTeam, GlobalGameManager::playerDestination, 1));
    } else {
        startRoutine(changeFormation(playerTeam, playerFormation, 1, side1));
    }
    if (mode == 1 || mode == 3) {
        if (GlobalGameManager::isPenaltyKick) {
            startRoutine(goToPosition(player2Team, GlobalGameManager::AIDestination, 1));
        } else {
            // The second team takes the half opposite to the local one. On the non-master's device
            // side1 is -1: playerTeam walks to the right half and player2Team, with 1, to the
            // left.
            startRoutine(changeFormation(player2Team, player2Formation, 1, -side1));
        }
    }
    // Holds until a formation walk ends and the callback passed in changeFormation sets it true
    // again.
    canChangeFormation = false;
}

void PlayerAI::init() {
    canChangeFormation = true;
    playerFormation = storedFormation(prefkeys::PlayerFormation);
    playerFlag = storedTeam(prefkeys::PlayerFlag, kPlayerDefaultTeam);
    playerTeam = lineUp("Player", "PlayerUnit-", playerFlag);
    setCustomPlayerPrefabs(playerFlag, playerTeam);

    // the last match's second team is gone with its scene
    player2Team.clear();
    const int mode = GlobalGameManager::gameMode;
    // Modes 1 and 3 are the ones with a second human team; in the others player2Team stays empty.
    if (mode != 1 && mode != 3) {
        return;
    }
    player2Formation = storedFormation(prefkeys::Player2Formation);
    player2Flag = storedTeam(prefkeys::Player2Flag, kPlayer2DefaultTeam);
    // Must follow the two stored reads, whose values are the defaults for whatever the room does
    // not supply.
    if (mode == 3) {
        readOnlineOpponent();
    }
    player2Team = lineUp("Player_2", "Player2Unit-", player2Flag);
    setCustomPlayerPrefabs(player2Flag, player2Team);
}

void PlayerAI::readOnlineOpponent() {
    auto* service = RealtimeService::instance();
    auto room = service ? service->currentRoom() : std::nullopt;
    if (!room) {
        eng::Log::warning("Online line-up without a realtime room; player 2 keeps the stored team");
        return;
    }
    const RealtimeMember* other = service->isMasterClient() ? room->firstNonMaster() : room->masterClient();
    if (!other) {
        eng::Log::warning("Online line-up without the other player; player 2 keeps the stored team");
        return;
    }
    // A missing "Flag" keeps the stored team, while one outside the table gives team 1, not the
    // stored team.
    player2Flag = checkedTeam(tableValue<int32_t>(other->properties, "Flag", player2Flag),
                              kPlayer2DefaultTeam, "The other player's \"Flag\"");
    player2Formation = checkedFormation(tableValue<int32_t>(other->properties, "Formation", player2Formation),
                                        "The other player's \"Formation\"");
}

std::vector<GameObject*> PlayerAI::lineUp(const std::string& tag, const std::string& namePrefix, int teamId) {
    std::vector<GameObject*> units = GameObject::findGameObjectsWithTag(tag);
    // Names compare as text, so "Unit10" comes before "Unit2". Sorting has to precede the renaming
    // below, as the position in this order becomes the number: the third unit is "PlayerUnit-3"
    // with unitIndex 3.
    std::stable_sort(units.begin(), units.end(),
                     [](const GameObject* a, const GameObject* b) { return a->name() < b->name(); });
    const eng::Material* shirt = entryFor(availableUniforms, teamId, "availableUniforms");
    for (size_t i = 0; i < units.size(); ++i) {
        GameObject& unit = *units[i];
        const int index = static_cast<int>(i) + 1;
        unit.setName(eng::cat(namePrefix, index));
        setDisc(unit, teamId);
        if (auto* controller = unit.getComponent<playerController>()) {
            controller->unitIndex = index;
            UnitFigure::dress(controller->uniformBody, controller->hair, shirt, availableFaces,
                              availableHairModels, availableHairColors);
        }
    }
    return units;
}

void PlayerAI::setDisc(GameObject& unit, int teamId) const {
    const eng::Material* flag = entryFor(availableFlags, teamId, "availableFlags");
    auto* disc = unit.getComponent<eng::Renderer>();
    // With either one missing the disc keeps the material it has.
    if (flag && disc) {
        disc->material = *flag;
    }
}

void PlayerAI::setCustomPlayerPrefabs(int teamId, const std::vector<GameObject*>& team) {
    placeCustomUnitModels<playerController>(customUnitPrefabs, teamId, team);
}

// The team is taken by value, so moving it on leaves the caller's list intact. The callback
// captures this behaviour, which must therefore outlive the walk.
eng::Routine PlayerAI::changeFormation(std::vector<GameObject*> team, int formationId, float speed,
                                       int direction) {
    return FormationWalk::changeFormation(std::move(team), formationId, speed, direction,
                                          [this] { canChangeFormation = true; });
}

eng::Routine PlayerAI::goToPosition(std::vector<GameObject*> units, Vec3 target, float speed) {
    return FormationWalk::goToPosition(std::move(units), target, speed);
}

// Changes the discs and the formation only; shirts, hair and custom models stay as init() left
// them. The walk always goes to the right half.
void PlayerAI::reloadPlayer2Team(int teamId, int formationId) {
    player2Flag = checkedTeam(teamId, kPlayer2DefaultTeam, "reloadPlayer2Team");
    player2Formation = checkedFormation(formationId, "reloadPlayer2Team");
    for (GameObject* unit : player2Team) {
        setDisc(*unit, player2Flag);
    }
    startRoutine(changeFormation(player2Team, player2Formation, 1, -1));
}

void PlayerAI::eventReceived(std::uint8_t code, const std::optional<RealtimeList>& content, int) {
    switch (code) {
    case showArrowCode:
        // The content is optional, so it is dereferenced only after contentMatches has accepted
        // it.
        if (matchprotocol::contentMatches(matchprotocol::Event::ShowArrow, content)) {
            showArrow(*content);
        }
        break;
    case hideArrowCode:
        if (matchprotocol::contentMatches(matchprotocol::Event::HideArrow, content)) {
            hideArrow();
        }
        break;
    case shootCode:
        if (matchprotocol::contentMatches(matchprotocol::Event::Shoot, content)) {
            applyFlick(*content);
        }
        break;
    default: break;
    }
}

// The seven vectors are, in order: position, angles and scale of the arrow plane; position and
// scale of the circle; angles and scale of the aim arrow. All are read and checked before anything
// is touched, so a rejected message leaves the display as it was.
void PlayerAI::showArrow(const RealtimeList& content) {
    std::array<Vec3, 7> v;
    for (size_t i = 0; i < v.size(); ++i) {
        v[i] = content.get<Vec3>(i, {});
        if (!finite(v[i])) {
            eng::Log::warning("Aim arrow message with a value that is not a number; ignored");
            return;
        }
    }
    setRenderers(arrowPlane, true);
    setRenderers(shootCircle, true);
    setRenderers(aimArrowBody, true);
    if (arrowPlane) {
        arrowPlane->transform().setPosition(v[0]);
        arrowPlane->transform().setEulerAngles(v[1]);
        arrowPlane->transform().setLocalScale(v[2]);
    }
    if (shootCircle) {
        shootCircle->transform().setPosition(v[3]);
        shootCircle->transform().setLocalScale(v[4]);
    }
    if (aimArrow) {
        // The arrow's position is not in the message; it comes from the pivot on this device.
        if (aimPivot) {
            aimArrow->transform().setPosition(aimPivot->transform().position());
        }
        aimArrow->transform().setEulerAngles(v[5]);
        aimArrow->transform().setLocalScale(v[6]);
    }
}

void PlayerAI::hideArrow() {
    setRenderers(arrowPlane, false);
    setRenderers(shootCircle, false);
    setRenderers(aimArrowBody, false);
}

void PlayerAI::applyFlick(const RealtimeList& content) {
    const Vec3 velocity = content.get<Vec3>(0, {});
    const std::string name = content.get<std::string>(1, "");
    // The other device may only move the units of the match, never any object it can name.
    GameObject* unit = GameObject::find(name);
    auto* body = unit && isHumanUnit(*unit) ? unit->getComponent<eng::Rigidbody>() : nullptr;
    if (!body || !finite(velocity)) {
        eng::Log::warning("Flick message for \"" + name +
                          "\" ignored: not a unit of the match or no velocity");
        return;
    }
    // Sets the velocity outright, replacing any motion the unit had, where the computer's flick
    // adds an impulse.
    body->setVelocity(velocity);
    // Reached only by an accepted flick; an ignored message does not report a shot.
    if (auto* controller = gameController ? gameController->getComponent<GlobalGameManager>() : nullptr) {
        controller->managePostShoot("Player_2");
    }
}
