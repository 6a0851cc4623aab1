/*
 * Plays spoken commentary in English or Spanish, either a random line for a named match event or
 * one line chosen by its number. Both ways share the canPlayClip gate: a request closes it and
 * starts coolDown, which opens it again after a random wait. A forced event passes a closed gate.
 * The chosen clip is then handed to the audio source found or added in awake, so awake must run
 * before the first request.
 */
#include "game/match/MasterVoicePlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/match/GlobalGameManager.h"
#include "game/shell/LanguageManager.h"

void MasterVoicePlayer::awake() {
    canPlayClip = true;
    source_ = gameObject().getComponent<eng::AudioSource>();
    if (!source_) {
        source_ = gameObject().addComponent<eng::AudioSource>();
    }
}

// The wait is drawn anew for each request, between 6 and 12 seconds.
eng::Routine MasterVoicePlayer::coolDown() {
    co_await eng::waitSeconds(eng::Random::range(6.0f, 12.0f));
    canPlayClip = true;
}

// Returns null for an event name the table doesn't hold. The table is built once and stores
// pointers to members rather than to lists, so it serves any instance; each pair has English first
// and Spanish second.
const MasterVoicePlayer::ClipList* MasterVoicePlayer::eventList(const std::string& state,
                                                                bool english) const {
    static const std::map<std::string,
                          std::pair<ClipList MasterVoicePlayer::*, ClipList MasterVoicePlayer::*>>
        lists{
            {"MatchStart", {&MasterVoicePlayer::englishMatchStart, &MasterVoicePlayer::spanishMatchStart}},
            {"Goal", {&MasterVoicePlayer::englishGoals, &MasterVoicePlayer::spanishGoals}},
            {"MatchTie", {&MasterVoicePlayer::englishMatchTie, &MasterVoicePlayer::spanishMatchTie}},
            {"GameGoalkeeper",
             {&MasterVoicePlayer::englishGoalkeeper, &MasterVoicePlayer::spanishGoalkeeper}},
            {"GameStatus", {&MasterVoicePlayer::englishGameStatus, &MasterVoicePlayer::spanishGameStatus}},
            {"HitPost", {&MasterVoicePlayer::englishHitPost, &MasterVoicePlayer::spanishHitPost}},
            {"GoodShoot", {&MasterVoicePlayer::englishGoodShoot, &MasterVoicePlayer::spanishGoodShoot}},
            {"BadShoot", {&MasterVoicePlayer::englishBadShot, &MasterVoicePlayer::spanishBadShot}},
            {"UnitCollision",
             {&MasterVoicePlayer::englishUnitCollision, &MasterVoicePlayer::spanishUnitCollision}},
            {"TimeLow", {&MasterVoicePlayer::englishTimeLow, &MasterVoicePlayer::spanishTimeLow}},
        };
    auto found = lists.find(state);
    if (found == lists.end()) {
        return nullptr;
    }
    return &(this->*(english ? found->second.first : found->second.second));
}

void MasterVoicePlayer::playVoiceEvent(const std::string& state, int forcePlay) {
    // Only a forcePlay of exactly 1 gets past the closed gate.
    if (forcePlay != 1 && !canPlayClip) {
        return;
    }
    canPlayClip = false;
    startRoutine(coolDown());
    // Once the match is finished no line starts, not even a forced one.
    if (GlobalGameManager::gameIsFinished) {
        return;
    }
    // another language, or an event without lines, keeps the clip the source has
    std::shared_ptr<eng::AudioClip> next = source_->clip;
    const std::string& lang = LanguageManager::currentLang;
    if (lang == LanguageManager::english || lang == LanguageManager::spanish) {
        const ClipList* list = eventList(state, lang == LanguageManager::english);
        // An empty list must be skipped, because the upper bound of the random pick would be -1.
        if (list && !list->empty()) {
            next = (*list)[static_cast<size_t>(eng::Random::range(0, static_cast<int>(list->size()) - 1))];
        }
    }
    source_->playUnlessPlaying(next);
}

// Unlike playVoiceEvent, this has no way to force a line and doesn't look at whether the match is
// finished.
void MasterVoicePlayer::playVoiceClip(int clipID) {
    if (!canPlayClip) {
        return;
    }
    canPlayClip = false;
    startRoutine(coolDown());
    const std::string& lang = LanguageManager::currentLang;
    // Any other language gives a null list, which the check below treats like a number out of
    // range.
    const ClipList* list = lang == LanguageManager::english   ? &englishVoices
                           : lang == LanguageManager::spanish ? &spanishVoices
                                                              : nullptr;
    // an id outside the list keeps the current line rather than reading past the list
    std::shared_ptr<eng::AudioClip> next = source_->clip;
    // With three clips the numbers 0 to 2 are accepted; -1 and 3 are not.
    if (list && clipID >= 0 && clipID < static_cast<int>(list->size())) {
        next = (*list)[static_cast<size_t>(clipID)];
    }
    source_->playUnlessPlaying(next);
}
