#include "game/scenes/CommentatorBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/match/CommentaryLines.h"
#include "game/match/MasterVoicePlayer.h"
#include "game/scenes/SceneKit.h"

namespace scenes {

eng::GameObject* buildCommentator() {
    auto* voice = scenekit::object("MasterVoicePlayer", "MasterVoicePlayer", {0, 0, 0});
    voice->addComponent<eng::AudioSource>();
    // A missing line only silences that event; the loader has logged what is missing.
    loadCommentaryLines(*voice->addComponent<MasterVoicePlayer>());
    return voice;
}

} // namespace scenes
