/*
 * Stores the app id; initialized() is true once it is non-empty.
 */
#include "services/ads/MobileAds.h"

void MobileAds::Initialize(const std::string& appId) {
    appId_ = appId;
}
