#pragma once

#include <memory>

namespace eng {
class Texture;
}

// The pictures on the four tiles of the shop hub, painted once per process.
namespace shophubart {

// A pitch seen from above with five pieces standing in a formation.
std::shared_ptr<eng::Texture> formations();
// A striped team shirt.
std::shared_ptr<eng::Texture> teams();
// Stands under floodlights around a green pitch, at dusk.
std::shared_ptr<eng::Texture> stadiums();

} // namespace shophubart
