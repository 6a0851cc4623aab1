/*
 * Builds the two online lobby screens out of screenkit pieces and wires their managers to them.
 * The login screen hangs on two pads, one for the name and connect button and one for the
 * no-connection dialog, so either can be switched as a whole. The matchmaking screen shows two
 * names and two faces; both faces use one strip of ten painted portraits, of which the texture
 * scale shows a tenth. Objects are made first and then handed to their manager, and a part not
 * needed at the start is switched off once its manager has it.
 */
#include "game/scenes/LobbySceneBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/online/AvatarRandomizer.h"
#include "game/online/ConnectionLostManager.h"
#include "game/online/LoginManager.h"
#include "game/online/MatchMakingManager.h"
#include "game/online/NameInputField.h"
#include "game/online/OnlineAvatar.h"
#include "game/online/OnlineCancelButton.h"
#include "game/scenes/ScreenKit.h"

#include <algorithm>
#include <cmath>

using eng::GameObject;
using eng::Vec3;
namespace palette = screenkit::palette;

namespace scenes {
namespace {

constexpr int kFaces = 10;
constexpr int kFaceSize = 64;

// Ten faces stacked top to bottom, each a head and shoulders on its own colour; the matchmaking
// screen shows one at a time and scrolls through them while it waits.
eng::Image paintAvatarStrip() {
    eng::Image strip(kFaceSize, kFaceSize * kFaces);
    for (int face = 0; face < kFaces; ++face) {
        // Spreads the ten hues round a full turn. Each channel is 120 plus or minus 90, so it
        // stays within 30 to 210 and fits a byte; face 0 gets about 120, 198, 42.
        const float hue = static_cast<float>(face) / kFaces * 6.2832f;
        const std::uint8_t back[3] = {static_cast<std::uint8_t>(120 + 90 * std::sin(hue)),
                                      static_cast<std::uint8_t>(120 + 90 * std::sin(hue + 2.09f)),
                                      static_cast<std::uint8_t>(120 + 90 * std::sin(hue + 4.19f))};
        // Stepping by 37 modulo 90 gives ten different tones between 150 and 239: face 3 gets 150
        // + 111 % 90 = 171.
        const std::uint8_t skin = static_cast<std::uint8_t>(150 + (face * 37) % 90);
        for (int y = 0; y < kFaceSize; ++y) {
            for (int x = 0; x < kFaceSize; ++x) {
                float dx = (x - 32) / 32.0f;
                // A circle: 0.42 of 32 is a radius of about 13 pixels round (32, 24).
                float head = std::hypot(dx, (y - 24) / 32.0f);
                // The ellipse is centred at y 70, below the face's last row, so its upper part,
                // from y 40 down, shows as shoulders. Dividing dx by 1.4 widens it enough to fill
                // the whole bottom row.
                float body = std::hypot(dx / 1.4f, (y - 70) / 30.0f);
                // Each face has its own block of 64 rows; row 10 of face 3 is strip row 202.
                std::uint8_t* p = strip.pixel(x, face * kFaceSize + y);
                if (head < 0.42f) {
                    p[0] = skin, p[1] = static_cast<std::uint8_t>(skin * 0.8f),
                    p[2] = static_cast<std::uint8_t>(skin * 0.65f);
                } else if (body < 1) {
                    p[0] = 40, p[1] = 50, p[2] = 70;
                } else {
                    p[0] = back[0], p[1] = back[1], p[2] = back[2];
                }
                p[3] = 255;
            }
        }
    }
    return strip;
}

// The object must carry a TextMesh, as the texts from screenkit do here; callers use the result
// without a null test.
eng::TextMesh* textOf(GameObject* object) {
    return object->getComponent<eng::TextMesh>();
}

} // namespace

void buildLoginScene() {
    screenkit::screenBasics();
    // Parent of everything on the login card, so that ConnectionLostManager can be given the login
    // part as one object.
    auto* loginPad = scenekit::object("LoginPad", "Untagged", {0, 0, 0});
    screenkit::card("LoginCard", {0, 0, 1}, {18, 13, 1}, loginPad);
    screenkit::title("LoginTitle", {0, 4.6f, 0}, 1.4f, "Play Online", "LANG_LOBBY_TITLE", loginPad);
    screenkit::label("NameCaption", {0, 2.4f, 0}, 0.6f, "You play as", "LANG_LOBBY_NAME",
                     scenekit::rgb(170, 180, 196), eng::TextAnchor::MiddleCenter, loginPad);
    scenekit::quad("NameBox", {0, 1.1f, 0.5f}, {10, 1.6f, 1}, palette::muted, loginPad);
    auto* name = screenkit::label("NameInputField", {0, 1.1f, 0}, 0.9f, "", nullptr, palette::text,
                                  eng::TextAnchor::MiddleCenter, loginPad);
    name->addComponent<NameInputField>();
    textOf(name)->maxWidth = 9.4f; // a stored name is shown uncut
    auto* loginBtn = screenkit::button({.name = "btnLogin",
                                        .position = {0, -1.6f, -0.1f},
                                        .size = {7, 1.6f, 1},
                                        .colour = palette::go,
                                        .label = "Connect",
                                        .labelKey = "LANG_LOBBY_CONNECT"},
                                       loginPad);
    auto* status = screenkit::label("Status", {0, -3.8f, 0}, 0.8f, "Connecting...", nullptr, palette::title,
                                    eng::TextAnchor::MiddleCenter, loginPad);

    auto* dialog = scenekit::object("ConnectionLostManager", "Untagged", {0, 0, -2});
    auto* lostPad = scenekit::object("ConnectionLostPad", "Untagged", {0, 0, 0}, dialog);
    screenkit::card("ConnectionLostCard", {0, 0, 0.5f}, {18, 10, 1}, lostPad);
    screenkit::title("ConnectionLostTitle", {0, 2.8f, 0}, 1.2f, "No connection", "LANG_LOBBY_NO_CONNECTION",
                     lostPad);
    screenkit::label("ConnectionLostText", {0, 1, 0}, 0.7f, "The game server cannot be reached.",
                     "LANG_LOBBY_UNREACHABLE", palette::text, eng::TextAnchor::MiddleCenter, lostPad);
    screenkit::button({.name = "Btn-Retry",
                       .position = {-3.5f, -2, -0.1f},
                       .colour = palette::go,
                       .label = "Retry",
                       .labelKey = "LANG_LOBBY_RETRY"},
                      lostPad);
    screenkit::button({.name = "Btn-Quit",
                       .position = {3.5f, -2, -0.1f},
                       .colour = palette::stop,
                       .label = "Quit",
                       .labelKey = "LANG_LOBBY_QUIT"},
                      lostPad);
    dialog->addComponent<eng::AudioSource>();
    // The manager sits on the dialog object and not on the pad below it: the pad starts inactive,
    // and a component on it would be switched off with it.
    auto* lost = dialog->addComponent<ConnectionLostManager>();
    lost->connectionLostPad = lostPad;
    lost->loginPad = loginPad;
    lostPad->setActive(false);

    auto* controller = scenekit::object("LoginManager", "Untagged", {0, 0, 0});
    controller->addComponent<eng::AudioSource>();
    auto* manager = controller->addComponent<LoginManager>();
    manager->loginBtn = loginBtn;
    manager->status = status;
}

void buildMatchMakingScene() {
    screenkit::screenBasics();
    screenkit::card("MatchCard", {0, 0, 1}, {30, 15, 1});
    auto* title = screenkit::title("Title", {0, 5.4f, 0}, 1.3f, "Waiting for an opponent...");
    auto* own = screenkit::label("Player1Name", {-9, -4.2f, 0}, 1.0f, "", nullptr, palette::text);
    screenkit::label("Versus", {0, 0, 0}, 1.8f, "VS", nullptr, palette::title);
    auto* other = screenkit::label("OpponentName", {9, -4.2f, 0}, 1.0f, "", nullptr, palette::text);
    for (auto* name : {own, other}) {
        textOf(name)->maxWidth = 13; // within the card, clear of each other
    }

    auto* ownFace = scenekit::quad("PlayerAvatar", {-9, 0.3f, 0}, {6, 6, 1}, {1, 1, 1, 1});
    // A static, so both quads and later visits to the screen share one texture; paintAvatarStrip
    // is passed as the function that makes its pixels.
    static const auto strip = std::make_shared<eng::Texture>(paintAvatarStrip, "avatar-strip");
    ownFace->getComponent<eng::MeshRenderer>()->material.texture = strip;
    // One tenth of the height shows a single face of the strip. Without it the quad would squeeze
    // all ten into its square.
    ownFace->getComponent<eng::MeshRenderer>()->material.textureScale = {1, 1.0f / kFaces};
    ownFace->addComponent<OnlineAvatar>(); // the cloud profile's picture, when there is one
    auto* avatar = scenekit::quad("OpponentAvatar", {9, 0.3f, 0}, {6, 6, 1}, {1, 1, 1, 1});
    auto* look = avatar->getComponent<eng::MeshRenderer>();
    look->material.texture = strip;
    look->material.textureScale = {1, 1.0f / kFaces};
    avatar->addComponent<eng::AudioSource>();
    auto* spinner = avatar->addComponent<AvatarRandomizer>();
    spinner->matchingSfx = eng::AudioClip::load("card");

    auto* cancel = screenkit::button({.name = "Btn-Cancel",
                                      .position = {0, -6, -0.1f},
                                      .size = {6, 1.4f, 1},
                                      .colour = palette::stop,
                                      .label = "Cancel",
                                      .labelKey = "LANG_ONLINE_BTN_CANCEL"});
    cancel->addComponent<eng::AudioSource>();
    cancel->addComponent<OnlineCancelButton>();

    auto* controller = scenekit::object("MatchMakingManager", "Untagged", {0, 0, 0});
    auto* manager = controller->addComponent<MatchMakingManager>();
    manager->player_1_Name = textOf(own);
    manager->opponentName = textOf(other);
    manager->title = textOf(title);
    // Hidden once the manager holds its text, so the component stays reachable through that
    // pointer while the name is off; the opponent's face stays visible.
    other->setActive(false);
}

} // namespace scenes
