/*
 * Fills the commentator's clip lists from two index files, one for each language. A single table
 * ties each list name to its English and Spanish member, and clearing, reading and the final check
 * all go through it. loadCommentaryLines empties the lists, hands each index to
 * readCommentaryIndex and then looks for required events left without a clip. Problems are logged
 * and turn the result false, but loading carries on, so one run reports as many of them as it can.
 */
#include "game/match/CommentaryLines.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "game/match/MasterVoicePlayer.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

using ClipList = MasterVoicePlayer::ClipList;

// Pointers to members let one row name a list in either language without tying the table to a
// particular voice object.
struct ListSlot {
    std::string_view name; // the event name, or the name of a list no event plays
    ClipList MasterVoicePlayer::*english;
    ClipList MasterVoicePlayer::*spanish;
    bool raised; // the match reports this event, so it must have a line
};

using V = MasterVoicePlayer;
// The size must match the rows: with fewer rows the remaining slots would hold null member
// pointers, which listOf would then follow.
constexpr std::array<ListSlot, 12> slots{{
    {"MatchStart", &V::englishMatchStart, &V::spanishMatchStart, true},
    {"Goal", &V::englishGoals, &V::spanishGoals, true},
    {"MatchTie", &V::englishMatchTie, &V::spanishMatchTie, true},
    {"GameGoalkeeper", &V::englishGoalkeeper, &V::spanishGoalkeeper, true},
    {"GameStatus", &V::englishGameStatus, &V::spanishGameStatus, true},
    {"HitPost", &V::englishHitPost, &V::spanishHitPost, true},
    {"GoodShoot", &V::englishGoodShoot, &V::spanishGoodShoot, true},
    {"BadShoot", &V::englishBadShot, &V::spanishBadShot, true},
    {"UnitCollision", &V::englishUnitCollision, &V::spanishUnitCollision, true},
    {"TimeLow", &V::englishTimeLow, &V::spanishTimeLow, false},
    {"Voices", &V::englishVoices, &V::spanishVoices, false},
    {"MatchEnd", &V::englishMatchEnd, &V::spanishMatchEnd, false},
}};

const ListSlot* findSlot(std::string_view name) {
    for (const ListSlot& slot : slots) {
        if (slot.name == name) {
            return &slot;
        }
    }
    return nullptr;
}

ClipList& listOf(MasterVoicePlayer& voice, const ListSlot& slot, bool english) {
    return voice.*(english ? slot.english : slot.spanish);
}

} // namespace

// Appends to the lists without clearing them, so a caller that wants a fresh load empties them
// first. A bad line is skipped and the rest is still read.
bool readCommentaryIndex(MasterVoicePlayer& voice, bool english, std::istream& index,
                         const std::string& source) {
    bool ok = true;
    std::string line;
    for (int number = 1; std::getline(index, line); ++number) {
        std::istringstream words(line);
        std::string listName, clipName, extra;
        // Blank lines are passed over silently but still counted, so the logged line numbers match
        // the file.
        if (!(words >> listName)) {
            continue;
        }
        // Exactly two words are accepted: a list name alone fails the first test, and a third word
        // fails the second.
        if (!(words >> clipName) || (words >> extra)) {
            eng::Log::error(eng::cat("Commentary index ", source, " line ", number,
                                     ": expected a list name and a clip name, not \"", line, "\""));
            ok = false;
            continue;
        }
        const ListSlot* slot = findSlot(listName);
        if (!slot) {
            eng::Log::error(eng::cat("Commentary index ", source, " line ", number, ": no commentary list \"",
                                     listName, "\""));
            ok = false;
            continue;
        }
        auto clip = eng::AudioClip::load(clipName);
        if (!clip) {
            ok = false; // the clip loader has logged why
            continue;
        }
        listOf(voice, *slot, english).push_back(std::move(clip));
    }
    return ok;
}

bool loadCommentaryLines(MasterVoicePlayer& voice) {
    // Without this a second load would add every clip again.
    for (const ListSlot& slot : slots) {
        listOf(voice, slot, true).clear();
        listOf(voice, slot, false).clear();
    }
    const std::filesystem::path sounds = std::filesystem::path(BRASSFIELD_CONTENT_DIR) / "sounds";
    bool ok = true;
    for (bool english : {true, false}) {
        const std::string path = (sounds / (english ? "voice_en.index" : "voice_sp.index")).string();
        std::ifstream index(path);
        if (!index) {
            eng::Log::error(eng::cat("Cannot read the commentary index \"", path, "\""));
            ok = false;
            // Skipping the check below avoids nine more errors, one for each required event, when
            // the index itself could not be opened.
            continue;
        }
        // The call stands before "&& ok" so that an earlier failure does not short-circuit it and
        // leave the second language unread.
        ok = readCommentaryIndex(voice, english, index, path) && ok;
        for (const ListSlot& slot : slots) {
            if (slot.raised && listOf(voice, slot, english).empty()) {
                eng::Log::error(eng::cat("No ", english ? "English" : "Spanish", " commentary line for \"",
                                         slot.name, "\" in ", path));
                ok = false;
            }
        }
    }
    return ok;
}
