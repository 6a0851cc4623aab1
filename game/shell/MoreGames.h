#pragma once

#include "game/shell/TapScreen.h"

#include <string>

// "Btn-03" opens the "MoreGames" screen; on that screen the same component serves its controls:
// a way back to the menu and buttons that open web addresses in the browser.
class MoreGames : public TapScreen {
  public:
    // "Btn-03" opens the screen; the screen's own copy leaves it to the rate button there.
    bool crossPromotion = true;

    MoreGames() : TapScreen(tapstyles::MoreGames) {}

    void awake() override;

    void More();
    void Back();
    void OpenWeb(const std::string& url);

    // The controls of the "MoreGames" screen.
    void backButton(const std::string& name);
    void webButton(const std::string& name, std::string url);
};
