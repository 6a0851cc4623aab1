#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace eng {

// What a store file looks like when it is opened or before it is copied.
struct StoreHealth {
    enum class State {
        Healthy,
        Damaged,   // not a database, broken pages, or the table of values is gone
        Unreadable // the file could not be read at all (an I/O or permission error): leave it be
    };
    State state = State::Healthy;
    std::string reason;
};

// The file-level safety of the preference store: checking it, moving a damaged file aside (it is
// kept, never deleted), restoring the last good copy, and keeping that copy up to date.
// The backup lives beside the store as "<file>.backup", a single file in rollback-journal mode.
class StoreRecovery {
  public:
    // Checks every page and that `table` exists.
    static StoreHealth inspect(sqlite3* db, const char* table);

    // Renames the file and its -wal and -shm companions to "<file>.damaged-<UTC time>"; returns
    // the new name of the file, or empty with the reason in error.
    static std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);

    // Puts a copy of the backup in place of the (moved) file when the backup checks out; false with
    // the reason otherwise.
    static bool restoreFromBackup(const std::filesystem::path& file, const char* table, std::string& reason);

    // Copies the open store into its backup file, replacing the old backup only once the new copy
    // is complete, checked and on disk.
    static bool writeBackup(sqlite3* db, const std::filesystem::path& file, const char* table,
                            std::string& error);

    static std::filesystem::path backupFile(const std::filesystem::path& file);
};

} // namespace eng
