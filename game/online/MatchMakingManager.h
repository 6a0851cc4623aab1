#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/online/RealtimeBehaviour.h"

#include <string>

namespace eng {
class TextMesh;
}

// The waiting screen ("MatchMaking_tpl"): once both players are in the room, each publishes the
// other's team into the room, shows the opponent and, 3 s later, both enter the match.
class MatchMakingManager : public RealtimeBehaviour<eng::Behaviour> {
  public:
    eng::TextMesh* player_1_Name = nullptr;
    eng::TextMesh* opponentName = nullptr;
    eng::TextMesh* title = nullptr;

    void start() override;

    void playerEnteredRoom(const RealtimeMember& member) override;
    void disconnected(RealtimeDisconnectCause cause) override;

  private:
    // Reads the other member's team, writes it into the room under the given keys and starts the
    // load sequence.
    void meet(const RealtimeMember& other, const char* flagKey, const char* formationKey);
    eng::Routine loadSequence(std::string opponent, int flag, int formation);

    bool loading_ = false;
};
