#pragma once

#include <memory>

namespace eng {
class Texture;
}

// The pictures of the house adverts, painted by code the first time they are drawn.
namespace houseadart {

std::shared_ptr<eng::Texture> disc();   // a white disc with a soft edge, tinted by the element
std::shared_ptr<eng::Texture> ball();   // a football, black patches on white
std::shared_ptr<eng::Texture> pitch();  // a striped pitch with its lines, seen from above
std::shared_ptr<eng::Texture> poster(); // the interstitial's picture: evening sky over a stadium

} // namespace houseadart
