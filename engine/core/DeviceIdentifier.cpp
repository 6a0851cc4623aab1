#include "engine/core/DeviceIdentifier.h"

#include "engine/core/Log.h"

#include <fstream>
#include <random>

namespace eng {

namespace {

bool wellFormed(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The identifier stored in file, or nothing when there is none or it is damaged.
std::string stored(const std::filesystem::path& file) {
    std::string id;
    std::ifstream in(file);
    return in >> id && wellFormed(id) ? id : std::string{};
}

} // namespace

void DeviceIdentifier::setDataFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
}

std::string DeviceIdentifier::get() {
    const auto file = folder_ / "device-id";
    if (auto id = stored(file); !id.empty()) {
        return id;
    }
    std::random_device source; // the system's non-deterministic source
    static const char digits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 8; ++i) {
        unsigned word = source();
        for (int k = 0; k < 4; ++k) {
            id.push_back(digits[(word >> (k * 8)) & 0xF]);
        }
    }
    const auto temporary = folder_ / "device-id.new";
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << id << "\n";
        if (!out.flush()) {
            Log::error("Cannot store the device identifier in " + folder_.string());
            return {};
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        Log::error("Cannot store the device identifier in " + folder_.string() + ": " + ec.message());
        return {};
    }
    return id;
}

} // namespace eng
