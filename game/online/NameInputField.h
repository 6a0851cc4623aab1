#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

#include <string>

// The lobby's name box: shows the name this player goes by online and gives it to the room service.
class NameInputField : public eng::Behaviour {
  public:
    static inline int maxPlayerNameLength = 12;
    static constexpr const char* playerNamePrefKey = "PlayerName";

    void start() override;
    // Stores and uses a name the player chose; an empty one changes nothing.
    void SetPlayerName(const std::string& value);

  private:
    eng::Routine connectSoon();
    void show(const std::string& name);
};
