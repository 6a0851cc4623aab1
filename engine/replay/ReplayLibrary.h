#pragma once

#include "engine/replay/Recording.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// A folder of the latest recordings, "replay-YYYYmmdd-HHMMSS-NNN.bfr" (UTC), oldest removed
// beyond the number kept.
class ReplayLibrary {
  public:
    static constexpr std::size_t kKept = 20;

    explicit ReplayLibrary(std::filesystem::path folder, std::size_t kept = kKept)
        : folder_(std::move(folder)), kept_(kept) {}

    // The file written, or none with the reason in error.
    std::optional<std::filesystem::path> store(const Recording& recording, std::string& error) const;
    // The recordings in the folder, oldest first.
    std::vector<std::filesystem::path> recordings() const;

  private:
    void prune() const;

    std::filesystem::path folder_;
    std::size_t kept_;
};

} // namespace eng
