#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/online/MatchProtocol.h"
#include "game/online/RealtimeBehaviour.h"
#include "game/pitch/UnitFigure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

// The human side(s) of a match: lines up player 1's units (and player 2's in the two-player and online
// modes), dresses them in their team's colours with random faces and hair, swaps in special models,
// walks them into formation, and online mirrors the other player's aiming arrow.
class PlayerAI : public RealtimeBehaviour<eng::Behaviour> {
  public:
    // Scene content.
    std::vector<eng::GameObject*> customUnitPrefabs; // inactive templates, each a registered prefab
                                                     // of the same name carrying a CppController
    std::vector<eng::Material> availableFlags;       // disc look per team id
    std::vector<eng::Material> availableUniforms;    // shirt per team id
    std::vector<eng::Material> availableFaces;
    std::vector<HairModel> availableHairModels;
    std::vector<eng::Material> availableHairColors;

    // Rewritten by init at every match start; read by the rest of the match.
    static inline std::vector<eng::GameObject*> playerTeam;
    static inline int playerFormation = 0;
    static inline int playerFlag = 0;
    static inline std::vector<eng::GameObject*> player2Team;
    static inline int player2Formation = 0;
    static inline int player2Flag = 1;

    bool canChangeFormation = true;

    eng::GameObject* arrowPlane = nullptr;
    eng::GameObject* shootCircle = nullptr;
    eng::GameObject* aimArrow = nullptr;
    eng::GameObject* aimArrowBody = nullptr;
    eng::GameObject* aimPivot = nullptr;
    eng::GameObject* gameController = nullptr;

    static constexpr std::uint8_t showArrowCode = matchprotocol::code(matchprotocol::Event::ShowArrow);
    static constexpr std::uint8_t hideArrowCode = matchprotocol::code(matchprotocol::Event::HideArrow);
    static constexpr std::uint8_t shootCode = matchprotocol::code(matchprotocol::Event::Shoot);

    void awake() override;
    void start() override;

    void init();
    // Walks a whole team into a formation; direction +1 stands on the left half, -1 mirrors x. Ends
    // with canChangeFormation true. Start it with startRoutine on any behaviour of the match.
    eng::Routine changeFormation(std::vector<eng::GameObject*> team, int formationId, float speed,
                                 int direction);
    // Walks only the first unit of the list to the point.
    eng::Routine goToPosition(std::vector<eng::GameObject*> units, eng::Vec3 target, float speed);
    void setCustomPlayerPrefabs(int teamId, const std::vector<eng::GameObject*>& team);
    void reloadPlayer2Team(int teamId, int formationId);

    void eventReceived(std::uint8_t code, const std::optional<RealtimeList>& content,
                       int senderActor) override;

  private:
    std::vector<eng::GameObject*> lineUp(const std::string& tag, const std::string& namePrefix, int teamId);
    void setDisc(eng::GameObject& unit, int teamId) const;
    void readOnlineOpponent();
    void showArrow(const RealtimeList& content);
    void hideArrow();
    void applyFlick(const RealtimeList& content);
};
