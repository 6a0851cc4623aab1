/*
 * Gives a test a private directory that lives as long as the object.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh folder under the system's temporary directory, removed with the object.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brassfield-test-XXXXXX").string();
        // mkdtemp fills in the X's in place, hence the mutable string; on failure path() is empty.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string{};
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy's destructor would delete the folder still in use.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::string write(const std::string& fileName, const std::vector<unsigned char>& bytes) const {
        auto file = path_ / fileName;
        // The temporary stream closes when this statement ends, before the path is returned.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

  private:
    std::filesystem::path path_;
};
