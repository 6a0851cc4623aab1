/*
 * Raises commentary events in a loaded match scene and looks at the clip and state of the
 * commentator's audio source. One test checks that the stored language picks the clip; the other
 * follows the cool-down through forced and unforced events up to the end of the match. The current
 * language and the cool-down flag are static, so they are shared beyond a single scene object.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/match/MasterVoicePlayer.h"
#include "game/shell/LanguageManager.h"
#include "tests/support/MatchFixture.h"

class CommentaryScene : public MatchFixture {
  protected:
    // The language is static and would otherwise carry over into the next test.
    void TearDown() override {
        LanguageManager::currentLang.clear();
        MatchFixture::TearDown();
    }
};

TEST_F(CommentaryScene, ForcedGoalPlaysALineOfTheCurrentLanguage) {
    for (const char* language : {"SP", "EN"}) {
        SCOPED_TRACE(language);
        // Must be stored before the load, so each pass loads the scene anew.
        eng::PlayerPrefs::setString("GAME_LANGUAGE", language); // the scene's language manager reads it
        load();
        frames(1);
        auto* commentator = eng::GameObject::findWithTag("MasterVoicePlayer");
        ASSERT_NE(commentator, nullptr);
        auto* source = commentator->getComponent<eng::AudioSource>();
        ASSERT_NE(source, nullptr);
        // Silence beforehand means that the playing seen below comes from the event.
        ASSERT_FALSE(source->isPlaying());

        // The second argument 1 forces the line through the cool-down; 0 leaves it subject to it.
        commentator->getComponent<MasterVoicePlayer>()->playVoiceEvent("Goal", 1);
        ASSERT_TRUE(source->clip);
        const std::string expected = std::string(language) == "SP" ? "voice_sp_Goal_" : "voice_en_Goal_";
        EXPECT_EQ(source->clip->name().rfind(expected, 0), 0u) << source->clip->name();
        EXPECT_TRUE(source->isPlaying());
    }
}

TEST_F(CommentaryScene, TheCoolDownGatesUnforcedEventsAndTheEndSilencesEverything) {
    LanguageManager::currentLang = "EN";
    load();
    // the commentator alone: no start sequence and no random prompts of the match controller
    eng::GameObject::findWithTag("GameController")->setActive(false);
    frames(1);
    auto* commentator = eng::GameObject::findWithTag("MasterVoicePlayer");
    auto& voice = *commentator->getComponent<MasterVoicePlayer>();
    auto& source = *commentator->getComponent<eng::AudioSource>();
    // Gives an empty name while no clip is set, so names can be compared at any time.
    auto clipName = [&source] { return source.clip ? source.clip->name() : std::string(); };

    voice.playVoiceEvent("Goal", 1);
    const std::string goalLine = clipName();
    seconds(3);
    voice.playVoiceEvent("HitPost", 0);
    EXPECT_EQ(clipName(), goalLine) << "an unforced remark during the cool-down is ignored";

    seconds(12); // every cool-down is over and the goal line has ended
    ASSERT_TRUE(MasterVoicePlayer::canPlayClip);
    voice.playVoiceEvent("HitPost", 0);
    EXPECT_EQ(clipName().rfind("voice_en_HitPost_", 0), 0u);
    ASSERT_TRUE(source.isPlaying());
    voice.playVoiceEvent("Goal", 1);
    EXPECT_EQ(clipName().rfind("voice_en_Goal_", 0), 0u) << "forced through the cool-down";
    EXPECT_TRUE(source.isPlaying()) << "the post line goes on; the goal line waits for the next play";

    seconds(12);
    // The wait comes first so that the cool-down of the last goal line has run out, and the false
    // at the end stems from the refused event.
    GlobalGameManager::gameIsFinished = true;
    const std::string before = clipName();
    voice.playVoiceEvent("MatchTie", 1);
    EXPECT_EQ(clipName(), before) << "no line after the end whistle";
    EXPECT_FALSE(MasterVoicePlayer::canPlayClip) << "but the cool-down still starts";
}
