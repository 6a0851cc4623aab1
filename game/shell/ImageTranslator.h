#pragma once

#include "engine/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace eng {
class GameObject;
class Texture;
} // namespace eng

// Shows the picture of the current language on its object's renderer, once, on the first frame.
// Without a language manager in the scene the picture stays as placed.
class ImageTranslator : public eng::Behaviour {
  public:
    bool enableTranslation = true;
    // One picture per language index: 0 English, 1 Spanish.
    std::vector<std::shared_ptr<eng::Texture>> images;
    eng::GameObject* lm = nullptr;
    int langIndex = 0;

    void start() override;
};
