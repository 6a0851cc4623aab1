#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// The persistent preference store: integer and text values by key, one SQLite file.
// Every write is committed before it returns; a missing and a deleted key read the same default.
// A key holds one value: writing an integer over a text replaces it, and reading a key as the
// other type gives the default. With no store open, reads give defaults and writes log an error.
//
// The store looks after itself: opening checks the file, and a damaged one is moved aside (kept)
// and replaced by the last backup, or by a fresh store when no good copy exists. A write that
// fails is retried, then counted and reported. Both reach the player through the notice listener.
class PlayerPrefs {
  public:
    using Value = std::variant<int, std::string>;
    using NoticeListener = std::function<void(const std::string&)>;

    // Opens (creating when needed) the store file; closes any store opened before.
    // Returns false and logs a clear error when the file cannot be opened or read at all.
    static bool open(const std::filesystem::path& file);
    static void close();
    static bool isOpen();

    static int getInt(const std::string& key, int defaultValue = 0);
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    static void setInt(const std::string& key, int value);
    static void setString(const std::string& key, const std::string& value);
    // Writes every pair in one transaction: whatever happens to the program, the store then holds
    // all of them or none (a balance and the record that it was paid, say).
    static void setInts(const std::vector<std::pair<std::string, int>>& values);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    // Forces the written data to disk.
    static void save();

    // Brings the backup up to date with the store. Call it at safe points: after a match has been
    // paid, after a purchase, at exit. False (and logged) when the store does not check out or the
    // copy cannot be written; the previous backup is then kept.
    static bool backup();
    static std::filesystem::path backupFile(const std::filesystem::path& storeFile);

    // Writes (and deletions) lost since the store was opened, after their retries.
    static int failedWrites();

    // Texts for the player about the profile (restored, started afresh, not saved). Notices given
    // while no listener is set wait for the next one.
    static void setNoticeListener(NoticeListener listener);

    // Every stored key with its value, sorted by key (for state dumps and tests).
    static std::map<std::string, Value> all();
};

} // namespace eng
