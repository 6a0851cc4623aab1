#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace eng {
class Texture;
}

// Pictures the screens draw themselves, so no artwork is shipped.
namespace screenpictures {

// The flag that stands for a language on the Options screen: 0 English, 1 Spanish.
std::shared_ptr<eng::Texture> languageFlag(int languageIndex);
// The two looks of a choice button: chosen (a green face with a tick) or not (a plain dim face).
std::shared_ptr<eng::Texture> choiceLook(bool chosen);

// The face of a player without a picture: a head and shoulders on the panel colour.
std::shared_ptr<eng::Texture> defaultAvatar();
// The game's badge: a ball on a dark field inside a gold ring, drawn on a disc.
std::shared_ptr<eng::Texture> gameBadge();

// Every team's flag and every stadium's preview, by id; painted the first time they are shown.
const std::vector<eng::Material>& flagPictures();
const std::vector<eng::Material>& stadiumPictures();

} // namespace screenpictures
