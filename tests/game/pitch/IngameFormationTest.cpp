/*
 * Drives the formation panel of the pause menu by taps and checks what it shows and what it
 * stores. A static request id tells the panel which side is choosing; it is set before the panel
 * is activated, and the tick, the label and the key written by a tap follow from it. The two sides
 * are given different formations, so that mixing them up would be visible. One test walks through
 * the whole visit in order, and later steps rely on what earlier taps stored.
 */
#include "game/pitch/IngameFormation.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/match/PauseManager.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/MatchFixture.h"

using eng::GameObject;
using eng::PlayerPrefs;
using Type = eng::InputEvent::Type;

class IngameFormationTest : public MatchFixture {
  protected:
    // The panel is switched off first so that switching it on is a real activation, at which it
    // takes up the new request id. Setting the id after that would leave the panel on the side
    // asked for before.
    GameObject* openPanel(int requestId) {
        auto* plane = GameObject::find("PauseBtn")->getComponent<PauseManager>()->formationPlane;
        EXPECT_NE(plane, nullptr);
        plane->setActive(false);
        IngameFormation::formationChangeRequestID = requestId; // as the pause menu does before opening it
        plane->setActive(true);
        frames(1);
        return plane;
    }
    GameObject* button(int id) { return GameObject::find("FormationButton-" + std::to_string(id)); }
    // Press and release go in separate frames at the same screen point, which is worked out once
    // from the object's place before the press.
    void tap(GameObject* object) {
        eng::Vec3 p = eng::Camera::main()->worldToScreenPoint(object->transform().position());
        const eng::InputEvent down{Type::PointerDown, 0, {p.x, p.y}};
        engine_->runFrame(kFrame, {&down, 1});
        const eng::InputEvent up{Type::PointerUp, 0, {p.x, p.y}};
        engine_->runFrame(kFrame, {&up, 1});
    }
    static GameObject* tick() { return GameObject::find("Tick"); }
};

TEST_F(IngameFormationTest, PanelMarksTheRequestingSidesFormationAndStoresTapsForThatSideOnly) {
    // Side 1 has formation 0 and side 2 has formation 1, so the place of the tick tells which key
    // the panel has read.
    PlayerPrefs::setInt(prefkeys::PlayerFormation, 0);
    PlayerPrefs::setInt(prefkeys::Player2Formation, 1);
    PlayerPrefs::setInt(prefkeys::shopFormation(1), 1);
    PlayerPrefs::setInt(prefkeys::shopFormation(3), 1);
    load();
    quietComputer();
    frames(1);
    auto* plane = openPanel(2);
    auto& panel = *plane->getComponent<IngameFormation>();
    EXPECT_TRUE(eng::Log::contains("formationChangeRequestID: 2"));
    EXPECT_TRUE(eng::Log::contains("player1FormationID: 0 | player2FormationID: 1"));
    // the tick is on player 2's stored formation, not player 1's
    EXPECT_TRUE(tick()->getComponent<eng::MeshRenderer>()->enabled);
    // The tick sits one unit in front of the button it marks, hence the offset of -1 in z.
    EXPECT_EQ(tick()->transform().position(), (button(1)->transform().position() + eng::Vec3{0, 0, -1}));
    EXPECT_EQ(panel.requestByLabel->text, "(Player 2)");

    // owned formations can be picked; the others show their lock with the collider off
    for (int id = 0; id < 5; ++id) {
        // Formation 0 is owned without a purchase; 1 and 3 were bought through the keys set at the
        // start, which leaves 2 and 4 locked.
        bool owned = id == 0 || id == 1 || id == 3;
        EXPECT_EQ(button(id)->getComponent<eng::BoxCollider>()->enabled, owned) << id;
        EXPECT_EQ(button(id)->transform().find("Lock")->gameObject().activeSelf(), !owned) << id;
    }
    EXPECT_EQ(
        button(4)->transform().find("Label")->gameObject().getComponentInChildren<eng::TextMesh>()->text,
        "1-1-1-1-1");

    tap(button(3));
    tap(button(3)); // twice: stored twice, nothing else changes
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::Player2Formation), 3);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerFormation), 0);
    // The log is not cleared between the taps, so both saves are counted.
    EXPECT_EQ(eng::Log::count("New formation setting has been saved for Player 2 | Formation ID: 3"), 2u);
    EXPECT_EQ(tick()->transform().position(), (button(3)->transform().position() + eng::Vec3{0, 0, -1}));

    tap(button(2)); // locked: the ray passes it by
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::Player2Formation), 3);
    EXPECT_EQ(tick()->transform().position(), (button(3)->transform().position() + eng::Vec3{0, 0, -1}));

    tap(GameObject::find("BtnDone"));
    EXPECT_FALSE(plane->activeSelf());
    openPanel(1);
    // Player 1 still has formation 0, so the tick must leave button 3, where side 2's choice had
    // put it, when the panel opens for the other side.
    EXPECT_EQ(tick()->transform().position(), (button(0)->transform().position() + eng::Vec3{0, 0, -1}));
    tap(button(1));
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerFormation), 1);
    // Player 2's earlier choice of 3 must survive a tap made for player 1.
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::Player2Formation), 3);
}
