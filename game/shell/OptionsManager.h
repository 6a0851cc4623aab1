#pragma once

#include "game/shell/TapScreen.h"

#include <array>
#include <memory>

namespace eng {
class AudioClip;
class GameObject;
class Texture;
class TextMesh;
} // namespace eng

// The Options screen: language (English or Spanish), music on or off, the computer's level, and
// the way back to the menu.
class OptionsManager : public TapScreen {
  public:
    static constexpr float leaveDelay = 0.75f;

    static inline bool canTap = false; // class-wide gate, kept across visits
    static inline int langIndex = 0;   // 0 English shown, 1 Spanish

    std::shared_ptr<eng::AudioClip> tapSfx, doneSfx;
    eng::GameObject* langPreviewPlane = nullptr;
    std::array<std::shared_ptr<eng::Texture>, 2> langTextures{};
    eng::TextMesh* langPreviewName = nullptr;       // the chosen language's own name, under the picture
    std::array<eng::GameObject*, 2> musicButtons{}; // "MusicBtn-On", "MusicBtn-Off"
    std::array<std::shared_ptr<eng::Texture>, 2> checkTextures{}; // chosen, not chosen
    eng::TextMesh* cpuLevelLabel = nullptr;                       // the label of "Btn-CpuLevel"

    OptionsManager() : TapScreen(tapstyles::OptionsManager, &canTap) {}

    void awake() override;
    void playSFX(const std::shared_ptr<eng::AudioClip>& clip) { playSfx(clip); }

    // The label of the computer's level (0 classic, 1 hard) in the current language.
    static std::string cpuLevelText(int level);

  private:
    void screenStart() override;
    void showLanguage(int index);
    void toggleLanguage();
    void showMusic(bool on);
    void setMusic(bool on);
    void toggleCpuLevel();
};
