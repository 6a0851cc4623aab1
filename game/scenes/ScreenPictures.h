#pragma once

#include <memory>

namespace eng {
class Texture;
}

// Pictures the screens draw themselves, so no artwork is shipped.
namespace screenpictures {

// The flag that stands for a language on the Options screen: 0 English, 1 Spanish.
std::shared_ptr<eng::Texture> languageFlag(int languageIndex);
// The two looks of a choice button: chosen (a green face with a tick) or not (a plain dim face).
std::shared_ptr<eng::Texture> choiceLook(bool chosen);

} // namespace screenpictures
