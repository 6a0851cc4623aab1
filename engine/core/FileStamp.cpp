#include "engine/core/FileStamp.h"

#include <ctime>

namespace eng {

std::string fileStamp(StampZone zone) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (zone == StampZone::Utc) {
        gmtime_r(&now, &parts);
    } else {
        localtime_r(&now, &parts);
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

} // namespace eng
