#pragma once

#include "engine/replay/Recording.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The replay file: a header line "BRASSFIELD-REPLAY <format> <body bytes> <crc32>" and a body of
// JSON lines (the start, the frames, the end). The size and checksum in the header let the reader
// tell a cut or changed file from a good one; a format newer than this reader's is refused by name.
// docs/replays.md describes the lines.
class RecordingFile {
  public:
    static constexpr int kFormat = 2;
    static constexpr std::size_t kLargestFile = 64u << 20;
    // Where the lines of a recording stand in its file, for messages about them.
    static constexpr std::size_t kStartLine = 2;
    static constexpr std::size_t lineOfFrame(std::size_t index) { return kStartLine + 1 + index; }

    static std::string encode(const Recording& recording);
    // The recording, or none with a message for the player in error.
    static std::optional<Recording> decode(std::string_view bytes, std::string& error);

    // Written to a temporary file beside the target and renamed over it, so a reader never sees half.
    static bool write(const Recording& recording, const std::filesystem::path& file, std::string& error);
    static std::optional<Recording> read(const std::filesystem::path& file, std::string& error);
};

} // namespace eng
