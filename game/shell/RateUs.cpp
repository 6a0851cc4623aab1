/*
 * Reads the store link once on waking, then opens it on each tap, with neither press animation nor
 * delay.
 */
#include "game/shell/RateUs.h"

#include "engine/core/Log.h"
#include "game/shell/DesktopOpener.h"
#include "game/shell/ServiceSettings.h"

void RateUs::awake() {
    storePage = ServiceSettings::androidStoreLink();
    onButton("Btn-03", {.action = [this] { Rate(); }, .animate = false});
}

void RateUs::Rate() {
    eng::Log::info("Ready to Rate!");
    DesktopOpener::open(storePage);
}
