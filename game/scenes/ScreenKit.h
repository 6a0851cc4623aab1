#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "game/scenes/SceneKit.h"

#include <memory>
#include <string>

namespace eng {
class GameObject;
class Texture;
} // namespace eng

// The look every screen shares: one palette, framed cards, titles and buttons made the same way,
// and the objects each screen needs (camera, language manager).
namespace screenkit {

namespace palette {
inline constexpr eng::Vec4 background = scenekit::rgb(14, 22, 34);
inline constexpr eng::Vec4 panel = scenekit::rgb(18, 26, 38, 0.96f);
inline constexpr eng::Vec4 edge = scenekit::rgb(255, 200, 40);
inline constexpr eng::Vec4 title = scenekit::rgb(255, 214, 80);
inline constexpr eng::Vec4 text = scenekit::rgb(240, 244, 250);
inline constexpr eng::Vec4 go = scenekit::rgb(46, 160, 90);
inline constexpr eng::Vec4 neutral = scenekit::rgb(38, 120, 200);
inline constexpr eng::Vec4 stop = scenekit::rgb(190, 64, 60);
inline constexpr eng::Vec4 muted = scenekit::rgb(70, 80, 96);
} // namespace palette

// Half the visible height of a screen's camera: a 16:9 window shows x from -17.8 to 17.8.
inline constexpr float screenHalfHeight = 10;
// Screens keep their content between these depths; nearer is in front.
inline constexpr float contentDepth = 0;

// The screen's camera ("Main Camera", tagged "MainCamera", orthographic, looking along +z from
// z = -10), the object tagged "LanguageManager", so the screen's texts read the stored language,
// and the music player.
eng::GameObject* screenBasics(eng::Vec4 clearColour = palette::background);

// The program's one music player, made by the first scene that needs it (every scene carries the
// call, so whichever scene a run starts in has music); later scenes find it alive.
void musicPlayer();

// The object tagged "LanguageManager" that makes the stored language current when its scene is
// built. Every scene with texts carries one.
eng::GameObject* languageManager();

struct ButtonSpec {
    std::string name{};                      // what the screen's tap check matches
    eng::Vec3 position{};                    // local to the parent, if any
    eng::Vec3 size{5, 1.3f, 1};              // world units
    eng::Vec4 colour = palette::neutral;     // face colour (tints the picture)
    std::string label{};                     // shown as placed; empty: no label
    const char* labelKey = nullptr;          // localisation key of the label, translated at scene start
    std::shared_ptr<eng::Texture> picture{}; // drawn on the face
    std::string tag = "Untagged";            // for screens that match tags
};

// A button: its face (a quad with a box collider the pointer ray hits, named spec.name), a thin
// darker rim and the label as child "<name>-Label". Label and rim scale with the button, so a
// pressed button shrinks as a whole.
eng::GameObject* button(const ButtonSpec& spec, eng::GameObject* parent = nullptr);

// A whole screen's frame: camera, language manager and music player (screenBasics), the card in the
// middle, the screen's title ("<name>Title") and the rule under it.
void cardScreen(const std::string& name, const std::string& title, const char* titleKey);

// A framed card: a gold edge behind a dark face ("<name>-Edge", "<name>-Face").
void card(const std::string& name, eng::Vec3 position, eng::Vec3 size, eng::GameObject* parent = nullptr);

// A bold title text in the title colour, translated from `key` when one is given.
eng::GameObject* title(const std::string& name, eng::Vec3 position, float size, const std::string& content,
                       const char* key = nullptr, eng::GameObject* parent = nullptr);

// A text translated from `key` when the scene starts (shows `content` until then).
eng::GameObject* label(const std::string& name, eng::Vec3 position, float size, const std::string& content,
                       const char* key, eng::Vec4 colour = palette::text,
                       eng::TextAnchor anchor = eng::TextAnchor::MiddleCenter,
                       eng::GameObject* parent = nullptr);

// Gives a text object its localisation key.
void translate(eng::GameObject* textObject, const char* key);

// The cover shown while a match loads behind it, hidden until `Fader::cover` shows it: "LoadingPlane"
// at depth `z`, whose child "LoadingPlane-Shade" carries the Fader, and a "Loading" title.
eng::GameObject* loadingCover(float z);

} // namespace screenkit
