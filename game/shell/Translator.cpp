#include "game/shell/Translator.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/shell/LanguageManager.h"

void Translator::awake() {
    lm = eng::GameObject::findWithTag("LanguageManager");
}

void Translator::onEnable() {
    // A panel shown later in its scene (pause, result) reads its text as it appears, not a frame
    // after; during the scene's build only once the language manager has read the stored choice.
    auto* manager = lm ? lm->getComponent<LanguageManager>() : nullptr;
    if (manager && manager->hasRead) {
        start();
    }
}

void Translator::start() {
    if (!lm || !enableTranslation || translated_) {
        return;
    }
    translated_ = true;
    auto* mesh = gameObject().getComponent<eng::TextMesh>();
    if (!mesh) {
        eng::Log::error(eng::cat("Translator on \"", gameObject().name(), "\" has no 3D text to translate"));
        return;
    }
    mesh->text = LanguageManager::Translate(langEntry);
}
