#pragma once

namespace eng {
class GameObject;
}

namespace scenes {

// The in-match formation panel that the pause handler opens: one button per formation with its
// label, its shape and a lock, a tick on the choice, and "BtnDone". Built hidden.
eng::GameObject* buildFormationPanel();

} // namespace scenes
