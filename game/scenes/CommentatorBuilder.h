#pragma once

namespace eng {
class GameObject;
}

namespace scenes {

// The commentator object, tagged "MasterVoicePlayer", with its lines.
eng::GameObject* buildCommentator();

} // namespace scenes
