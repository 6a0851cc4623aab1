/*
 * Reads services.json once, on the first call of any getter, and keeps the values in static
 * members that later calls return. Each getter runs load() first, directly or through
 * storeProducts(), so callers need no set-up step. If the file cannot be read, the strings and the
 * product map stay empty.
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
    // Set before the read, so a missing or malformed file is tried and logged once, not on every
    // getter call.
    loaded_ = true;
    const auto file = std::filesystem::path(BRASSFIELD_CONTENT_DIR) / "services.json";
    std::ifstream in(file);
    // With exceptions turned off, malformed text gives a discarded value, which the object test
    // below catches.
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
    advertUnits_ = {settings.value("advertAppId", ""), settings.value("advertBannerUnit", ""),
                    settings.value("advertInterstitialUnit", ""), settings.value("advertVideoUnit", "")};
    // Held in a named variable because items() refers to it for the whole loop. Without the key it
    // is an empty object and the loop does nothing.
    const auto products = settings.value("storeProducts", nlohmann::json::object());
    for (const auto& [id, listing] : products.items()) {
        if (listing.is_object()) {
            // A listing without a title falls back to its product id, and one without a price gets
            // an empty price.
            storeProducts_[id] = {listing.value("title", id), listing.value("price", "")};
        }
    }
}

ServiceSettings::StoreListing ServiceSettings::storeProduct(const std::string& productId) {
    const auto& products = storeProducts();
    const auto found = products.find(productId);
    return found == products.end() ? StoreListing{} : found->second;
}

const std::map<std::string, ServiceSettings::StoreListing>& ServiceSettings::storeProducts() {
    load();
    return storeProducts_;
}

const ServiceSettings::AdvertUnits& ServiceSettings::advertUnits() {
    load();
    return advertUnits_;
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
