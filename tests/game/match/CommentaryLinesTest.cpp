/*
 * Loads the commentary clips into a voice player and checks what ends up in its lists. The first
 * test goes through a table of events, each with its English and Spanish list, and checks the
 * number, names, length and loudness of the clips. The second feeds a hand-written index through
 * the reader and checks that good lines are kept while bad ones leave a message in the log. Both
 * clear the shared log first, so what they find there is their own.
 */
#include "game/match/CommentaryLines.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "game/match/MasterVoicePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

using V = MasterVoicePlayer;

// Pairs an event with the two lists that serve it. Pointers to members let one table work on
// whichever voice player a test creates. The event text is also part of the clip names, so it must
// be spelt as they are: BadShoot belongs to englishBadShot, but its clips start with
// voice_en_BadShoot_.
struct EventLists {
    std::string event;
    V::ClipList V::*english;
    V::ClipList V::*spanish;
};

// Every event the match raises.
const EventLists raisedEvents[] = {
    {"MatchStart", &V::englishMatchStart, &V::spanishMatchStart},
    {"Goal", &V::englishGoals, &V::spanishGoals},
    {"MatchTie", &V::englishMatchTie, &V::spanishMatchTie},
    {"GameGoalkeeper", &V::englishGoalkeeper, &V::spanishGoalkeeper},
    {"GameStatus", &V::englishGameStatus, &V::spanishGameStatus},
    {"HitPost", &V::englishHitPost, &V::spanishHitPost},
    {"GoodShoot", &V::englishGoodShoot, &V::spanishGoodShoot},
    {"BadShoot", &V::englishBadShot, &V::spanishBadShot},
    {"UnitCollision", &V::englishUnitCollision, &V::spanishUnitCollision},
};

// Loudest sample regardless of sign, or 0 for a clip without samples. Widening to int lets -32768
// become 32768, which 16 bits cannot hold.
int peakOf(const eng::AudioClip& clip) {
    int peak = 0;
    for (std::int16_t sample : clip.samples()) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

} // namespace

TEST(CommentaryLines, EveryRaisedEventHasSeveralSpokenLinesInBothLanguages) {
    eng::Log::clear();
    MasterVoicePlayer voice;
    ASSERT_TRUE(loadCommentaryLines(voice));
    // The message is built only on failure, so front() is not called on an empty log.
    EXPECT_TRUE(eng::Log::lines().empty()) << eng::Log::lines().front();

    for (const EventLists& lists : raisedEvents) {
        for (auto [list, prefix] :
             {std::pair{lists.english, "voice_en_"}, std::pair{lists.spanish, "voice_sp_"}}) {
            const V::ClipList& clips = voice.*list;
            const std::string expectedName = prefix + lists.event + "_";
            EXPECT_GE(clips.size(), 3u) << expectedName;
            for (const auto& clip : clips) {
                // Stops the test here on a null clip, because the checks below dereference it.
                ASSERT_TRUE(clip) << expectedName;
                // Searching backwards from position 0 can match only at the start, so a result of
                // 0 means the name has this prefix.
                EXPECT_EQ(clip->name().rfind(expectedName, 0), 0u) << clip->name();
                // A short spoken line, levelled: audible and clear of full scale.
                EXPECT_GE(clip->length(), 0.5) << clip->name();
                EXPECT_LE(clip->length(), 3.0) << clip->name();
                EXPECT_GT(peakOf(*clip), 8000) << clip->name();
                EXPECT_LT(peakOf(*clip), 31000) << clip->name();
            }
        }
    }
    // These four lists are not in the table, so they are just checked for having something in
    // them.
    EXPECT_FALSE(voice.englishVoices.empty());
    EXPECT_FALSE(voice.spanishVoices.empty());
    EXPECT_FALSE(voice.englishMatchEnd.empty());
    EXPECT_FALSE(voice.spanishMatchEnd.empty());

    // If a load appended instead of replacing, the count would double here.
    const size_t goals = voice.spanishGoals.size();
    ASSERT_TRUE(loadCommentaryLines(voice));
    EXPECT_EQ(voice.spanishGoals.size(), goals) << "a second load replaces the lines";
}

TEST(CommentaryLines, BadIndexLinesAreReportedAndSkipped) {
    eng::Log::clear();
    MasterVoicePlayer voice;
    std::istringstream index("Goal voice_sp_Goal_1\n"
                             "\n"
                             "Goal\n"
                             "Gaol voice_sp_Goal_1\n"
                             "Goal voice_sp_Goal_1 voice_sp_Goal_2\n"
                             "Goal voice_sp_Goal_99\n"
                             "Goal ../voice_sp_Goal_1\n"
                             "MatchEnd voice_sp_MatchEnd_1\n");
    // The result is false as soon as lines were refused, although the good ones are loaded all the
    // same. Passing false as the second argument fills the Spanish lists.
    EXPECT_FALSE(readCommentaryIndex(voice, false, index, "test.index"));

    ASSERT_EQ(voice.spanishGoals.size(), 1u);
    EXPECT_EQ(voice.spanishGoals[0]->name(), "voice_sp_Goal_1");
    EXPECT_EQ(voice.spanishMatchEnd.size(), 1u);
    EXPECT_TRUE(voice.englishGoals.empty());
    EXPECT_TRUE(eng::Log::contains("test.index line 3: expected a list name and a clip name, not \"Goal\""));
    EXPECT_TRUE(eng::Log::contains("test.index line 4: no commentary list \"Gaol\""));
    EXPECT_TRUE(eng::Log::contains("test.index line 5: expected a list name and a clip name"));
    EXPECT_TRUE(eng::Log::contains("voice_sp_Goal_99.wav\": file is missing"));
    EXPECT_TRUE(eng::Log::contains("\"../voice_sp_Goal_1\": not a valid sound name"));
}
