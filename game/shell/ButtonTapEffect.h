#pragma once

#include "game/shell/TapScreen.h"

#include <memory>

namespace eng {
class AudioClip;
}

// Press feedback on a single button object with its own collider: sound and press animation, no
// action. Its gate opens a second after the scene starts and a second after each press.
class ButtonTapEffect : public TapScreen {
  public:
    std::shared_ptr<eng::AudioClip> tapSfx;

    ButtonTapEffect() : TapScreen(tapstyles::ButtonTapEffect) {}

    void onMouseDown() override;
};
