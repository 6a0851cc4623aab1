/*
 * Checks which picture a translated sign shows after its first frame, depending on the stored
 * language, the presence of a LanguageManager, the translation switch and the pictures supplied.
 * Each case goes through open(), which builds a small scene from a SceneSetup, loads it and runs
 * one frame; shown() then reads the name of the texture on the sign. Index 0 stands for English
 * and 1 for Spanish.
 */
#include "game/shell/ImageTranslator.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/LanguageManager.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The tests compare only the name; the 2 by 2 image is just there to make a texture.
std::shared_ptr<eng::Texture> picture(const char* name) {
    return std::make_shared<eng::Texture>(eng::Image(2, 2), name);
}

// The defaults describe the ordinary scene, so a case names only what differs. open() copies that
// many entries from the front of its list, so pictures must lie between 0 and 2.
struct SceneSetup {
    bool languageManager = true;
    bool enableTranslation = true;
    int pictures = 2; // how many of the English and Spanish pictures are set
};

} // namespace

class ImageTranslatorTest : public TempPrefs {
  protected:
    void SetUp() override {
        TempPrefs::SetUp();
        // A static that outlives scenes and tests, so it is cleared before and after each one.
        LanguageManager::currentLang.clear();
        eng::Log::clear();
    }

    void TearDown() override {
        LanguageManager::currentLang.clear();
        TempPrefs::TearDown();
    }

    // Opens a scene with a sign showing "placed", runs its first frame and returns the sign.
    ImageTranslator* open(const SceneSetup& setup) {
        // The setup is copied into the builder, while placed and pictures are read through this
        // when the scene loads. Each call registers the same name again, and the new builder has
        // to take the place of the last.
        eng::SceneManager::registerScene("ShopCard", 13, [this, setup] {
            auto* sign = eng::GameObject::create("Sign");
            sign->addComponent<eng::MeshRenderer>()->material.texture = placed;
            auto* translator = sign->addComponent<ImageTranslator>();
            translator->enableTranslation = setup.enableTranslation;
            translator->images.assign(pictures.begin(), pictures.begin() + setup.pictures);
            if (setup.languageManager) {
                eng::GameObject::create("LanguageManager", "LanguageManager")
                    ->addComponent<LanguageManager>();
            }
        });
        EXPECT_TRUE(eng::SceneManager::loadNow("ShopCard"));
        engine.runFrame(1.0f / 30);
        return eng::GameObject::find("Sign")->getComponent<ImageTranslator>();
    }

    static std::string shown(ImageTranslator* sign) {
        return sign->gameObject().getComponent<eng::MeshRenderer>()->material.texture->name();
    }

    eng::Engine engine;
    std::shared_ptr<eng::Texture> placed = picture("placed");
    std::vector<std::shared_ptr<eng::Texture>> pictures{picture("english"), picture("spanish")};
};

TEST_F(ImageTranslatorTest, FirstFrameShowsThePictureOfTheStoredLanguage) {
    struct Case {
        const char* stored; // nullptr: nothing stored
        SceneSetup setup;
        const char* shown;
        int langIndex;
    };
    // An unknown language such as "FR" falls back to English. With translation off the index is
    // still worked out, but the placed picture stays; without a manager the index remains 0 even
    // though "SP" is stored.
    const Case cases[] = {
        {nullptr, {}, "english", 0},
        {"SP", {}, "spanish", 1},
        {"FR", {}, "english", 0},
        {"SP", {.enableTranslation = false}, "placed", 1},
        {"SP", {.languageManager = false}, "placed", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? c.stored : "none") << " lm=" << c.setup.languageManager
                                        << " enabled=" << c.setup.enableTranslation);
        // Needed so that the case with nothing stored does not find the language of an earlier
        // case.
        eng::PlayerPrefs::deleteAll();
        if (c.stored) {
            eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, c.stored);
        }
        LanguageManager::currentLang = "SP"; // left over from an earlier scene
        ImageTranslator* sign = open(c.setup);
        EXPECT_EQ(shown(sign), c.shown);
        EXPECT_EQ(sign->langIndex, c.langIndex);
        EXPECT_EQ(sign->lm != nullptr, c.setup.languageManager);
    }
}

TEST_F(ImageTranslatorTest, MissingPictureKeepsThePlacedOneAndIsReported) {
    eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, "SP");
    // Only the English picture is set, so index 1 lies past the end of the list.
    EXPECT_EQ(shown(open({.pictures = 1})), "placed");
    EXPECT_TRUE(eng::Log::contains("ImageTranslator on \"Sign\" has no picture for language index 1"));

    eng::Log::clear();
    // Now the list has its second entry, but it is null, which must be handled like a missing one.
    pictures[1] = nullptr;
    EXPECT_EQ(shown(open({})), "placed");
    EXPECT_TRUE(eng::Log::contains("has no picture for language index 1"));

    eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, "EN");
    // A short list is no problem as long as the language in use has its picture.
    EXPECT_EQ(shown(open({.pictures = 1})), "english");
}
