#pragma once

#include "engine/core/Math.h"

#include <string>

namespace eng {
class GameObject;
}

namespace scenes {

// A round piece that slides on the pitch: a disc with a body and a circle collider of its size.
eng::GameObject* buildPiece(const std::string& name, const std::string& tag, eng::Vec3 position,
                            float diameter, eng::Vec4 colour, float mass, float drag, float bounce);

} // namespace scenes
