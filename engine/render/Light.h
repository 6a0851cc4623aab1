#pragma once

#include "engine/scene/Component.h"

namespace eng {

enum class LightShadows { None, Hard, Soft };

// A directional light: it shines along its transform's forward axis. What casts a shadow under it
// is the game's business; the light says whether shadows show and how sharp they are.
class Light : public Component {
  public:
    LightShadows shadows = LightShadows::Soft;
};

} // namespace eng
