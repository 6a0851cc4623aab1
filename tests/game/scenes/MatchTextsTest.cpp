/*
 * Loads the match scene with a stored language and compares the texts of the tutorial, formation
 * button, pause panel and result panel. The scene reads the language as it starts, so the choice
 * is stored before each load. A second load with another language shows that the choice is read
 * again and not kept from the first scene.
 */
#include "engine/render/Renderer.h"
#include "game/match/PauseManager.h"
#include "game/shell/LanguageManager.h"
#include "tests/support/MatchFixture.h"

#include <gtest/gtest.h>

namespace {

std::string textOf(const char* name) {
    auto* object = eng::GameObject::find(name);
    // A missing object gives a text with its name, so the comparison fails readably instead of
    // following a null pointer.
    return object ? object->getComponent<eng::TextMesh>()->text : "<" + std::string(name) + " not found>";
}

// The label of a button of the result panel, shown or not.
std::string resultLabel(GlobalGameManager& controller, const std::string& button) {
    // The search starts at the panel's own transform and goes down by name, first to the button
    // and then to its label.
    auto* found = controller.gameStatusPlane->transform().find(button.c_str());
    auto* label = found ? found->find((button + "-Label").c_str()) : nullptr;
    return label ? label->gameObject().getComponent<eng::TextMesh>()->text : "<" + button + " not found>";
}

} // namespace

class MatchTextsTest : public MatchFixture {
  protected:
    void TearDown() override {
        // The language is static and outlives the scene, so it is cleared to keep Spanish out of
        // the next test.
        LanguageManager::currentLang.clear();
        MatchFixture::TearDown();
    }
};

// Every text of the match scene, its panels included, reads the language stored when it starts.
TEST_F(MatchTextsTest, PanelsHintsAndResultFollowTheStoredLanguage) {
    eng::PlayerPrefs::setString("GAME_LANGUAGE", "SP");
    auto& controller = load();
    frames(1);
    ASSERT_EQ(LanguageManager::currentLang, "SP");
    // Accented letters are written as UTF-8 bytes. A hex escape runs on through any hex digits
    // after it; the s here and the n below end it.
    EXPECT_EQ(textOf("TutorialObject-Text"), "Arrastra hacia atr\xC3\xA1s desde una ficha y suelta");
    EXPECT_EQ(textOf("P1-newFormationButton-Label"), "Formaci\xC3\xB3n");
    controller.gameStatusPlane->setActive(true); // as the end shows it
    EXPECT_EQ(resultLabel(controller, "RestartBtn"), "Reiniciar");
    EXPECT_EQ(resultLabel(controller, "TeamUpgradeButton"), "Mejorar");
    controller.gameStatusPlane->setActive(false);
    eng::GameObject::find("PauseBtn")->getComponent<PauseManager>()->PauseGame();
    EXPECT_EQ(textOf("PausePlane-Title"), "... Pausado ...");
    EXPECT_EQ(textOf("ResumeBtn-Label"), "Continuar");
    eng::GameObject::find("PauseBtn")->getComponent<PauseManager>()->UnPauseGame();
    // No goal has been scored, so finishing the match gives the text for a draw.
    controller.manageGameFinishState();
    frames(1);
    EXPECT_EQ(textOf("StatusText"), "EMPATE");

    // the next scene reads the stored choice again
    eng::PlayerPrefs::setString("GAME_LANGUAGE", "EN");
    // The new scene has its own controller, so the checks below use this reference and not the
    // earlier one.
    auto& english = load();
    frames(1);
    english.gameStatusPlane->setActive(true);
    EXPECT_EQ(resultLabel(english, "RestartBtn"), "Restart");
    EXPECT_EQ(textOf("TutorialObject-Text"), "Drag back from a unit and let go");
}
