/*
 * Lays out the tournament screen as a mirrored knockout bracket and hands its parts to a
 * TournamentManager. For each pairing bracket() joins two places to their winner's place through
 * line(), and slot() makes the flag discs that fill the manager's arrays round by round. Lines lie
 * at z 0 and slots nearer the camera, so lines can run right into slot centres and are covered
 * there. The manager is created first because the loop stores each slot in it as it draws.
 */
#include "game/scenes/TournamentBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Text.h"
#include "engine/scene/GameObject.h"
#include "game/match/TournamentManager.h"
#include "game/scenes/ScreenKit.h"
#include "game/scenes/UnitBuilder.h"

#include <array>

using eng::GameObject;
using eng::Vec3;
using scenekit::rgb;

namespace scenes {
namespace {

constexpr float kLineWidth = 0.14f;
constexpr eng::Vec4 kLine = rgb(120, 132, 150);
constexpr float kSlotDepth = -0.2f;

// A flag slot: the disc that shows a team's flag, on a ring that goes with it. An empty place
// stays behind it, for the rounds not played yet.
GameObject* slot(const std::string& name, Vec3 at, float diameter) {
    // The empty place is an object of its own while the ring is the flag's child, so switching the
    // flag off takes the ring along and leaves the question mark showing. Child sizes are
    // fractions of the parent: for a diameter of 2.5 the empty disc and the ring are both 2.85
    // across.
    auto* empty = scenekit::disc(name + "-Empty", {at.x, at.y, kSlotDepth + 0.05f}, diameter * 1.14f,
                                 screenkit::palette::muted);
    scenekit::disc(name + "-EmptyFace", {0, 0, -0.01f}, 0.86f, screenkit::palette::background, empty);
    scenekit::text(name + "-EmptyMark", {0, 0, -0.02f}, 0.45f, screenkit::palette::muted, "?",
                   eng::TextAnchor::MiddleCenter, empty);
    auto* flag = scenekit::disc(name, {at.x, at.y, kSlotDepth}, diameter, rgb(255, 255, 255));
    scenekit::disc(name + "-Ring", {0, 0, 0.02f}, 1.14f, screenkit::palette::edge, flag);
    return flag;
}

// Works for horizontal and vertical lines only; the quad spans both extents, so a slanted one
// would become a filled rectangle. A horizontal line gains half a width at each end to close the
// corners: from x -14 to -11.6 it is 2.4 + 0.14 = 2.54 long.
void line(Vec3 from, Vec3 to) {
    const Vec3 mid = (from + to) * 0.5f;
    const float sx = std::max(std::abs(to.x - from.x), kLineWidth);
    const float sy = std::max(std::abs(to.y - from.y), kLineWidth);
    scenekit::quad("BracketLine", {mid.x, mid.y, 0}, {sx + kLineWidth, sy, 1}, kLine);
}

// Joins two slots of a match to the slot of its winner.
void bracket(Vec3 upper, Vec3 lower, Vec3 winner) {
    // Slots at x -14 with a winner at -9.2 turn at -11.6. The last line meets the vertical one
    // only if winner.y lies between upper.y and lower.y, as 3.8 does between 5.4 and 2.2.
    const float elbow = (upper.x + winner.x) / 2;
    line({upper.x, upper.y, 0}, {elbow, upper.y, 0});
    line({lower.x, lower.y, 0}, {elbow, lower.y, 0});
    line({elbow, upper.y, 0}, {elbow, lower.y, 0});
    line({elbow, winner.y, 0}, {winner.x, winner.y, 0});
}

// A trophy drawn from plain shapes, above the champion.
GameObject* trophy(Vec3 at) {
    const eng::Vec4 gold = rgb(255, 196, 40);
    const eng::Vec4 shade = rgb(214, 150, 20);
    // The parts are placed relative to this parent, so moving it moves the whole cup. Small z
    // steps decide what covers what: handles behind the bowl, rim and numeral in front.
    auto* cup = scenekit::object("TournamentCup", "Untagged", at);
    scenekit::disc("Cup-Bowl", {0, 0.35f, 0}, 2.2f, gold, cup);
    scenekit::quad("Cup-Rim", {0, 1.05f, -0.01f}, {2.4f, 0.35f, 1}, shade, cup);
    for (float side : {-1.0f, 1.0f}) {
        scenekit::disc("Cup-Handle", {side * 1.2f, 0.55f, 0.01f}, 0.9f, shade, cup);
    }
    scenekit::quad("Cup-Stem", {0, -0.95f, 0}, {0.45f, 0.9f, 1}, shade, cup);
    scenekit::quad("Cup-Base", {0, -1.5f, 0}, {1.8f, 0.4f, 1}, gold, cup);
    scenekit::text("Cup-Star", {0, 0.3f, -0.02f}, 0.9f, rgb(255, 250, 220), "1",
                   eng::TextAnchor::MiddleCenter, cup)
        ->getComponent<eng::TextMesh>()
        ->bold = true;
    return cup;
}

} // namespace

void buildTournamentScene() {
    screenkit::screenBasics();
    screenkit::title("TournamentTitle", {0, 8.6f, 0}, 1.3f, "Tournament", "LANG_TOUR_LABEL");

    auto* controllerObject = scenekit::object("TournamentManager", "Untagged", {0, 0, 0});
    controllerObject->addComponent<eng::AudioSource>();
    auto* manager = controllerObject->addComponent<TournamentManager>();
    manager->availableFlags = flagMaterials();
    manager->tapSfx = eng::AudioClip::load("tap");

    // Quarter-finals 0 and 1 on the left, 2 and 3 on the right; the final meets in the middle.
    const std::array<float, 4> rowsA{5.4f, 2.2f, -2.2f, -5.4f};
    const std::array<float, 2> rowsB{3.8f, -3.8f};
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        const Vec3 c{sign * 4.6f, 0, 0};
        for (int k = 0; k < 2; ++k) {
            const Vec3 b{sign * 9.2f, rowsB[static_cast<size_t>(k)], 0};
            const Vec3 upper{sign * 14.0f, rowsA[static_cast<size_t>(2 * k)], 0};
            const Vec3 lower{sign * 14.0f, rowsA[static_cast<size_t>(2 * k + 1)], 0};
            bracket(upper, lower, b);
            // Match m is fed by LevelA slots 2m and 2m + 1, and its winner goes to LevelB slot m:
            // side 1 with k 1 gives match 3, slots 6 and 7.
            const int match = 2 * side + k;
            manager->LevelATeams[static_cast<size_t>(2 * match)] =
                slot(eng::cat("LevelA-", 2 * match), upper, 2.3f);
            manager->LevelATeams[static_cast<size_t>(2 * match + 1)] =
                slot(eng::cat("LevelA-", 2 * match + 1), lower, 2.3f);
            manager->LevelBTeams[static_cast<size_t>(match)] = slot(eng::cat("LevelB-", match), b, 2.5f);
        }
        bracket({sign * 9.2f, rowsB[0], 0}, {sign * 9.2f, rowsB[1], 0}, c);
        manager->LevelCTeams[static_cast<size_t>(side)] = slot(eng::cat("LevelC-", side), c, 2.8f);
    }
    line({-4.6f, 0, 0}, {4.6f, 0, 0});
    manager->LevelDTeams[0] = slot("LevelD-0", {0, 2.6f, 0}, 3.0f);
    line({0, 0, 0}, {0, 2.6f, 0});
    manager->cup = trophy({0, 5.9f, -0.1f});

    manager->btnStart = screenkit::button({.name = "BtnStart",
                                           .position = {0, -5.6f, -0.4f},
                                           .size = {6, 1.5f, 1},
                                           .colour = screenkit::palette::go,
                                           .label = "Start"});
    // The label is found by name and dereferenced at once, so this path must change together with
    // the button's name.
    manager->btnStartText = &manager->btnStart->transform().find("BtnStart-Label")->gameObject();
    manager->btnExit = screenkit::button({.name = "BtnExit",
                                          .position = {0, -8.1f, -0.4f},
                                          .size = {4, 1.2f, 1},
                                          .colour = screenkit::palette::stop,
                                          .label = "Exit",
                                          .labelKey = "LANG_TOUR_BTN_EXIT"});
}

} // namespace scenes
