#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace eng {
class GameObject;
}

// Keeps the shown buttons of a panel in centred rows, in their listed order, so a button that the
// panel's owner hides leaves no gap and the rest stay in line.
class ButtonRow : public eng::Behaviour {
  public:
    std::vector<eng::GameObject*> buttons; // children of this object
    eng::Vec3 firstRow{};                  // local centre of the top row
    float spacing = 4;                     // centre to centre along a row
    float rowStep = 1.5f;                  // down from one row to the next
    int perRow = 4;

    // Arranges again when a button was shown or hidden since the last time; also as the panel
    // appears, so its first frame is already in line.
    void onEnable() override { lateUpdate(); }
    void lateUpdate() override;
    void arrange();

  private:
    std::vector<bool> shown_;
};
