/*
 * Reads the settings file at the first call of any accessor and answers later calls from static
 * strings. Each accessor runs load() before returning its reference, so callers need no setup
 * step.
 */
#include "game/shell/ServiceSettings.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

void ServiceSettings::load() {
    if (loaded_) {
        return;
    }
    // Set before the read, so a failed read is not tried again and the settings stay empty for the
    // run.
    loaded_ = true;
    const auto file = std::filesystem::path(BRASSFIELD_CONTENT_DIR) / "services.json";
    std::ifstream in(file);
    // With exceptions turned off, a missing or malformed file gives a discarded value, which fails
    // the object check below.
    auto settings = nlohmann::json::parse(in, nullptr, false);
    if (!settings.is_object()) {
        // Logins then fail with the back-end's clear refusal of an unknown title.
        eng::Log::error("Cannot read the service settings " + file.string());
        return;
    }
    titleId_ = settings.value("backendTitleId", "");
    socialAppId_ = settings.value("socialAppId", "");
    androidStoreLink_ = settings.value("androidStoreLink", "");
    iOsStoreLink_ = settings.value("iOsStoreLink", "");
    webLink_ = settings.value("webLink", "");
}

const std::string& ServiceSettings::backendTitleId() {
    load();
    return titleId_;
}

const std::string& ServiceSettings::socialAppId() {
    load();
    return socialAppId_;
}

const std::string& ServiceSettings::androidStoreLink() {
    load();
    return androidStoreLink_;
}

const std::string& ServiceSettings::iOsStoreLink() {
    load();
    return iOsStoreLink_;
}

const std::string& ServiceSettings::webLink() {
    load();
    return webLink_;
}
