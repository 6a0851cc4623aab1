/*
 * Replaces the object's texture once, at start, with the picture for the current language, and
 * leaves the placed one wherever a requirement is missing.
 */
#include "game/shell/ImageTranslator.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/shell/LanguageManager.h"

void ImageTranslator::start() {
    lm = eng::GameObject::findWithTag("LanguageManager");
    if (!lm) {
        return;
    }
    // Stored before the switch is tested, so the index is set even with translation turned off.
    langIndex = LanguageManager::getLangIndex();
    if (!enableTranslation) {
        return;
    }
    auto* renderer = gameObject().getComponent<eng::Renderer>();
    if (!renderer) {
        eng::Log::error(eng::cat("ImageTranslator on \"", gameObject().name(), "\" has no renderer"));
        return;
    }
    // A negative index turns into a huge unsigned number, so the single upper bound check refuses
    // it too.
    const auto index = static_cast<size_t>(langIndex);
    if (index >= images.size() || !images[index]) {
        // Keeping the placed picture beats showing none, or reading past the list.
        eng::Log::error(eng::cat("ImageTranslator on \"", gameObject().name(),
                                 "\" has no picture for language index ", langIndex));
        return;
    }
    renderer->material.texture = images[index];
}
