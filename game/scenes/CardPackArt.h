#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace eng {
class GameObject;
}

// How the three card packs look wherever they are shown: common, rare and epic.
namespace scenes {

const std::vector<eng::Material>& cardPackMaterials(); // the face of each pack type

// A pack's card: framed face in the pack's colour with a star; `size` is the card's in world units
// (or in its parent's space). The face is the returned object.
eng::GameObject* cardPackPicture(const std::string& name, int packType, eng::Vec3 position, eng::Vec3 size,
                                 eng::GameObject* parent = nullptr);

// A token of power, time or aim (0, 1, 2) as a small coloured disc.
eng::Vec4 tokenColour(int kind);

} // namespace scenes
