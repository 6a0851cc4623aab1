#include "content/generators/clips/Clips.h"

namespace clips {

namespace {

// Crowd sounds sit under the game's own effects, so they peak lower; the whistles are dense tones that
// sound loud at a lower peak.
constexpr ClipRecipe kRecipes[] = {
    {"whistle_start.wav", 0.6f, whistleStart},
    {"whistle_finish.wav", 0.6f, whistleFinish},
    {"kick.wav", 0.85f, kick},
    {"post_hit.wav", 0.8f, postHit},
    {"unit_hit.wav", 0.75f, unitHit},
    {"ball_hit.wav", 0.8f, ballHit},
    {"goal_cheer_1.wav", 0.8f, goalCheer1},
    {"goal_cheer_2.wav", 0.8f, goalCheer2},
    {"goal_cheer_3.wav", 0.8f, goalCheer3},
    {"crowd_chant_1.wav", 0.7f, crowdChant1},
    {"crowd_chant_2.wav", 0.7f, crowdChant2},
    {"crowd_chant_3.wav", 0.7f, crowdChant3},
    {"crowd_chant_4.wav", 0.7f, crowdChant4},
    {"coin.wav", 0.7f, coin},
    {"tap.wav", 0.6f, tap},
    {"card.wav", 0.7f, card},
    {"refusal.wav", 0.7f, refusal},
    {"xp_rise.wav", 0.6f, xpRise},
    {"goal_banner.wav", 0.8f, goalBanner},
    {"music_menu.wav", 0.6f, musicMenu, true},
    {"music_match_1.wav", 0.6f, musicMatch1, true},
    {"music_match_2.wav", 0.6f, musicMatch2, true},
};

} // namespace

std::span<const ClipRecipe> recipes() {
    return kRecipes;
}

} // namespace clips
