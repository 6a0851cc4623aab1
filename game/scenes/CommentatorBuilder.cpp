#include "game/scenes/CommentatorBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/match/MasterVoicePlayer.h"
#include "game/scenes/SceneKit.h"

namespace scenes {

eng::GameObject* buildCommentator() {
    auto* voice = scenekit::object("MasterVoicePlayer", "MasterVoicePlayer", {0, 0, 0});
    voice->addComponent<eng::AudioSource>();
    voice->addComponent<MasterVoicePlayer>();
    return voice;
}

} // namespace scenes
