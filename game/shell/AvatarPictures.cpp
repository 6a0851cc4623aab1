/*
 * Serves a profile picture from the shared login state when one is kept there, and otherwise
 * downloads it and stores it back before showing it. Both sides take the same path, because the
 * two helpers turn the choice of side into the matching fields of BackendManager.
 */
#include "game/shell/AvatarPictures.h"

#include "engine/core/Image.h"
#include "engine/render/ImageDownload.h"
#include "engine/render/Texture.h"
#include "game/shell/BackendManager.h"

#include <string>

namespace {

std::shared_ptr<eng::Texture>& keptPicture(AvatarPictures::Whose whose) {
    auto& login = BackendManager::GetInstanse();
    return whose == AvatarPictures::Whose::Mine ? login.avatarMy : login.opponentAvatar;
}

const std::string& address(AvatarPictures::Whose whose) {
    auto& login = BackendManager::GetInstanse();
    return whose == AvatarPictures::Whose::Mine ? login.avatarMyUrl : login.opponentAvatarUrl;
}

} // namespace

void AvatarPictures::fetch(Whose whose, Show show, std::weak_ptr<const void> life) {
    if (const auto& kept = keptPicture(whose)) {
        show(kept);
        return;
    }
    // A copy, not a reference: the callback compares it with the address of that moment, and a
    // reference would compare the string with itself.
    const std::string url = address(whose);
    if (url.empty()) {
        return;
    }
    auto picture =
        std::make_shared<eng::Texture>(eng::Image{}, whose == Whose::Mine ? "avatarMy" : "opponentAvatar");
    eng::ImageDownload::start(url, picture, [whose, url, picture, show, life](bool ok, const std::string&) {
        // a picture that arrives after the address changed (a new opponent) belongs to nobody
        if (!ok || address(whose) != url) {
            return;
        }
        // Kept even when the asking screen is gone, so a later fetch can show it without a
        // download.
        keptPicture(whose) = picture;
        if (!life.expired()) {
            show(picture);
        }
    });
}
