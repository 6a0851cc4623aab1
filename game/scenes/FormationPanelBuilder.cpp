/*
 * Builds the panel in which a player picks a new formation during a match. A loop makes one button
 * per formation and hangs a pitch diagram, a label and a lock on it through unscaled(), so the
 * button's stretch does not distort them. The buttons, the tick and the request label are handed
 * to the IngameFormation component on the panel's root. Everything hangs under that root, which is
 * switched off once all is built.
 */
#include "game/scenes/FormationPanelBuilder.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/FormationManager.h"
#include "game/pitch/IngameFormation.h"
#include "game/pitch/IngameFormationButton.h"
#include "game/scenes/IconArt.h"
#include "game/scenes/PitchLayout.h"
#include "game/scenes/ScreenKit.h"

#include <string>

using eng::GameObject;
using eng::Vec3;
using scenekit::rgb;

namespace scenes {
namespace {

// In front of the pause panel (z = -4), behind the rematch question (z = -5).
constexpr float kDepth = -4.5f;
// Used both to build the buttons and to undo their scale in unscaled(); a button of another size
// would distort its contents.
constexpr Vec3 kButtonSize{3.3f, 3.4f, 1};
constexpr float kDiagramScale = 0.09f; // mini pitch per world unit of the real one

// A child of `button` measured in world units rather than in the button's unit square.
GameObject* unscaled(const std::string& name, Vec3 position, GameObject* button) {
    // The position is divided as well, since the button's scale applies to it: a y of 0.4 is
    // stored as 0.118 and comes out as 0.4 units again. z stays as given because the button's
    // depth is 1.
    auto* child = scenekit::object(
        name, "Untagged", {position.x / kButtonSize.x, position.y / kButtonSize.y, position.z}, button);
    child->transform().setLocalScale({1 / kButtonSize.x, 1 / kButtonSize.y, 1});
    return child;
}

// The formation's shape on a mini pitch: five dots where its units stand, keeper first.
void diagram(int formation, GameObject* parent) {
    // Taken from the real pitch's limits, so the diagram keeps its proportions if those change; it
    // must still fit a button 3.3 wide.
    const float length = 2 * pitch::halfLength * kDiagramScale;
    const float width = (pitch::touchTop - pitch::touchBottom) * kDiagramScale;
    scenekit::quad("Diagram-Grass", {0, 0, 0.01f}, {length, width, 1}, rgb(46, 130, 62), parent);
    scenekit::quad("Diagram-Half", {0, 0, 0.005f}, {0.04f, width, 1}, rgb(230, 240, 230, 0.8f), parent);
    for (int unit = 0; unit < FormationManager::unitsPerFormation; ++unit) {
        Vec3 place = FormationManager::getPositionInFormation(formation, unit);
        // The pitch is not assumed to be centred on y = 0, so its middle is subtracted first; x is
        // drawn as measured from the centre line.
        float y = (place.y - pitch::middleY) * kDiagramScale;
        scenekit::disc("Diagram-Unit", {place.x * kDiagramScale, y, 0}, 0.24f,
                       unit == 0 ? rgb(255, 214, 80) : rgb(120, 200, 255), parent);
    }
}

} // namespace

GameObject* buildFormationPanel() {
    auto* plane = scenekit::object("FormationPlane", "Untagged", {0, -0.3f, kDepth});
    // takes the taps meant for the pitch while open, like the pause panel's shade
    auto* shade =
        scenekit::quad("FormationPlane-Shade", {0, 0, 2.5f}, {120, 60, 1}, rgb(0, 0, 0, 0.5f), plane);
    auto* screen = shade->addComponent<eng::BoxCollider>();
    // Sized in the quad's own space, so 1 by 1 covers the whole 120 by 60 shade. The shade lies
    // 2.5 behind the card and buttons, which therefore stay in front of it.
    screen->size = {1, 1, 0.2f};
    screen->isTrigger = true;
    screenkit::card("FormationPlane", {0, 0, 0}, {20, 10.4f, 1}, plane);
    screenkit::title("FormationPlane-Title", {0, 4.1f, -0.02f}, 0.95f, "New Formation",
                     "LANG_GAME_NEW_FORMATION", plane);
    auto* requestBy =
        screenkit::label("FormationPlane-RequestBy", {0, 3.05f, -0.02f}, 0.6f, "(Player 1)", nullptr,
                         screenkit::palette::text, eng::TextAnchor::MiddleCenter, plane);

    auto* panel = plane->addComponent<IngameFormation>();
    panel->requestByLabel = requestBy->getComponent<eng::TextMesh>();
    for (int id = 0; id < FormationManager::formations; ++id) {
        // The 2 is the middle id of a row of five: id 0 lands at -7.4 and id 4 at 7.4. Buttons 3.3
        // wide leave gaps of 0.4, and the outer edge at 9.05 stays within the card's half width of
        // 10. Another number of formations needs another offset and perhaps a wider card.
        float x = (static_cast<float>(id) - 2) * 3.7f;
        auto* button = screenkit::button({.name = "FormationButton-" + std::to_string(id),
                                          .position = {x, 0.3f, -0.05f},
                                          .size = kButtonSize,
                                          .colour = screenkit::palette::muted,
                                          .tag = "IngameFormationButton"},
                                         plane);
        diagram(id, unscaled("Diagram", {0, 0.4f, -0.01f}, button));
        auto* labelRoot = unscaled("Label", {0, -1.2f, -0.01f}, button);
        auto* label = scenekit::text("FormationLabel", {0, 0, 0}, 0.6f, screenkit::palette::text,
                                     FormationManager::getFormationString(id), eng::TextAnchor::MiddleCenter,
                                     labelRoot);
        // Nearer than the diagram and label, so its shade dims both. The root is what the button
        // component receives, so shade and padlock can be shown or hidden together.
        auto* lockRoot = unscaled("Lock", {0, 0, -0.03f}, button);
        scenekit::quad("Lock-Shade", {0, 0, 0}, {kButtonSize.x, kButtonSize.y, 1}, rgb(0, 0, 0, 0.6f),
                       lockRoot);
        scenekit::quad("Lock-Padlock", {0, 0.3f, -0.01f}, {1.2f * 96 / 112, 1.2f, 1}, rgb(255, 255, 255),
                       lockRoot)
            ->getComponent<eng::MeshRenderer>()
            ->material.texture = iconart::padlock();
        auto* formation = button->addComponent<IngameFormationButton>();
        formation->formationButtonID = id;
        formation->formationLabel = label->getComponent<eng::TextMesh>();
        formation->lockIcon = lockRoot;
        // Pushed in id order, so a button's place in this list equals its formationButtonID.
        panel->availableFormationButtons.push_back(button);
    }
    auto* tick = scenekit::quad("Tick", {0, 0, 0}, {1.1f, 1.1f, 1}, rgb(255, 255, 255), plane);
    auto* tickRenderer = tick->getComponent<eng::MeshRenderer>();
    tickRenderer->material.texture = iconart::tick();
    // Hidden through its renderer while the object stays active. Its position at the panel's
    // centre marks no choice.
    tickRenderer->enabled = false;
    panel->tickGo = tick;

    screenkit::button({.name = "BtnDone",
                       .position = {0, -3.85f, -0.05f},
                       .size = {4.6f, 1.3f, 1},
                       .colour = screenkit::palette::go,
                       .label = "Done",
                       .labelKey = "LANG_GAME_BTN_DONE"},
                      plane);
    // Comes last, when components and references are all in place.
    plane->setActive(false);
    return plane;
}

} // namespace scenes
