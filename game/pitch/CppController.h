#pragma once

#include "engine/scene/Component.h"

// Marks a special unit model: the team it belongs to and the line-up place whose figure it replaces.
class CppController : public eng::Component {
  public:
    int teamIndex = 0;
    int unitPosition = 0;
};
