#include "game/shell/Translator.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/shell/LanguageManager.h"

void Translator::awake() {
    lm = eng::GameObject::findWithTag("LanguageManager");
}

void Translator::start() {
    if (!lm || !enableTranslation) {
        return;
    }
    auto* mesh = gameObject().getComponent<eng::TextMesh>();
    if (!mesh) {
        eng::Log::error(eng::cat("Translator on \"", gameObject().name(), "\" has no 3D text to translate"));
        return;
    }
    mesh->text = LanguageManager::Translate(langEntry);
}
