#pragma once

#include <map>
#include <string>

// The build settings of the outside services, from services.json among the game's content.
class ServiceSettings {
  public:
    static const std::string& backendTitleId();
    static const std::string& socialAppId();
    // The game's store pages and web site, opened by the share message, rating and more-games.
    static const std::string& androidStoreLink();
    static const std::string& iOsStoreLink();
    static const std::string& webLink();
    // The advertising app and its three advert units.
    struct AdvertUnits {
        std::string appId, banner, interstitial, rewardedVideo;
    };
    static const AdvertUnits& advertUnits();
    // What the store lists for a product (its title and price); empty for one it does not list.
    struct StoreListing {
        std::string title, price;
    };
    static StoreListing storeProduct(const std::string& productId);
    static const std::map<std::string, StoreListing>& storeProducts();

  private:
    static void load();
    static inline bool loaded_ = false;
    static inline std::string titleId_;
    static inline std::string socialAppId_;
    static inline std::string androidStoreLink_;
    static inline std::string iOsStoreLink_;
    static inline std::string webLink_;
    static inline AdvertUnits advertUnits_;
    static inline std::map<std::string, StoreListing> storeProducts_;
};
