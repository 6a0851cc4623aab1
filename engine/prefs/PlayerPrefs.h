#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace eng {

// The persistent preference store: integer and text values by key, one SQLite file.
// Every write is committed before it returns; a missing and a deleted key read the same default.
// A key holds one value: writing an integer over a text replaces it, and reading a key as the
// other type gives the default. With no store open, reads give defaults and writes log an error.
class PlayerPrefs {
  public:
    using Value = std::variant<int, std::string>;

    // Opens (creating when needed) the store file; closes any store opened before.
    // Returns false and logs a clear error when the file cannot be opened.
    static bool open(const std::filesystem::path& file);
    static void close();
    static bool isOpen();

    static int getInt(const std::string& key, int defaultValue = 0);
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    static void setInt(const std::string& key, int value);
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    // Forces the written data to disk.
    static void save();

    // Every stored key with its value, sorted by key (for state dumps and tests).
    static std::map<std::string, Value> all();
};

} // namespace eng
