/*
 * Shows and changes the stored language, music and CPU level. First awake draws the stored values
 * and screenStart registers the buttons; each settings tap then updates the stored key and the
 * picture or label at once, so leaving has nothing to save. A language tap changes only the stored
 * key, which LanguageManager makes current in its next awake.
 */
#include "game/shell/OptionsManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/MusicPlayer.h"

using eng::PlayerPrefs;

namespace {

void showPicture(eng::GameObject* object, const std::shared_ptr<eng::Texture>& picture) {
    if (!object) {
        return;
    }
    if (auto* renderer = object->getComponent<eng::Renderer>()) {
        renderer->material.texture = picture;
    }
}

} // namespace

// Level 1 is hard and any other value classic; the text comes in the language current now, not one
// just picked on this screen.
std::string OptionsManager::cpuLevelText(int level) {
    return LanguageManager::Translate(level == 1 ? "LANG_OPTIONS_CPU_HARD" : "LANG_OPTIONS_CPU_CLASSIC");
}

void OptionsManager::awake() {
    const std::string stored = PlayerPrefs::getString(prefkeys::GAME_LANGUAGE);
    // A code that is neither of the two leaves the preview and langIndex unchanged.
    if (stored == LanguageManager::english) {
        showLanguage(0);
    } else if (stored == LanguageManager::spanish) {
        showLanguage(1);
    }
    showMusic(PlayerPrefs::getInt(prefkeys::GlobalMusicPlay) == 1);
    if (cpuLevelLabel) {
        cpuLevelLabel->text = cpuLevelText(PlayerPrefs::getInt(prefkeys::CpuLevel));
    }
}

void OptionsManager::screenStart() {
    onButton("Btn-LNext", {.sound = tapSfx, .action = [this] { toggleLanguage(); }});
    onButton("Btn-LPrev", {.sound = tapSfx, .action = [this] { toggleLanguage(); }});
    onButton("MusicBtn-On", {.sound = tapSfx, .action = [this] { setMusic(true); }});
    onButton("MusicBtn-Off", {.sound = tapSfx, .action = [this] { setMusic(false); }});
    onButton("Btn-CpuLevel", {.sound = tapSfx, .action = [this] { toggleCpuLevel(); }});
    for (const char* leave : {"Btn-Done", "Btn-Back"}) {
        onButton(leave, {.sound = doneSfx, .delay = leaveDelay, .action = [] {
                             eng::SceneManager::loadScene("Menu-c#");
                         }});
    }
}

void OptionsManager::showLanguage(int index) {
    langIndex = index;
    showPicture(langPreviewPlane, langTextures[static_cast<size_t>(index)]);
    if (langPreviewName) {
        langPreviewName->text = index == 0 ? "English" : "Español";
    }
}

void OptionsManager::toggleLanguage() {
    // With two languages, next and previous are the same step: 0 goes to 1, anything else to 0.
    const int next = langIndex != 0 ? 0 : 1;
    showLanguage(next);
    PlayerPrefs::setString(prefkeys::GAME_LANGUAGE,
                           std::string(next == 0 ? LanguageManager::english : LanguageManager::spanish));
}

void OptionsManager::showMusic(bool on) {
    // Texture 0 marks the chosen button and texture 1 the other: with music off, button 0 gets
    // texture 1 and button 1 gets texture 0.
    showPicture(musicButtons[0], checkTextures[on ? 0 : 1]);
    showPicture(musicButtons[1], checkTextures[on ? 1 : 0]);
}

void OptionsManager::setMusic(bool on) {
    PlayerPrefs::setInt(prefkeys::GlobalMusicPlay, on ? 1 : 0);
    // The running player reads this flag, not the stored key, at the next scene load; the key is
    // read in its awake.
    MusicPlayer::globalMusicPlayFlag = on;
    showMusic(on);
}

void OptionsManager::toggleCpuLevel() {
    // Any stored value but 1 becomes 1, and 1 becomes 0.
    const int level = PlayerPrefs::getInt(prefkeys::CpuLevel) == 1 ? 0 : 1;
    PlayerPrefs::setInt(prefkeys::CpuLevel, level);
    if (cpuLevelLabel) {
        cpuLevelLabel->text = cpuLevelText(level);
    }
}
