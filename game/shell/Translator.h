#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace eng {
class GameObject;
}

// Puts the current language's text of `langEntry` on its object's 3D text, once, on the first
// frame. Without a language manager in the scene the text stays as placed.
class Translator : public eng::Behaviour {
  public:
    bool enableTranslation = true;
    std::string langEntry;
    // The object tagged "LanguageManager" when the scene was built, or none.
    eng::GameObject* lm = nullptr;

    void awake() override;
    void onEnable() override;
    void start() override;

  private:
    bool translated_ = false;
};
