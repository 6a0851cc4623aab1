/*
 * Answers a press with a log line, a sound and the press animation, unless canTap refuses it.
 */
#include "game/shell/ButtonTapEffect.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

void ButtonTapEffect::onMouseDown() {
    if (!canTap()) {
        return;
    }
    eng::Log::info("Clicked on: " + gameObject().name());
    playSfx(tapSfx);
    startRoutine(animateButton(&gameObject()));
}
