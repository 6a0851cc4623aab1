/*
 * Keeps a folder of replay files, with the directory itself as the only record of what is there.
 * Storing a recording picks a free name, writes the file through RecordingFile, then prunes the
 * oldest by listing the folder again. Name order stands for age, so the time stamp and number must
 * keep sorting as text.
 */
#include "engine/replay/ReplayLibrary.h"

#include "engine/core/FileStamp.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/replay/RecordingFile.h"

#include <algorithm>
#include <cstdio>

namespace eng {
namespace {

constexpr const char* kPrefix = "replay-";
constexpr const char* kExtension = ".bfr";
constexpr int kMostInOneSecond = 1000;

} // namespace

std::optional<std::filesystem::path> ReplayLibrary::store(const Recording& recording,
                                                          std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = cat("cannot make the folder ", folder_.string(), ": ", ec.message());
        return std::nullopt;
    }
    const std::string stamp = fileStamp(StampZone::Utc);
    // Takes the first free number from 001 to 999. The zero padding keeps 010 after 009 when names
    // are sorted.
    for (int n = 1; n < kMostInOneSecond; ++n) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "-%03d", n);
        const auto file = folder_ / cat(kPrefix, stamp, suffix, kExtension);
        if (std::filesystem::exists(file, ec)) {
            continue;
        }
        if (!RecordingFile::write(recording, file, error)) {
            return std::nullopt;
        }
        // Runs only after a successful write, so a failed one costs no older recording.
        prune();
        return file;
    }
    error = cat("too many recordings in one second in ", folder_.string());
    return std::nullopt;
}

std::vector<std::filesystem::path> ReplayLibrary::recordings() const {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // If the folder cannot be opened, the error code makes the range empty and the list comes back
    // empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.starts_with(kPrefix) && name.ends_with(kExtension)) {
            found.push_back(entry.path());
        }
    }
    // the names carry the time, so their order is the order they were made in
    std::sort(found.begin(), found.end());
    return found;
}

void ReplayLibrary::prune() const {
    auto files = recordings();
    // Adding to i avoids subtracting from an unsigned size: with 22 files and 20 kept, 0 and 1 go;
    // with 5, none.
    for (std::size_t i = 0; i + kept_ < files.size(); ++i) {
        std::error_code ec;
        if (!std::filesystem::remove(files[i], ec) && ec) {
            Log::warning(cat("Cannot remove the old replay ", files[i].string(), ": ", ec.message()));
        }
    }
}

} // namespace eng
