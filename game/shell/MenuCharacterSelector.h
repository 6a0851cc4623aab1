#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "game/shell/MenuFigurePose.h"

#include <vector>

namespace eng {
class GameObject;
}

// On the main menu's first frame, puts one of the special character models in place of the standard
// character, in its menu pose, and shows that model's team badge on the game logo.
class MenuCharacterSelector : public eng::Behaviour {
  public:
    // Registered prefabs, each carrying a CppController with its team.
    std::vector<eng::GameObject*> customUnitPrefabs;
    std::vector<eng::Material> availableTeamLogos; // by team id
    // The menu pose the copy is given. The pose behaviour is the rig that moves the model, so this
    // one set-up stands for both the animation and the avatar it plays on.
    MenuFigurePose::Motion playerMenuAnim;
    eng::GameObject* gameLogo = nullptr;
    eng::GameObject* playerBody = nullptr;
    eng::GameObject* playerHead = nullptr;
    int randomFlagIndex = 0;

    void start() override;
};
