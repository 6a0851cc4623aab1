#pragma once

#include <memory>

namespace eng {
class Texture;
}

// Small pictures the screens share, drawn once per process.
namespace iconart {

// A gold padlock with a steel shackle and a dark keyhole, on a clear background.
std::shared_ptr<eng::Texture> padlock();
// A green tick in a white ring.
std::shared_ptr<eng::Texture> tick();
// The face of a big call-to-action button: a green gradient with a lighter top edge, drawn white so
// its material colour can dim it.
std::shared_ptr<eng::Texture> goButtonFace();

} // namespace iconart
