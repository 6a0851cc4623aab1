/*
 * Checks how a Translator replaces the text of its 3D label when a scene starts. The stored
 * language goes into PlayerPrefs, LanguageManager takes it up, and on the first frame the
 * Translator shows the text for its key. The fixture builds a small "Options" scene from a few
 * switches, and the tests run frames and read the label. LanguageManager::currentLang is static,
 * so it is cleared around each test.
 */
#include "game/shell/Translator.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/LanguageManager.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>

namespace {

// The defaults describe the normal scene, so a case names just the field in which it differs.
struct SceneSetup {
    bool languageManager = true;
    bool enableTranslation = true;
    std::string key = "LANG_SHOP";
};

} // namespace

class TranslatorTest : public TempPrefs {
  protected:
    void SetUp() override {
        TempPrefs::SetUp();
        LanguageManager::currentLang.clear();
        eng::Log::clear();
    }

    void TearDown() override {
        LanguageManager::currentLang.clear();
        TempPrefs::TearDown();
    }

    // A scene with one 3D text placed as "Placed"; the language manager, if any, comes after it.
    eng::TextMesh* open(const SceneSetup& setup) {
        // The setup is captured by value because SceneManager keeps the builder after this
        // function returns.
        eng::SceneManager::registerScene("Options", 20, [setup] {
            auto* label = eng::GameObject::create("Label");
            label->addComponent<eng::TextMesh>()->text = "Placed";
            auto* translator = label->addComponent<Translator>();
            // The fields are set after the component has been added, so this relies on the
            // Translator not reading them before its first frame.
            translator->langEntry = setup.key;
            translator->enableTranslation = setup.enableTranslation;
            if (setup.languageManager) {
                eng::GameObject::create("LanguageManager", "LanguageManager")
                    ->addComponent<LanguageManager>();
            }
        });
        EXPECT_TRUE(eng::SceneManager::loadNow("Options"));
        // The pointer belongs to the scene just loaded; fetch a new one after the next call.
        return eng::GameObject::find("Label")->getComponent<eng::TextMesh>();
    }

    eng::Engine engine;
};

TEST_F(TranslatorTest, FirstFrameShowsTheTextOfTheStoredLanguage) {
    struct Case {
        const char* stored; // nullptr: nothing stored
        SceneSetup setup;
        const char* shown;
    };
    const Case cases[] = {
        {nullptr, {}, "Shop"},
        {"EN", {}, "Shop"},
        {"SP", {}, "Tienda"},
        {"SP", {.key = "Leaderboard"}, "Campeon \n Mundial"},
        {"SP", {.enableTranslation = false}, "Placed"},
        {"SP", {.languageManager = false}, "Placed"},
        {"FR", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.stored ? c.stored : "none") << " " << c.setup.key
                     << " lm=" << c.setup.languageManager << " enabled=" << c.setup.enableTranslation);
        // Without this, the language stored by the previous case would still be there for the one
        // that stores nothing.
        eng::PlayerPrefs::deleteAll();
        if (c.stored) {
            eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, c.stored);
        }
        // The EN cases prove that the manager overwrites this value, and the case without a
        // manager that the leftover alone translates nothing.
        LanguageManager::currentLang = "SP"; // left over from an earlier scene
        eng::TextMesh* text = open(c.setup);
        engine.runFrame(1.0f / 30);
        EXPECT_EQ(text->text, c.shown);
    }
}

TEST_F(TranslatorTest, TranslatesOnceOnItsFirstFrame) {
    eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, "SP");
    eng::TextMesh* text = open({});
    EXPECT_EQ(text->text, "Placed") << "nothing changes before the first frame";
    engine.runFrame(1.0f / 30);
    EXPECT_EQ(text->text, "Tienda");

    // The change comes after the first frame, so the label keeps its Spanish text until the scene
    // is loaded again.
    LanguageManager::currentLang = "EN";
    engine.runFrame(1.0f / 30);
    EXPECT_EQ(text->text, "Tienda");
}

TEST_F(TranslatorTest, MissingKeyGivesAnEmptyTextAndAWarning) {
    for (const char* language : {"EN", "SP"}) {
        SCOPED_TRACE(language);
        eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, language);
        // Keys are case-sensitive: "LANG_SHOP" exists, this spelling does not. The log is not
        // cleared between the two passes, but the warning names the language, so one cannot pass
        // for the other.
        eng::TextMesh* text = open({.key = "lang_shop"});
        engine.runFrame(1.0f / 30);
        EXPECT_EQ(text->text, "");
        EXPECT_TRUE(eng::Log::contains(std::string("No ") + language + " text for key \"lang_shop\""));
    }
}

TEST_F(TranslatorTest, ObjectWithoutTextIsReported) {
    // Built by hand because open() puts a text on its label, and here the Translator's object must
    // have none.
    eng::SceneManager::registerScene("Options", 20, [] {
        eng::GameObject::create("LanguageManager", "LanguageManager")->addComponent<LanguageManager>();
        eng::GameObject::create("Picture")->addComponent<Translator>()->langEntry = "LANG_SHOP";
    });
    ASSERT_TRUE(eng::SceneManager::loadNow("Options"));
    engine.runFrame(1.0f / 30);
    EXPECT_TRUE(eng::Log::contains("Translator on \"Picture\" has no 3D text to translate"));
}
