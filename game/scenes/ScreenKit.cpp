/*
 * Assembles the parts that screens share from scenekit's quads and texts, then adds components for
 * behaviour. Text takes one path: title calls label, label calls scenekit::text, and a key adds a
 * Translator that holds it. Buttons join that path late, by finding the label scenekit made and
 * giving it the key. cardScreen stacks a card, title and rule on screenBasics, which sets up the
 * camera, language manager and music player.
 */
#include "game/scenes/ScreenKit.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/scenes/IconArt.h"
#include "game/shell/Fader.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/MusicPlayer.h"
#include "game/shell/OrthoCameraResolutionManager.h"
#include "game/shell/Translator.h"
#include "game/shell/stringTable_EN.h"
#include "game/shell/stringTable_SP.h"

#include <algorithm>
#include <cmath>

using eng::GameObject;
using eng::Vec3;

namespace screenkit {

namespace {

// The backdrop of the loading cover: deep night blue, lighter towards the middle.
std::shared_ptr<eng::Texture> loadingPicture() {
    // Painted on the first call and kept for the rest of the run. The clamp stops the glow going
    // negative: at u = v = 0.5 it is 1, while at u = 0, v = 0.5 the distance is 0.8 * 1.6 = 1.28,
    // cut to 1, which leaves the plain base colour.
    static auto made = iconart::paint("loading", 64, 32, [](float u, float v) {
        float glow = 1 - std::min(1.0f, std::hypot((u - 0.5f) * 1.6f, v - 0.5f) * 1.6f);
        return iconart::Sample{eng::Vec3{0.04f, 0.07f, 0.11f} + eng::Vec3{0.06f, 0.1f, 0.14f} * glow, 1};
    });
    return made;
}

} // namespace

GameObject* screenBasics(eng::Vec4 clearColour) {
    auto* cameraObject = scenekit::object("Main Camera", "MainCamera", {0, 0, -10});
    auto* camera = cameraObject->addComponent<eng::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = screenHalfHeight;
    camera->clearColour = clearColour;
    cameraObject->addComponent<OrthoCameraResolutionManager>();
    languageManager();
    musicPlayer();
    return cameraObject;
}

void musicPlayer() {
    // Keeps a second call from starting a second player over the first.
    if (MusicPlayer::instance()) {
        return;
    }
    auto* object = scenekit::object("MusicPlayer", "Untagged", {0, 0, 0});
    object->addComponent<eng::AudioSource>();
    auto* player = object->addComponent<MusicPlayer>();
    player->menuBgm = eng::AudioClip::load("music_menu");
    player->gameBgm = {eng::AudioClip::load("music_match_1"), eng::AudioClip::load("music_match_2")};
}

// Unlike musicPlayer, this has no guard: each call makes another object, so call it once per
// scene, and not again after screenBasics.
GameObject* languageManager() {
    auto* manager = scenekit::object("LanguageManager", "LanguageManager", {0, 0, 0});
    manager->addComponent<LanguageManager>();
    return manager;
}

void translate(GameObject* textObject, const char* key) {
    textObject->addComponent<Translator>()->langEntry = key;
}

GameObject* button(const ButtonSpec& spec, GameObject* parent) {
    auto* face = scenekit::button(spec.name, spec.position, spec.size, spec.colour, spec.label, parent);
    face->setTag(spec.tag);
    if (spec.picture) {
        face->getComponent<eng::MeshRenderer>()->material.texture = spec.picture;
    }
    constexpr float rim = 0.08f;
    const eng::Vec4 rimColour{spec.colour.x * 0.55f, spec.colour.y * 0.55f, spec.colour.z * 0.55f, 1};
    // The rim is a child of the face, so its scale is a fraction of the button's size, which must
    // not be zero. For a 5 x 1.3 button that gives 1.032 by 1.123, or 0.08 units on each side both
    // ways.
    scenekit::quad(spec.name + "-Rim", {0, 0, 0.01f},
                   {1 + 2 * rim / spec.size.x, 1 + 2 * rim / spec.size.y, 1}, rimColour, face);
    // An empty label has no child to find, so it must be skipped even when a key is given.
    if (spec.labelKey && !spec.label.empty()) {
        auto& caption = face->transform().find((spec.name + "-Label").c_str())->gameObject();
        translate(&caption, spec.labelKey);
        // room for the longest of the texts it may show
        std::string longest = spec.label;
        for (const std::string& text :
             {stringTable_EN::getTranslated(spec.labelKey), stringTable_SP::getTranslated(spec.labelKey)}) {
            if (text.size() > longest.size()) {
                longest = text;
            }
        }
        scenekit::fitCaption(*caption.getComponent<eng::TextMesh>(), spec.size, longest);
    }
    return face;
}

void cardScreen(const std::string& name, const std::string& titleText, const char* titleKey) {
    screenBasics();
    // Spans y from -8.1 to 6.9, so the title and rule lie on it; its depth of 0.5 keeps it behind
    // them.
    card(name + "Card", {0, -0.6f, 0.5f}, {22, 15, 1});
    title(name + "Title", {0, 5.6f, -0.1f}, 1.5f, titleText, titleKey);
    scenekit::quad(name + "Rule", {0, 4.5f, -0.1f}, {14, 0.06f, 1}, palette::edge);
}

void card(const std::string& name, Vec3 position, Vec3 size, GameObject* parent) {
    // Larger by 0.24 overall, so 0.12 shows on each side, and 0.01 further back than the face.
    scenekit::quad(name + "-Edge", position + Vec3{0, 0, 0.02f}, {size.x + 0.24f, size.y + 0.24f, 1},
                   palette::edge, parent);
    scenekit::quad(name + "-Face", position + Vec3{0, 0, 0.01f}, size, palette::panel, parent);
}

GameObject* title(const std::string& name, Vec3 position, float size, const std::string& content,
                  const char* key, GameObject* parent) {
    auto* created =
        label(name, position, size, content, key, palette::title, eng::TextAnchor::MiddleCenter, parent);
    created->getComponent<eng::TextMesh>()->bold = true;
    return created;
}

GameObject* label(const std::string& name, Vec3 position, float size, const std::string& content,
                  const char* key, eng::Vec4 colour, eng::TextAnchor anchor, GameObject* parent) {
    auto* created = scenekit::text(name, position, size, colour, content, anchor, parent);
    // With a null key the text stays as given and gets no Translator.
    if (key) {
        translate(created, key);
    }
    return created;
}

GameObject* loadingCover(float z) {
    auto* cover = scenekit::object("LoadingPlane", "Untagged", {0, 0, z});
    // drawn white so the fade can drive its alpha; the picture gives it its colours
    auto* shade =
        scenekit::quad("LoadingPlane-Shade", {0, 0, 0}, {60, 30, 1}, scenekit::rgb(255, 255, 255), cover);
    // The text is a sibling of the shade, not its child, and sits just in front of it.
    shade->getComponent<eng::MeshRenderer>()->material.texture = loadingPicture();
    shade->addComponent<Fader>();
    title("LoadingPlane-Text", {0, 0, -0.01f}, 1.2f, "Loading", "LANG_LOADING", cover);
    return cover;
}

} // namespace screenkit
