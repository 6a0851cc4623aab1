#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/match/MasterVoicePlayer.h"
#include "game/shell/LanguageManager.h"
#include "tests/support/MatchFixture.h"

class CommentaryScene : public MatchFixture {
  protected:
    void TearDown() override {
        LanguageManager::currentLang.clear();
        MatchFixture::TearDown();
    }
};

TEST_F(CommentaryScene, ForcedGoalPlaysALineOfTheCurrentLanguage) {
    for (const char* language : {"SP", "EN"}) {
        SCOPED_TRACE(language);
        LanguageManager::currentLang = language;
        load();
        frames(1);
        auto* commentator = eng::GameObject::findWithTag("MasterVoicePlayer");
        ASSERT_NE(commentator, nullptr);
        auto* source = commentator->getComponent<eng::AudioSource>();
        ASSERT_NE(source, nullptr);
        ASSERT_FALSE(source->isPlaying());

        commentator->getComponent<MasterVoicePlayer>()->playVoiceEvent("Goal", 1);
        ASSERT_TRUE(source->clip);
        const std::string expected = std::string(language) == "SP" ? "voice_sp_Goal_" : "voice_en_Goal_";
        EXPECT_EQ(source->clip->name().rfind(expected, 0), 0u) << source->clip->name();
        EXPECT_TRUE(source->isPlaying());
    }
}
