/*
 * Remembers which buttons were shown at the last check and moves them only when that set changes,
 * so a steady panel costs one comparison a frame.
 */
#include "game/shell/ButtonRow.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

void ButtonRow::lateUpdate() {
    std::vector<bool> shown;
    shown.reserve(buttons.size());
    for (auto* button : buttons) {
        shown.push_back(button && button->activeSelf());
    }
    if (shown != shown_) {
        shown_ = std::move(shown);
        arrange();
    }
}

void ButtonRow::arrange() {
    std::vector<eng::GameObject*> visible;
    for (auto* button : buttons) {
        if (button && button->activeSelf()) {
            visible.push_back(button);
        }
    }
    const int count = static_cast<int>(visible.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        // Centres the row on firstRow.x: at spacing 4, three buttons stand at -4, 0 and 4. A
        // shorter last row is centred by its own count.
        const float x = (static_cast<float>(i % perRow) - static_cast<float>(inRow - 1) / 2) * spacing;
        eng::Transform& t = visible[static_cast<size_t>(i)]->transform();
        t.setLocalPosition({firstRow.x + x, firstRow.y - static_cast<float>(row) * rowStep, firstRow.z});
    }
}
