/*
 * Ties the formation buttons to the saved choice of one player. awake registers a tap action per
 * button, onEnable reads both saved formations and puts the tick on the current one, and a tap
 * moves the tick and stores the new id. The static formationChangeRequestID decides whose setting
 * is marked and written, so it must be set before the panel is enabled.
 */
#include "game/pitch/IngameFormation.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/IngameFormationButton.h"
#include "game/progression/PrefKeys.h"

void IngameFormation::awake() {
    // Each button's own name, so the tap knows which one; a locked button's collider is off, so a
    // tap on it never gets here.
    for (auto* button : availableFormationButtons) {
        auto* formation = button ? button->getComponent<IngameFormationButton>() : nullptr;
        if (!formation) {
            continue;
        }
        // The action holds raw pointers, so button and component must live as long as the tap can
        // fire. The id is read at tap time, not here.
        onButton(button->name(), TapButton{.action = [this, button, formation] {
                     putTick(button);
                     save(formation->formationButtonID);
                 }});
    }
}

void IngameFormation::onEnable() {
    player1Formation = eng::PlayerPrefs::getInt(prefkeys::PlayerFormation);
    player2Formation = eng::PlayerPrefs::getInt(prefkeys::Player2Formation);
    eng::Log::info(eng::cat("formationChangeRequestID: ", formationChangeRequestID));
    eng::Log::info(
        eng::cat("player1FormationID: ", player1Formation, " | player2FormationID: ", player2Formation));
    // Any request id other than 1 or 2 gives -1, which leaves the tick where it was.
    int marked = formationChangeRequestID == 1   ? player1Formation
                 : formationChangeRequestID == 2 ? player2Formation
                                                 : -1;
    // The saved id is checked against the list because it comes from the preferences; with five
    // buttons an id of 5 marks nothing.
    if (marked >= 0 && static_cast<size_t>(marked) < availableFormationButtons.size()) {
        putTick(availableFormationButtons[static_cast<size_t>(marked)]);
    }
}

void IngameFormation::screenUpdate() {
    if (requestByLabel) {
        requestByLabel->text = eng::cat("(Player ", formationChangeRequestID, ")");
    }
}

void IngameFormation::putTick(eng::GameObject* button) {
    if (!tickGo || !button) {
        return;
    }
    if (auto* renderer = tickGo->getComponent<eng::Renderer>()) {
        renderer->enabled = true;
    }
    // The offset of -1 in z keeps the tick off the button's own depth.
    tickGo->transform().setPosition(button->transform().position() + eng::Vec3{0, 0, -1});
}

// Only the preference is written; player1Formation and player2Formation keep the values read in
// onEnable until the panel is enabled again.
void IngameFormation::save(int formationId) {
    if (formationChangeRequestID == 1) {
        eng::PlayerPrefs::setInt(prefkeys::PlayerFormation, formationId);
    } else if (formationChangeRequestID == 2) {
        eng::PlayerPrefs::setInt(prefkeys::Player2Formation, formationId);
    }
    eng::Log::info(eng::cat("New formation setting has been saved for Player ", formationChangeRequestID,
                            " | Formation ID: ", formationId));
}
