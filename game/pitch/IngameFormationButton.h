#pragma once

#include "engine/scene/Behaviour.h"

namespace eng {
class GameObject;
class TextMesh;
} // namespace eng

// One formation of the in-match panel: its label, and a lock (with its collider off, so it cannot
// be picked) while the formation is not owned.
class IngameFormationButton : public eng::Behaviour {
  public:
    int formationButtonID = 0;
    eng::TextMesh* formationLabel = nullptr;
    eng::GameObject* lockIcon = nullptr;

    void start() override;
};
