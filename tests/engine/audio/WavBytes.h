#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace wavtest {

inline void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

inline void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline void putTag(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(tag[i]));
    }
}

struct Layout {
    unsigned encoding = 1;
    unsigned channels = 1;
    std::uint32_t sampleRate = 22050;
    unsigned bits = 16;
};

// A RIFF WAVE file with one format chunk and one data chunk holding `samples` (interleaved).
inline std::vector<unsigned char> wavBytes(const std::vector<std::int16_t>& samples, Layout layout = {}) {
    const unsigned blockAlign = layout.channels * layout.bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, layout.encoding);
    put16(out, layout.channels);
    put32(out, layout.sampleRate);
    put32(out, layout.sampleRate * blockAlign);
    put16(out, blockAlign);
    put16(out, layout.bits);
    putTag(out, "data");
    put32(out, dataBytes);
    for (auto s : samples) {
        put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

// A fresh folder under the system's temporary directory, removed with the object.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brassfield-audio-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string{};
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::string write(const std::string& fileName, const std::vector<unsigned char>& bytes) const {
        auto file = path_ / fileName;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

  private:
    std::filesystem::path path_;
};

} // namespace wavtest
