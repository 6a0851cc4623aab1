/*
 * Chooses background music on scene loads: awake sets up the stored preference, a looping
 * AudioSource and a scene listener, and levelLoaded then decides between silence, menu music and a
 * random match track. The object outlives scene changes, so the listener keeps answering until
 * onDestroy removes it. The static globalMusicPlayFlag is read at each scene load, so a change to
 * it is heard from the next one.
 */
#include "game/shell/MusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"

using eng::PlayerPrefs;

void MusicPlayer::awake() {
    instance_ = this;
    if (!PlayerPrefs::hasKey(prefkeys::GlobalMusicPlay)) {
        PlayerPrefs::setInt(prefkeys::GlobalMusicPlay, 1);
    }
    // The stored choice holds from the first scene on: music switched off stays off.
    globalMusicPlayFlag = PlayerPrefs::getInt(prefkeys::GlobalMusicPlay) == 1;
    // Reuses the object's source or adds one, so levelLoaded can use source_ without a null check.
    source_ = gameObject().getComponent<eng::AudioSource>();
    if (!source_) {
        source_ = gameObject().addComponent<eng::AudioSource>();
    }
    source_->loop = true;
    listener_ = eng::SceneManager::addSceneLoadedListener(
        [this](const std::string& name, int buildIndex) { levelLoaded(name, buildIndex); });
}

void MusicPlayer::start() {
    eng::GameObject::dontDestroyOnLoad(&gameObject());
}

void MusicPlayer::onDestroy() {
    eng::SceneManager::removeSceneLoadedListener(listener_);
    // A newer player may have taken the slot in its awake; only the current one clears it.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void MusicPlayer::levelLoaded(const std::string&, int buildIndex) {
    eng::Log::info("Level Loaded: " + std::to_string(buildIndex));
    if (!globalMusicPlayFlag) {
        source_->setEnabled(false);
        source_->stop();
        return;
    }
    source_->setEnabled(true);
    std::shared_ptr<eng::AudioClip> wanted = menuBgm;
    if (buildIndex == gameSceneIndex || buildIndex == penaltySceneIndex) {
        eng::Log::info("Playing GAME music...");
        source_->volume = matchVolume;
        // With no match tracks, size() - 1 would wrap round to a huge index, so the menu track
        // stays chosen, at match volume.
        if (!gameBgm.empty()) {
            std::uniform_int_distribution<size_t> pick(0, gameBgm.size() - 1);
            wanted = gameBgm[pick(trackChooser_)];
        }
    } else {
        eng::Log::info("Playing MENU music...");
        source_->volume = menuVolume;
    }
    // The track carries on across screens that want the same one; another track starts afresh.
    if (!source_->isPlaying() || playing_ != wanted) {
        source_->clip = wanted;
        playing_ = wanted;
        source_->play();
    }
}
