/*
 * Builds the screen with the store, website, rating and sharing buttons, plus a spinning ball and
 * a star as decoration. Effects such as the tap response, the heartbeat and the sharing are
 * components on the buttons themselves, while going back and opening pages are set up on one
 * MoreGames controller. That controller is created last and is told about its buttons by name.
 */
#include "game/scenes/MoreGamesBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/scenes/ScreenKit.h"
#include "game/shell/AlphaAnimator.h"
#include "game/shell/ButtonTapEffect.h"
#include "game/shell/CanvasMesh.h"
#include "game/shell/HeartBeatAnimationEffect.h"
#include "game/shell/MoreGames.h"
#include "game/shell/RateUs.h"
#include "game/shell/Rotator.h"
#include "game/shell/ServiceSettings.h"
#include "game/shell/SharingSystem.h"

#include <cmath>

using eng::GameObject;
namespace palette = screenkit::palette;

namespace scenes {
namespace {

// Buttons stand slightly nearer the camera than z = 0; the glow and the ball's holder are placed
// from the same value.
constexpr float kDepth = -0.1f;

// A five-pointed star as a mesh: centre first, then the points and the notches between them.
CanvasMesh::MeshData starMesh() {
    // Vertex 0 is the centre and 1 to 10 form the rim, 36 degrees apart and counter-clockwise from
    // the top. Even steps are tips at radius 1, odd steps notches at 0.42: i = 0 gives (0, 1) and
    // i = 1 gives about (-0.25, 0.34).
    CanvasMesh::MeshData mesh;
    mesh.vertices.push_back({0, 0, 0});
    for (int i = 0; i < 10; ++i) {
        const float angle = eng::kPi / 2 + static_cast<float>(i) * eng::kPi / 5;
        const float radius = i % 2 ? 0.42f : 1.0f;
        mesh.vertices.push_back({radius * std::cos(angle), radius * std::sin(angle), 0});
    }
    for (int i = 0; i < 10; ++i) {
        // Each triangle joins the centre to two neighbouring rim vertices. The modulo closes the
        // star: i = 9 gives 0, 10, 1 instead of running on to a vertex 11 that does not exist.
        mesh.triangles.insert(mesh.triangles.end(), {0, 1 + i, 1 + (i + 1) % 10});
    }
    return mesh;
}

// A press-feedback button that the screen's controller acts on.
GameObject* feedbackButton(const screenkit::ButtonSpec& spec) {
    // The audio source and the tap effect go on the button's own object, so each such button
    // carries its own sound.
    auto* button = screenkit::button(spec);
    button->addComponent<eng::AudioSource>();
    button->addComponent<ButtonTapEffect>()->tapSfx = eng::AudioClip::load("tap");
    return button;
}

} // namespace

void buildMoreGamesScene() {
    screenkit::cardScreen("MoreGames", "More Games", "LANG_MOREGAMES_LABEL");

    const eng::Vec3 wide{9, 1.4f, 1};
    feedbackButton({.name = "Btn-Store",
                    .position = {0, 2.6f, kDepth},
                    .size = wide,
                    .label = "Store page",
                    .labelKey = "LANG_MOREGAMES_STORE"});
    feedbackButton({.name = "Btn-Web",
                    .position = {0, 0.6f, kDepth},
                    .size = wide,
                    .label = "Our website",
                    .labelKey = "LANG_MOREGAMES_WEB"});
    // the rate button beats to draw the eye, with a soft glow blinking behind it
    auto* rate = screenkit::button({.name = "Btn-03",
                                    .position = {-2.4f, -1.6f, kDepth},
                                    .size = {4.2f, 1.4f, 1},
                                    .colour = palette::go,
                                    .label = "Rate us",
                                    .labelKey = "LANG_MOREGAMES_RATE"});
    rate->addComponent<HeartBeatAnimationEffect>()->intensity = 1.08f;
    // Larger than the button by 0.4 at each side and 0.3 above and below, so only a rim shows. Its
    // right edge is at x = 0.1, short of the share button, which starts at 0.3. The added 0.05 in
    // z keeps it behind the button.
    auto* glow =
        scenekit::quad("Btn-03-Glow", {-2.4f, -1.6f, kDepth + 0.05f}, {5.0f, 2.0f, 1}, palette::title);
    glow->addComponent<AlphaAnimator>();
    auto* share = feedbackButton({.name = "Btn-Share",
                                  .position = {2.4f, -1.6f, kDepth},
                                  .size = {4.2f, 1.4f, 1},
                                  .colour = palette::go,
                                  .label = "Share",
                                  .labelKey = "LANG_MOREGAMES_SHARE"});
    auto* sharing = share->addComponent<SharingSystem>();
    sharing->cameraSfx = eng::AudioClip::load("card");

    screenkit::button({.name = "Btn-Back",
                       .position = {0, -5.4f, kDepth},
                       .size = {5, 1.4f, 1},
                       .colour = palette::stop,
                       .label = "Menu",
                       .labelKey = "LANG_GAME_BTN_MENU"});

    // a spinning ball and a star badge dress the corners
    // the spinner turns its face away from the camera; its holder turns it back
    auto* holder = scenekit::object("MoreGamesBallHolder", "Untagged", {-8.6f, 5.6f, kDepth});
    holder->transform().setLocalRotation(eng::Quat::angleAxis(180, {0, 1, 0}));
    auto* ball = scenekit::disc("MoreGamesBall", {0, 0, 0}, 1.6f, {1, 1, 1, 1}, holder);
    // The patches are children of the ball, so they turn with it and take on its scale of 1.6: an
    // offset of 0.22 becomes 0.352 on screen. Both stay within the ball's local radius of 0.5.
    scenekit::disc("MoreGamesBall-Patch", {0.22f, 0.1f, -0.01f}, 0.22f, {0.1f, 0.1f, 0.12f, 1}, ball);
    scenekit::disc("MoreGamesBall-Patch", {-0.25f, -0.18f, -0.01f}, 0.19f, {0.1f, 0.1f, 0.12f, 1}, ball);
    ball->addComponent<Rotator>()->speed = 90;
    auto* badge = scenekit::object("MoreGamesStar", "Untagged", {0, 0, 0});
    auto* star = badge->addComponent<CanvasMesh>();
    star->anchor = {0.74f, 0.78f}; // beside the title
    star->colour = palette::title;
    star->setSize({70, 70});
    star->setMesh(starMesh());

    auto* controller = scenekit::object("MoreGamesController", "Untagged", {0, 0, 0});
    controller->addComponent<eng::AudioSource>();
    auto* more = controller->addComponent<MoreGames>();
    more->crossPromotion = false;
    // These strings must match the button names used above, since the controller gets no pointers.
    // The addresses come from ServiceSettings, so a changed link is edited there and not here.
    more->backButton("Btn-Back");
    more->webButton("Btn-Store", ServiceSettings::androidStoreLink());
    more->webButton("Btn-Web", ServiceSettings::webLink());
    controller->addComponent<RateUs>();
}

} // namespace scenes
