/*
 * Turns the stored preference number into a CpuLevel, so callers never receive a value outside the
 * enum.
 */
#include "game/pitch/CpuLevel.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"

CpuLevel storedCpuLevel() {
    const int stored = eng::PlayerPrefs::getInt(prefkeys::CpuLevel);
    // Matching the named values keeps a stored 2 from being cast into a level that does not exist.
    switch (stored) {
    case static_cast<int>(CpuLevel::Classic): return CpuLevel::Classic;
    case static_cast<int>(CpuLevel::Hard): return CpuLevel::Hard;
    default:
        eng::Log::warning(
            eng::cat("CpuLevel ", stored, " names no computer level; the classic computer plays"));
        return CpuLevel::Classic;
    }
}
