/*
 * Follows one MusicPlayer through scene changes and checks which clip it plays, how loud, and
 * whether it plays at all. The fixture registers scenes under real build indexes, and the first
 * one loaded creates the player that the later ones find again. Each load() is followed by one
 * frame, after which the tests look at the player's AudioSource. The on/off choice comes from a
 * preference at first and from a static flag afterwards.
 */
#include "game/shell/MusicPlayer.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"
#include "game/scenes/ScreenKit.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using eng::PlayerPrefs;

namespace {

// One second of silence: 44100 zero samples at 44100 per second. Each call makes a separate
// object, so the tests can tell tracks apart by pointer.
std::shared_ptr<eng::AudioClip> track(const char* name) {
    return std::make_shared<eng::AudioClip>(name, std::vector<std::int16_t>(44100), 44100);
}

} // namespace

// Scenes of the build list, each carrying the music player (made by the first, found by the rest).
class MusicPlayerTest : public TempPrefs {
  protected:
    void SetUp() override {
        TempPrefs::SetUp();
        eng::Log::clear();
        engine_ = std::make_unique<eng::Engine>();
        for (auto [name, index] : {std::pair{"Menu-c#", 1},
                                   {"Config-c#", 2},
                                   {"Game-c#", 11},
                                   {"Penalty-c#", 12},
                                   {"Options", 14},
                                   {"MoreGames", 17}}) {
            // The builder keeps a pointer to the fixture for its tracks, so it may run only while
            // the fixture lives.
            eng::SceneManager::registerScene(name, index, [this] {
                // The player of an earlier scene is still alive; a second one here would break the
                // single-instance rule the tests check.
                if (MusicPlayer::instance()) {
                    return;
                }
                auto* object = eng::GameObject::create("MusicPlayer");
                object->addComponent<eng::AudioSource>();
                auto* player = object->addComponent<MusicPlayer>();
                // The tracks are assigned after addComponent(), so the player can't rely on having
                // them at the moment it is added.
                player->menuBgm = menu_;
                player->gameBgm = {match1_, match2_};
            });
        }
    }
    // Ending the engine first also ends the player, and the next test needs its first scene to
    // make a new one holding its own tracks.
    void TearDown() override {
        engine_.reset();
        TempPrefs::TearDown();
    }

    void load(const char* scene) {
        ASSERT_TRUE(eng::SceneManager::loadNow(scene));
        engine_->runFrame(1.0f / 30);
    }
    // Needs a loaded scene, because instance() is dereferenced unchecked.
    eng::AudioSource& source() {
        return *MusicPlayer::instance()->gameObject().getComponent<eng::AudioSource>();
    }

    std::shared_ptr<eng::AudioClip> menu_ = track("menu"), match1_ = track("match1"),
                                    match2_ = track("match2");
    std::unique_ptr<eng::Engine> engine_;
};

TEST_F(MusicPlayerTest, TrackAndVolumeFollowTheBuildIndexOfEachLoadedScene) {
    struct Case {
        const char* scene;
        int index;
        bool match;
    };
    load("Menu-c#");
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::GlobalMusicPlay), 1) << "a fresh install wants music";
    // Match music belongs to 11 and 12, menu music to 1, 2, 14 and 17. With 14 and 17 in the list,
    // a plain "11 and above" rule would fail. The last two cases go from menu to menu, so staying
    // on a track is covered as well as switching.
    for (const Case& c :
         {Case{"Menu-c#", 1, false}, Case{"Game-c#", 11, true}, Case{"Options", 14, false},
          Case{"Penalty-c#", 12, true}, Case{"Config-c#", 2, false}, Case{"MoreGames", 17, false}}) {
        SCOPED_TRACE(c.scene);
        // Without this, a message from an earlier round could satisfy the checks.
        eng::Log::clear();
        load(c.scene);
        EXPECT_TRUE(eng::Log::contains("Level Loaded: " + std::to_string(c.index)));
        EXPECT_TRUE(eng::Log::contains(c.match ? "Playing GAME music..." : "Playing MENU music..."));
        EXPECT_TRUE(source().isPlaying());
        EXPECT_TRUE(source().loop);
        EXPECT_FLOAT_EQ(source().volume, c.match ? 0.2f : 0.35f);
        if (c.match) {
            // The match track is drawn at random, so either one is right.
            EXPECT_TRUE(source().clip == match1_ || source().clip == match2_);
        } else {
            EXPECT_EQ(source().clip, menu_);
        }
    }
}

TEST_F(MusicPlayerTest, OnePlayerSurvivesSceneChangesAndPicksEveryMatchTrack) {
    load("Menu-c#");
    MusicPlayer* first = MusicPlayer::instance();
    std::set<const eng::AudioClip*> picked;
    for (int i = 0; i < 20; ++i) {
        load(i % 2 ? "Game-c#" : "Options");
        EXPECT_EQ(MusicPlayer::instance(), first);
        // Odd rounds load the match scene: 10 of the 20 loads draw a track, with a menu track in
        // between each time.
        if (i % 2) {
            picked.insert(source().clip.get());
        }
    }
    EXPECT_EQ(picked.size(), 2u) << "both match tracks, chosen at random";
}

TEST_F(MusicPlayerTest, MusicSwitchedOffStaysSilentUntilSwitchedOn) {
    // Must be stored before the first load, when the new player takes its flag from the
    // preference. Later in this test the flag is changed directly and the preference stays 0.
    PlayerPrefs::setInt(prefkeys::GlobalMusicPlay, 0);
    load("Menu-c#");
    EXPECT_FALSE(MusicPlayer::globalMusicPlayFlag) << "the stored choice holds from the first scene";
    load("Game-c#");
    EXPECT_FALSE(source().isPlaying());
    // Silence also means a disabled source, not just a stopped one.
    EXPECT_FALSE(source().enabled());

    MusicPlayer::globalMusicPlayFlag = true; // what the Options screen does
    load("Menu-c#");
    EXPECT_TRUE(source().isPlaying());
    MusicPlayer::globalMusicPlayFlag = false;
    load("Options");
    EXPECT_FALSE(source().isPlaying());
}
