/*
 * Builds the options screen as three rows, for language, music and computer level, with a label on
 * the left and controls on the right. The controls are made first; then an OptionsManager is
 * created and given those whose look or text changes. The arrows, Done and Back are not handed to
 * it as pointers, so their names must stay as they are.
 */
#include "game/scenes/OptionsBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/scenes/ScreenKit.h"
#include "game/scenes/ScreenPictures.h"
#include "game/shell/OptionsManager.h"

using eng::GameObject;
using eng::Vec3;
namespace palette = screenkit::palette;

namespace scenes {
namespace {

// Rows of the card, top to bottom; the labels stand left of the controls.
constexpr float kLanguageRow = 2.6f;
// Moving a row value shifts its label and its controls together, since both are placed from it.
constexpr float kMusicRow = -1.3f;
constexpr float kCpuRow = -4.0f;
// Labels are right-aligned, so this is where their text ends. The leftmost control, the
// previous-language arrow, starts at 2.8 - 3.3 - 0.7 = -1.2, which leaves 2 units between them.
constexpr float kLabelX = -3.2f;
constexpr float kControlX = 2.8f;
constexpr float kDepth = -0.1f; // controls in front of the card

// Keeps the labels in one column and one style, so that a row only supplies its height and its
// text.
GameObject* rowLabel(const std::string& name, float y, const std::string& text, const char* key) {
    return screenkit::label(name, {kLabelX, y, kDepth}, 0.9f, text, key, palette::text,
                            eng::TextAnchor::MiddleRight);
}

} // namespace

void buildOptionsScene() {
    screenkit::cardScreen("Options", "Options", "LANG_OPTIONS_LABEL");

    rowLabel("LanguageLabel", kLanguageRow, "Language", "LANG_OPTIONS_LANG");
    const Vec3 arrow{1.4f, 1.4f, 1};
    screenkit::button({.name = "Btn-LPrev",
                       .position = {kControlX - 3.3f, kLanguageRow, kDepth},
                       .size = arrow,
                       .label = "<"});
    screenkit::button({.name = "Btn-LNext",
                       .position = {kControlX + 3.3f, kLanguageRow, kDepth},
                       .size = arrow,
                       .label = ">"});
    // The picture is raised by 0.25 to make room for the language name below it. It runs from x =
    // 1.0 to 4.6, between the inner edges of the arrows at 0.2 and 5.4.
    auto* preview = scenekit::quad("LangPreviewPlane", {kControlX, kLanguageRow + 0.25f, kDepth},
                                   {3.6f, 2.16f, 1}, {1, 1, 1, 1});
    auto* languageName = scenekit::text("LangPreviewName", {kControlX, kLanguageRow - 1.35f, kDepth}, 0.6f,
                                        palette::text, "English");

    rowLabel("MusicLabel", kMusicRow, "Music", "LANG_OPTIONS_MUSIC");
    // Two buttons 3.2 wide with centres 3.6 apart cover x from -0.6 to 6.2, exactly the width of
    // the 6.8 wide level button below. Changing one of these sizes breaks that alignment.
    const Vec3 choice{3.2f, 1.3f, 1};
    auto* musicOn = screenkit::button({.name = "MusicBtn-On",
                                       .position = {kControlX - 1.8f, kMusicRow, kDepth},
                                       .size = choice,
                                       .colour = {1, 1, 1, 1},
                                       .label = "On",
                                       .labelKey = "LANG_OPTIONS_ON"});
    auto* musicOff = screenkit::button({.name = "MusicBtn-Off",
                                        .position = {kControlX + 1.8f, kMusicRow, kDepth},
                                        .size = choice,
                                        .colour = {1, 1, 1, 1},
                                        .label = "Off",
                                        .labelKey = "LANG_OPTIONS_OFF"});

    auto* cpuLevel = screenkit::button({.name = "Btn-CpuLevel",
                                        .position = {kControlX, kCpuRow, kDepth},
                                        .size = {6.8f, 1.3f, 1},
                                        .label = "CPU: Classic"});

    screenkit::button({.name = "Btn-Done",
                       .position = {0, -7.0f, kDepth},
                       .size = {5, 1.4f, 1},
                       .colour = palette::go,
                       .label = "Done",
                       .labelKey = "LANG_GAME_BTN_DONE"});
    screenkit::button({.name = "Btn-Back",
                       .position = {-11.2f, 8.4f, kDepth},
                       .size = {3.6f, 1.2f, 1},
                       .colour = palette::stop,
                       .label = "Menu",
                       .labelKey = "LANG_GAME_BTN_MENU"});

    auto* controller = scenekit::object("OptionsController", "Untagged", {0, 0, 0});
    controller->addComponent<eng::AudioSource>();
    auto* options = controller->addComponent<OptionsManager>();
    options->tapSfx = eng::AudioClip::load("tap");
    options->doneSfx = eng::AudioClip::load("card");
    options->langPreviewPlane = preview;
    // The position in this list is the number passed to languageFlag, so new languages go at the
    // end to keep the existing ones in place. Entry 0 is also the picture put on the preview
    // below.
    options->langTextures = {screenpictures::languageFlag(0), screenpictures::languageFlag(1)};
    options->langPreviewName = languageName->getComponent<eng::TextMesh>();
    // On comes first, then Off. The order carries the meaning, as the controller gets no other
    // hint which button is which.
    options->musicButtons = {musicOn, musicOff};
    // Here the index means chosen (0) or not chosen (1), not On or Off as in the list above.
    options->checkTextures = {screenpictures::choiceLook(true), screenpictures::choiceLook(false)};
    // The label is a child named after the button plus "-Label", so renaming the button means
    // changing this string too.
    options->cpuLevelLabel =
        cpuLevel->transform().find("Btn-CpuLevel-Label")->gameObject().getComponent<eng::TextMesh>();
    // what a first visit shows before a language was ever chosen
    preview->getComponent<eng::MeshRenderer>()->material.texture = options->langTextures[0];
}

} // namespace scenes
