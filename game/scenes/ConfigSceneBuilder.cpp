/*
 * Builds the screen where a match is set up: a column of team, category and formation pickers for
 * each side, with the duration under the left one and the stadium under the right one. side()
 * makes a whole column and returns the objects that matter later, and buildConfigScene() hands
 * them to the ConfigController together with the pictures and durations to choose from. The code
 * here only places things and sets their first look. Positions are relative to the parent object,
 * and a smaller z is nearer the viewer, so frames lie behind pictures and locks in front of them.
 */
#include "game/scenes/ConfigSceneBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Text.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/ConfigController.h"
#include "game/pitch/StadiumManager.h"
#include "game/pitch/TeamArt.h"
#include "game/progression/TeamsManager.h"
#include "game/scenes/IconArt.h"
#include "game/scenes/ScreenKit.h"
#include "game/scenes/ScreenPictures.h"
#include "game/scenes/StadiumBuilder.h"

#include <algorithm>
#include <cmath>

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;
using scenekit::rgb;

namespace scenes {
namespace {

// Distance of both columns from the middle of the screen: player 1 at -7, player 2 at 7.
constexpr float kColumnX = 7;
constexpr Vec4 kTrack = rgb(8, 12, 20, 0.9f);
constexpr Vec4 kPill = rgb(30, 42, 60, 0.95f);
constexpr Vec4 kFrame = rgb(255, 200, 40);
// Bar colours in the order power, time, aim, the same order as the captions and names in side().
const Vec4 kBars[] = {rgb(240, 90, 70), rgb(80, 190, 255), rgb(120, 220, 110)};

GameObject* arrow(const std::string& name, Vec3 position, bool left, GameObject* parent, float size = 1.1f) {
    return screenkit::button({.name = name,
                              .position = position,
                              .size = {size, size, 1},
                              .colour = screenkit::palette::neutral,
                              .label = left ? "<" : ">"},
                             parent);
}

// A lock over a picture or label: it dims what is under it, shows a padlock, and is itself the
// button that leads to the shop. An unscaled root, so its press animation scales the whole lock.
GameObject* lock(const std::string& name, Vec3 position, eng::Vec2 size, GameObject* parent, bool caption) {
    auto* root = scenekit::object(name, "Untagged", position, parent);
    // The collider spans the whole shade, so a tap anywhere on the dimmed area hits the lock. Its
    // size must stay clear of the arrows beside it: the team lock ends at x = 2, while the arrow's
    // near edge is at 2.45.
    auto* collider = root->addComponent<eng::BoxCollider>();
    collider->size = {size.x, size.y, 0.2f};
    collider->isTrigger = true;
    scenekit::quad(name + "-Shade", {0, 0, 0}, {size.x, size.y, 1}, rgb(0, 0, 0, 0.6f), root);
    // With a caption the padlock takes 55% of the height to leave room for the text, otherwise
    // 80%, and never more than 1.4. A team lock 2.6 high would get 1.43 and is held at 1.4; the
    // formation lock, 0.95 high, gets 0.76.
    float icon = std::min(size.y * (caption ? 0.55f : 0.8f), 1.4f);
    // With a caption the padlock is centred and raised a little; without one it moves to the left
    // end, at x = -1.74 on the formation pill, so that it does not cover the middle of the label.
    // Its width is 6/7 of its height.
    auto* padlock = scenekit::quad(
        name + "-Padlock", {caption ? 0 : -size.x / 2 + icon * 0.6f, caption ? size.y * 0.12f : 0, -0.01f},
        {icon * 96 / 112, icon, 1}, rgb(255, 255, 255), root);
    padlock->getComponent<eng::MeshRenderer>()->material.texture = iconart::padlock();
    if (caption) {
        screenkit::label(name + "-Caption", {0, -size.y * 0.3f, -0.01f}, 0.5f, "Locked",
                         "LANG_LOCKED_NEW_STADIUM", rgb(255, 214, 80), eng::TextAnchor::MiddleCenter, root);
    }
    return root;
}

// A skill bar: a track, and the bar itself pivoting at the track's left end, so its x scale is the
// share of the track it fills.
GameObject* skillBar(const std::string& name, const std::string& caption, const char* key, float y,
                     Vec4 colour, GameObject* parent) {
    // The track runs from x = -1.2 to 2.7 in the parent's space, and the caption ends 0.25 to the
    // left of it.
    constexpr float left = -1.2f, length = 3.9f, height = 0.3f;
    screenkit::label(name + "-Caption", {left - 0.25f, y, 0}, 0.48f, caption, key, screenkit::palette::text,
                     eng::TextAnchor::MiddleRight, parent);
    // Larger than the fill by 0.1 each way, which leaves a border of 0.05 around a full bar.
    scenekit::quad(name + "-Track", {left + length / 2, y, 0.01f}, {length + 0.1f, height + 0.1f, 1}, kTrack,
                   parent);
    auto* bar = scenekit::object(name, "Untagged", {left, y, 0}, parent);
    // Shifted by half its length so that its left edge lies on the pivot. At an x scale of 0.5 the
    // fill is 1.95 long and reaches from -1.2 to 0.75, with the left end unmoved.
    scenekit::quad(name + "-Fill", {length / 2, 0, 0}, {length, height, 1}, colour, bar);
    // Starts empty; whoever holds the bar sets x between 0 and 1, since a larger value would run
    // past the track.
    bar->transform().setLocalScale({0, 1, 1});
    return bar;
}

// What one column leaves for the controller: the three group roots, the parts that change with the
// choice, and the locks over them. bars holds power, time and aim in that order.
struct SideObjects {
    GameObject* teamSel;
    GameObject* categorySel;
    GameObject* formationSel;
    GameObject* label;
    GameObject* team;
    GameObject* teamLock;
    GameObject* formationLock;
    GameObject* bars[3];
    eng::TextMesh* formationLabel;
    eng::TextMesh* categoryLabel;
};

// Builds one player's column around the given x. Both columns have the same layout, not a mirrored
// one, and differ only in the name prefix, the heading and x.
SideObjects side(int player, float x) {
    // Two prefixes are in use: arrow buttons take the small one, as in "p1-TBL", and the other
    // objects the capital one, as in "P1-Team". A player number other than 1 counts as the second
    // side.
    const std::string p = player == 1 ? "p1" : "p2";
    const std::string P = player == 1 ? "P1" : "P2";
    SideObjects s{};
    s.teamSel = scenekit::object(P + "-TeamSel", "Untagged", {x, 4.2f, -1});
    s.label = screenkit::title(P + "-LabelText", {0, 2.45f, 0}, 0.7f,
                               player == 1 ? "Player 1 Team" : "Player 2/AI Team",
                               player == 1 ? "LANG_P1TEAM" : "LANG_P2TEAM", s.teamSel);
    scenekit::quad(P + "-TeamFrame", {0, 0.6f, 0.02f}, {4.24f, 2.84f, 1}, kFrame, s.teamSel);
    s.team = scenekit::quad(P + "-Team", {0, 0.6f, 0}, {4, 2.6f, 1}, rgb(255, 255, 255), s.teamSel);
    arrow(p + "-TBL", {-3.0f, 0.6f, -0.1f}, true, s.teamSel);
    arrow(p + "-TBR", {3.0f, 0.6f, -0.1f}, false, s.teamSel);
    s.teamLock = lock(P + "-TeamLock", {0, 0.6f, -0.2f}, {4, 2.6f}, s.teamSel, true);
    const char* captions[] = {"Power", "Time", "Aim"};
    const char* keys[] = {"LANG_POWER", "LANG_TIME", "LANG_AIM"};
    const char* names[] = {"-PowerBar", "-TimeBar", "-AimBar"};
    for (int i = 0; i < 3; ++i) {
        // The bars stand 0.55 apart, at y = -1.3, -1.85 and -2.4 below the team picture.
        s.bars[i] = skillBar(P + names[i], captions[i], keys[i], -1.3f - 0.55f * static_cast<float>(i),
                             kBars[i], s.teamSel);
    }

    s.categorySel = scenekit::object(P + "-CategorySel", "Untagged", {x, 0.35f, -1});
    scenekit::quad(P + "-CategoryPill", {0, 0, 0.02f}, {4.4f, 0.95f, 1}, kPill, s.categorySel);
    // No translation key is given here or for the formation label, unlike the fixed captions
    // around them, because these texts show the current choice.
    s.categoryLabel =
        screenkit::label(P + "-CategoryLabel", {0, 0, 0}, 0.55f, "Nationals", nullptr,
                         screenkit::palette::title, eng::TextAnchor::MiddleCenter, s.categorySel)
            ->getComponent<eng::TextMesh>();
    arrow(p + "-LBL", {-2.75f, 0, -0.1f}, true, s.categorySel, 0.95f);
    arrow(p + "-LBR", {2.75f, 0, -0.1f}, false, s.categorySel, 0.95f);

    s.formationSel = scenekit::object(P + "-FormationSel", "Untagged", {x, -1.25f, -1});
    scenekit::quad(P + "-FormationPill", {0, 0, 0.02f}, {4.4f, 0.95f, 1}, kPill, s.formationSel);
    s.formationLabel =
        screenkit::label(P + "-FormationLabel", {0, 0, 0}, 0.6f, "1-2-2", nullptr, screenkit::palette::text,
                         eng::TextAnchor::MiddleCenter, s.formationSel)
            ->getComponent<eng::TextMesh>();
    arrow(p + "-FBL", {-2.75f, 0, -0.1f}, true, s.formationSel, 0.95f);
    arrow(p + "-FBR", {2.75f, 0, -0.1f}, false, s.formationSel, 0.95f);
    // The pill is too low for a caption under the padlock, so this lock goes without one.
    s.formationLock = lock(P + "-FormationLock", {0, 0, -0.2f}, {4.4f, 0.95f}, s.formationSel, false);
    return s;
}

} // namespace

void buildConfigScene() {
    screenkit::screenBasics();
    screenkit::card("ConfigCard", {0, -0.35f, 0.5f}, {34, 16.3f, 1});
    screenkit::title("ConfigTitle", {0, 8.95f, 0}, 1.0f, "Configurations", "LANG_CONFIGURATION");
    screenkit::button({.name = "Btn-Back",
                       .position = {-11.4f, 8.95f, -0.1f},
                       .size = {3.2f, 1.1f, 1},
                       .colour = screenkit::palette::stop,
                       .label = "Back",
                       .labelKey = "LANG_BTN_BACK"});

    // The columns come first because their objects are needed for the controller at the end.
    SideObjects one = side(1, -kColumnX), two = side(2, kColumnX);

    // The duration sits under player 1's column and the stadium under player 2's, each with a root
    // of its own like the groups in side(), so a group can be moved or hidden as a whole.
    auto* timeSel = scenekit::object("TimeSel", "Untagged", {-kColumnX, -4.9f, -1});
    screenkit::label("TimeSel-Caption", {0, 1.1f, 0}, 0.6f, "Duration", "LANG_DURATION",
                     screenkit::palette::title, eng::TextAnchor::MiddleCenter, timeSel);
    scenekit::quad("TimeSel-Pill", {0, 0, 0.02f}, {4.4f, 0.95f, 1}, kPill, timeSel);
    auto* timeLabel = screenkit::label("GameTimeLabel", {0, 0, 0}, 0.6f, "1 Min", nullptr,
                                       screenkit::palette::text, eng::TextAnchor::MiddleCenter, timeSel);
    arrow("durationBtnLeft", {-2.75f, 0, -0.1f}, true, timeSel, 0.95f);
    arrow("durationBtnRight", {2.75f, 0, -0.1f}, false, timeSel, 0.95f);

    auto* fieldSel = scenekit::object("FieldSelection", "Untagged", {kColumnX, -5.3f, -1});
    screenkit::label("FieldSelection-Caption", {0, 1.75f, 0}, 0.6f, "Stadium", "LANG_STADIUM",
                     screenkit::palette::title, eng::TextAnchor::MiddleCenter, fieldSel);
    scenekit::quad("SoccerFieldFrame", {0, 0, 0.02f}, {4.24f, 2.59f, 1}, kFrame, fieldSel);
    auto* fieldUi = scenekit::quad("SoccerFieldUI", {0, 0, 0}, {4, 2.35f, 1}, rgb(255, 255, 255), fieldSel);
    arrow("FieldBtnLeft", {-3.0f, 0, -0.1f}, true, fieldSel);
    arrow("FieldBtnRight", {3.0f, 0, -0.1f}, false, fieldSel);
    auto* fieldLock = lock("StadiumLock", {0, 0, -0.2f}, {4, 2.35f}, fieldSel, true);

    auto* start = screenkit::button({.name = "Btn-Start",
                                     .position = {0, -8.5f, -0.1f},
                                     .size = {5.6f, 1.45f, 1},
                                     .colour = rgb(255, 255, 255),
                                     .label = "Start",
                                     .labelKey = "LANG_TOUR_BTN_START",
                                     .picture = iconart::goButtonFace()});
    // The label is found by the button's name plus "-Label", so renaming the button means changing
    // this path too.
    start->transform().find("Btn-Start-Label")->gameObject().getComponent<eng::TextMesh>()->bold = true;

    // in front of everything; the match is loaded behind it
    auto* loading = screenkit::loadingCover(-5);

    auto* controllerObject = scenekit::object("ConfigController", "Untagged", {0, 0, 0});
    controllerObject->addComponent<eng::AudioSource>();
    // From here on the controller is only wired up. Nothing checks for a field that was left out,
    // so a new picker needs both its object above and its assignment below.
    auto* c = controllerObject->addComponent<ConfigController>();
    c->tapSfx = eng::AudioClip::load("tap");
    c->startButton = start;
    c->loadingPlane = loading;
    c->p1TeamSel = one.teamSel;
    c->p1FormationSel = one.formationSel;
    c->p1CategorySel = one.categorySel;
    c->p1LabelText = one.label;
    c->p2TeamSel = two.teamSel;
    c->p2FormationSel = two.formationSel;
    c->p2CategorySel = two.categorySel;
    c->timeSel = timeSel;
    c->fieldSelecion = fieldSel;
    c->availableTeams = screenpictures::flagPictures();
    // The first entry matches the text that the duration label starts with.
    c->availableTimes = {"1 Min", "3 Min", "5 Min"};
    c->p1Team = one.team;
    c->p1TeamLock = one.teamLock;
    c->p1FormationLock = one.formationLock;
    // The indices follow the order in which side() fills bars: 0 is power, 1 time and 2 aim. The
    // same holds for player 2 below.
    c->p1PowerBar = one.bars[0];
    c->p1TimeBar = one.bars[1];
    c->p1AimBar = one.bars[2];
    c->p2Team = two.team;
    c->p2TeamLock = two.teamLock;
    c->p2FormationLock = two.formationLock;
    c->p2PowerBar = two.bars[0];
    c->p2TimeBar = two.bars[1];
    c->p2AimBar = two.bars[2];
    c->p1FormationLabel = one.formationLabel;
    c->p2FormationLabel = two.formationLabel;
    c->gameTimeLabel = timeLabel->getComponent<eng::TextMesh>();
    c->availableSoccerFields = screenpictures::stadiumPictures();
    c->soccerFieldUI = fieldUi;
    c->soccerFieldLock = fieldLock;
    c->p1CategoryLabel = one.categoryLabel;
    c->p2CategoryLabel = two.categoryLabel;
}

} // namespace scenes
