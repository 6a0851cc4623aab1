#include "game/progression/CloudSave.h"

#include "engine/core/Log.h"

void CloudSave::saveProfile() {
    // The back-end client is not part of this build yet; the profile stays in the local store.
    eng::Log::info("updateCloudData: no back-end is configured; the profile is kept on this device");
}
