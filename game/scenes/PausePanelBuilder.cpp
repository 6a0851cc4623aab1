#include "game/scenes/PausePanelBuilder.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/match/PauseManager.h"
#include "game/scenes/FormationPanelBuilder.h"
#include "game/scenes/PitchLayout.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ScreenKit.h"

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;
using scenekit::rgb;

namespace scenes {
namespace {

// In front of the result panel (z = -3); the rematch question comes in front of everything, above
// the result panel's rows of buttons.
constexpr float kPauseDepth = -4;
constexpr float kRematchDepth = -5;

GameObject* button(const std::string& name, Vec3 position, Vec3 size, Vec4 colour, const std::string& label,
                   const char* labelKey, GameObject* parent) {
    return screenkit::button({.name = name,
                              .position = position,
                              .size = size,
                              .colour = colour,
                              .label = label,
                              .labelKey = labelKey},
                             parent);
}

GameObject* buildPausePlane() {
    auto* plane = scenekit::object("PausePlane", "Untagged", {0, -0.4f, kPauseDepth});
    // Dims the pitch and takes the taps meant for it, so no unit is picked up while paused; it
    // stands behind the top bar so the pause and formation buttons stay at hand. Like the buttons
    // it is a trigger volume, so the pieces under it never collide with it.
    auto* shade = scenekit::quad("PausePlane-Shade", {0, 0, pitch::hudDepth + 0.5f - kPauseDepth},
                                 {120, 60, 1}, rgb(0, 0, 0, 0.55f), plane);
    auto* screen = shade->addComponent<eng::BoxCollider>();
    screen->size = {1, 1, 0.2f};
    screen->isTrigger = true;
    screenkit::card("PausePlane", {0, 0, 0}, {10, 9, 1}, plane);
    screenkit::title("PausePlane-Title", {0, 3.2f, -0.02f}, 1.0f, "... Paused ...", "LANG_GAME_PAUSED",
                     plane);
    scenekit::quad("PausePlane-Rule", {0, 2.35f, -0.02f}, {7.5f, 0.06f, 1}, screenkit::palette::edge, plane);
    const Vec3 wide{6.4f, 1.3f, 1};
    button("ResumeBtn", {0, 1.05f, -0.03f}, wide, screenkit::palette::go, "Resume", "LANG_GAME_BTN_RESUME",
           plane);
    button("RestartBtn", {0, -0.85f, -0.03f}, wide, screenkit::palette::neutral, "Restart",
           "LANG_GAME_BTN_RESTART", plane);
    button("MenuBtn", {0, -2.75f, -0.03f}, wide, screenkit::palette::stop, "Menu", "LANG_GAME_BTN_MENU",
           plane);
    return plane;
}

struct RematchPanel {
    GameObject* plane;
    GameObject* title;
};

RematchPanel buildRematchPlane() {
    RematchPanel panel{};
    panel.plane = scenekit::object("RematchPlane", "Untagged", {0, 1, kRematchDepth});
    screenkit::card("RematchPlane", {0, 0, 0}, {12, 4.6f, 1}, panel.plane);
    panel.title = screenkit::title("RematchPlane-Title", {0, 0.95f, -0.02f}, 0.75f, "", nullptr, panel.plane);
    // the sender's nickname comes first, and a guest's runs to 30 characters
    panel.title->getComponent<eng::TextMesh>()->maxWidth = 11;
    const Vec3 size{4.4f, 1.3f, 1};
    button("ConfirmRematchBtn", {-2.6f, -0.9f, -0.03f}, size, screenkit::palette::go, "Rematch",
           "LANG_GAME_BTN_REMATCH", panel.plane);
    button("CancelRematchBtn", {2.6f, -0.9f, -0.03f}, size, screenkit::palette::stop, "Cancel",
           "LANG_ONLINE_BTN_CANCEL", panel.plane);
    panel.plane->setActive(false);
    return panel;
}

// The result panel hides its rematch button until an online match ends, so it is reached
// through the panel rather than looked up by name.
GameObject* resultPanelRematchButton() {
    auto* resultPanel = GameObject::find("GameStatusPlane");
    eng::Transform* button = resultPanel ? resultPanel->transform().find("RematchBtn") : nullptr;
    if (!button) {
        eng::Log::error("Pause panels: the result panel and its RematchBtn must be built first");
        return nullptr;
    }
    return &button->gameObject();
}

} // namespace

void buildPausePanels(GameObject* pauseButton) {
    auto* pause = pauseButton->addComponent<PauseManager>();
    pause->pausePlane = buildPausePlane();
    pause->formationPlane = buildFormationPanel();
    RematchPanel rematch = buildRematchPlane();
    pause->rematchPlane = rematch.plane;
    pause->rematchPlaneTitle = rematch.title;
    pause->rematchBtn = resultPanelRematchButton();
}

} // namespace scenes
