#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <string>

namespace eng {
class GameObject;
}

// Small helpers the scene builders share to place objects the way an editor would.
namespace scenekit {

eng::GameObject* object(const std::string& name, const std::string& tag, eng::Vec3 position,
                        eng::GameObject* parent = nullptr);
eng::GameObject* quad(const std::string& name, eng::Vec3 position, eng::Vec3 scale, eng::Vec4 colour,
                      eng::GameObject* parent = nullptr);
eng::GameObject* disc(const std::string& name, eng::Vec3 position, float diameter, eng::Vec4 colour,
                      eng::GameObject* parent = nullptr);
eng::GameObject* text(const std::string& name, eng::Vec3 position, float characterSize, eng::Vec4 colour,
                      const std::string& content = "", eng::TextAnchor anchor = eng::TextAnchor::MiddleCenter,
                      eng::GameObject* parent = nullptr);
// A tappable button: a quad with a box collider the pointer ray can hit, and its label.
eng::GameObject* button(const std::string& name, eng::Vec3 position, eng::Vec3 size, eng::Vec4 colour,
                        const std::string& label, eng::GameObject* parent = nullptr);

// Sizes a button's caption to half the button's height, smaller when `longest` would run past its sides.
void fitCaption(eng::TextMesh& caption, eng::Vec3 buttonSize, const std::string& longest);

constexpr eng::Vec4 rgb(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}

} // namespace scenekit
