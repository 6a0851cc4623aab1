#pragma once

#include "engine/scene/Behaviour.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
class AudioSource;
} // namespace eng

// The background music of the whole program: one object, kept across scene changes, that picks the
// menu or a match track whenever a scene is loaded.
class MusicPlayer : public eng::Behaviour {
  public:
    static constexpr float matchVolume = 0.2f;
    static constexpr float menuVolume = 0.35f;
    static constexpr int gameSceneIndex = 11;    // "Game-c#"
    static constexpr int penaltySceneIndex = 12; // "Penalty-c#"

    // Music wanted; the Options screen sets it, the next scene load follows it.
    static inline bool globalMusicPlayFlag = false;

    std::shared_ptr<eng::AudioClip> menuBgm;
    std::vector<std::shared_ptr<eng::AudioClip>> gameBgm;

    // The one player of the run, or none before the first scene that carries it.
    static MusicPlayer* instance() { return instance_; }

    void awake() override;
    void start() override;
    void onDestroy() override;

    void levelLoaded(const std::string& name, int buildIndex);

  private:
    static inline MusicPlayer* instance_ = nullptr;
    int listener_ = -1;
    eng::AudioSource* source_ = nullptr;
    std::shared_ptr<eng::AudioClip> playing_;
    // Its own random source: whether music plays never shifts the seeded one the match draws from.
    std::minstd_rand trackChooser_{20261224};
};
