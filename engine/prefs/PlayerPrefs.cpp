#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <sqlite3.h>

#include <limits>
#include <memory>
#include <system_error>

namespace eng {
namespace {

// Another process on the same data folder (a second game window) may hold the write lock briefly.
constexpr int kBusyTimeoutMs = 2000;

// "value" has no declared type, so SQLite keeps each value as written: integer or text.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    bool prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// One use of a cached statement: binds the key, and leaves the statement reset for the next use.
class Use {
  public:
    Use(const Statement& statement, const std::string& key) : stmt_(statement.get()) {
        sqlite3_bind_text(stmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }
    explicit Use(const Statement& statement) : stmt_(statement.get()) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* operator*() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_;
};

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

struct Store {
    std::unique_ptr<sqlite3, CloseConnection> db;
    // Declared after db so they are finalized before the connection closes.
    Statement select, upsert, remove, removeAll, selectAll;
};

std::unique_ptr<Store>& current() {
    static std::unique_ptr<Store> store;
    return store;
}

std::string lastError(sqlite3* db) {
    return sqlite3_errmsg(db);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                           : std::string();
}

// Runs a statement without parameters to its end; returns the first column of its first row, if any.
bool runOnce(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    Statement statement;
    if (!statement.prepare(db, sql)) {
        return false;
    }
    int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW && firstValue != nullptr) {
        *firstValue = columnText(statement.get(), 0);
    }
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(statement.get());
    }
    return rc == SQLITE_DONE;
}

void reportClosed(std::string_view action) {
    Log::error(cat("PlayerPrefs: no store is open, ", action, " was not done"));
}

// Steps a key lookup; a failing read is logged and reads as a missing key.
bool found(sqlite3_stmt* stmt, const std::string& key) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::error(cat("PlayerPrefs: reading \"", key, "\" failed: ", lastError(sqlite3_db_handle(stmt))));
    }
    return rc == SQLITE_ROW;
}

bool fitsInt(sqlite3_int64 v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Steps a write statement; every write is its own committed transaction when this returns.
void commit(sqlite3_stmt* stmt, std::string_view action) {
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        Log::error(cat("PlayerPrefs: ", action, " failed: ", lastError(sqlite3_db_handle(stmt))));
    }
}

} // namespace

bool PlayerPrefs::open(const std::filesystem::path& file) {
    close();
    const std::string name = file.string();
    if (file.has_parent_path()) {
        std::error_code ignored; // a missing folder shows up as the open error below
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    auto store = std::make_unique<Store>();
    store->db.reset(raw);
    if (rc != SQLITE_OK) {
        Log::error(cat("PlayerPrefs: cannot open \"", name, "\": ", lastError(raw)));
        return false;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    std::string journalMode;
    const bool ready = runOnce(raw, "PRAGMA journal_mode=WAL", &journalMode) &&
                       runOnce(raw, "PRAGMA synchronous=NORMAL") && runOnce(raw, kCreateTable) &&
                       store->select.prepare(raw, "SELECT value FROM prefs WHERE key = ?1") &&
                       store->upsert.prepare(raw, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value") &&
                       store->remove.prepare(raw, "DELETE FROM prefs WHERE key = ?1") &&
                       store->removeAll.prepare(raw, "DELETE FROM prefs") &&
                       store->selectAll.prepare(raw, "SELECT key, value FROM prefs");
    if (!ready) {
        Log::error(cat("PlayerPrefs: cannot use \"", name, "\": ", lastError(raw)));
        return false;
    }
    if (journalMode != "wal") {
        Log::warning(
            cat("PlayerPrefs: \"", name, "\" runs in journal mode ", journalMode, " instead of wal"));
    }
    current() = std::move(store);
    return true;
}

void PlayerPrefs::close() {
    current().reset();
}

bool PlayerPrefs::isOpen() {
    return current() != nullptr;
}

int PlayerPrefs::getInt(const std::string& key, int defaultValue) {
    auto& store = current();
    if (!store) {
        return defaultValue;
    }
    Use use(store->select, key);
    if (!found(*use, key) || sqlite3_column_type(*use, 0) != SQLITE_INTEGER) {
        return defaultValue;
    }
    const sqlite3_int64 value = sqlite3_column_int64(*use, 0);
    return fitsInt(value) ? static_cast<int>(value) : defaultValue;
}

std::string PlayerPrefs::getString(const std::string& key, const std::string& defaultValue) {
    auto& store = current();
    if (!store) {
        return defaultValue;
    }
    Use use(store->select, key);
    if (!found(*use, key) || sqlite3_column_type(*use, 0) != SQLITE_TEXT) {
        return defaultValue;
    }
    return columnText(*use, 0);
}

void PlayerPrefs::setInt(const std::string& key, int value) {
    auto& store = current();
    if (!store) {
        reportClosed(cat("writing \"", key, "\""));
        return;
    }
    Use use(store->upsert, key);
    sqlite3_bind_int(*use, 2, value);
    commit(*use, cat("writing \"", key, "\""));
}

void PlayerPrefs::setString(const std::string& key, const std::string& value) {
    auto& store = current();
    if (!store) {
        reportClosed(cat("writing \"", key, "\""));
        return;
    }
    Use use(store->upsert, key);
    sqlite3_bind_text(*use, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    commit(*use, cat("writing \"", key, "\""));
}

bool PlayerPrefs::hasKey(const std::string& key) {
    auto& store = current();
    if (!store) {
        return false;
    }
    Use use(store->select, key);
    return found(*use, key);
}

void PlayerPrefs::deleteKey(const std::string& key) {
    auto& store = current();
    if (!store) {
        reportClosed(cat("deleting \"", key, "\""));
        return;
    }
    Use use(store->remove, key);
    commit(*use, cat("deleting \"", key, "\""));
}

void PlayerPrefs::deleteAll() {
    auto& store = current();
    if (!store) {
        reportClosed("deleting all keys");
        return;
    }
    Use use(store->removeAll);
    commit(*use, "deleting all keys");
}

void PlayerPrefs::save() {
    auto& store = current();
    if (!store) {
        reportClosed("saving");
        return;
    }
    // With synchronous=NORMAL a checkpoint syncs the log before copying it and the database after.
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(store->db.get(), nullptr, SQLITE_CHECKPOINT_FULL, &logFrames,
                                             &copiedFrames);
    if (rc != SQLITE_OK || copiedFrames < logFrames) {
        Log::error(cat("PlayerPrefs: saving to disk did not complete: ", lastError(store->db.get())));
    }
}

std::map<std::string, PlayerPrefs::Value> PlayerPrefs::all() {
    std::map<std::string, Value> out;
    auto& store = current();
    if (!store) {
        return out;
    }
    Use use(store->selectAll);
    while (sqlite3_step(*use) == SQLITE_ROW) {
        std::string key = columnText(*use, 0);
        switch (sqlite3_column_type(*use, 1)) {
        case SQLITE_INTEGER:
            if (fitsInt(sqlite3_column_int64(*use, 1))) {
                out.emplace(std::move(key), static_cast<int>(sqlite3_column_int64(*use, 1)));
            }
            break;
        case SQLITE_TEXT: out.emplace(std::move(key), columnText(*use, 1)); break;
        default: break;
        }
    }
    return out;
}

} // namespace eng
