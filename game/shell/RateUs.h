#pragma once

#include "game/shell/TapScreen.h"

#include <string>

// "Btn-03" opens the game's store page (a build setting) in the browser.
class RateUs : public TapScreen {
  public:
    std::string storePage;

    RateUs() : TapScreen(tapstyles::RateUs) {}

    void awake() override;
    void Rate();
};
