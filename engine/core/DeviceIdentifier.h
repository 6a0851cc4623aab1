#pragma once

#include <filesystem>
#include <string>

namespace eng {

// The machine's stand-in for a phone's unique device identifier: 128 random bits, made once per
// data folder and kept there in the file "device-id".
class DeviceIdentifier {
  public:
    static void setDataFolder(std::filesystem::path folder);
    // Reads it, or makes and stores it on first use. Empty (and an error logged) when the folder
    // cannot hold it, so no two machines end up sharing a made-up one.
    static std::string get();

  private:
    static inline std::filesystem::path folder_;
};

} // namespace eng
