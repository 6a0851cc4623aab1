#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/SqliteStatement.h"
#include "engine/prefs/StoreLock.h"
#include "engine/prefs/StoreRecovery.h"

#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Other copies of the game on the same data folder hold the write lock for microseconds at a time;
// a write waits for them rather than fail.
constexpr int kBusyTimeoutMs = 5000;
// A write that still fails (a full disk, an I/O error) is tried this often before it counts as lost.
constexpr int kWriteAttempts = 3;
constexpr std::chrono::milliseconds kRetryPause{10};

constexpr const char* kTable = "prefs";
// "value" has no declared type, so SQLite keeps each value as written: integer or text.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

constexpr const char* kRestoredNotice =
    "Your saved profile was damaged; it has been restored from its last backup.";
constexpr const char* kFreshNotice =
    "Your saved profile was damaged and no good copy was left; a new profile has been started.";
constexpr const char* kNotSavedNotice = "Your progress could not be saved.";

// One use of a cached statement, left reset for the next use.
class Use {
  public:
    explicit Use(const SqliteStatement& statement) : stmt_(statement.get()) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* operator*() const { return stmt_; }
    void bindKey(const std::string& key) const {
        sqlite3_bind_text(stmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }

  private:
    sqlite3_stmt* stmt_;
};

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// What a backup was taken of: this connection's changes, other connections' commits, and the backup
// file as it was left. While all three stay the same a new backup would copy the same rows again.
struct BackupMark {
    sqlite3_int64 ownChanges = 0;
    sqlite3_int64 othersCommits = 0;
    std::uintmax_t backupSize = 0;
    fs::file_time_type backupWritten{};
    bool operator==(const BackupMark&) const = default;
};

struct Store {
    fs::path file;
    Connection db;
    std::optional<BackupMark> backedUp;
    // Declared after db so they are finalized before the connection closes.
    SqliteStatement select, upsert, remove, removeAll, selectAll;
};

struct State {
    std::unique_ptr<Store> store;
    int failedWrites = 0;
    PlayerPrefs::NoticeListener listener;
    std::vector<std::string> pendingNotices;
};

State& state() {
    static State s;
    return s;
}

void notify(const std::string& text) {
    auto& s = state();
    if (s.listener) {
        s.listener(text);
    } else {
        s.pendingNotices.push_back(text);
    }
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Worth another try: the disk may have room again, another process may have let go.
bool isTransient(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR ||
           primary == SQLITE_FULL || primary == SQLITE_PROTOCOL;
}

// Opens a connection that waits for other processes; none with the message when that fails.
Connection connect(const fs::path& file, std::string& error) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(raw);
        return nullptr;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

// Switches a checked (or new) store to WAL mode, which writes to the file: never before the check.
bool useWriteAheadLog(sqlite3* db, const fs::path& file) {
    std::string journalMode;
    if (SqliteStatement::runOnce(db, "PRAGMA journal_mode=WAL", &journalMode) != SQLITE_DONE ||
        SqliteStatement::runOnce(db, "PRAGMA synchronous=NORMAL") != SQLITE_DONE) {
        return false;
    }
    if (journalMode != "wal") {
        Log::warning(cat("PlayerPrefs: \"", file.string(), "\" runs in journal mode ", journalMode,
                         " instead of wal"));
    }
    return true;
}

bool prepareStatements(Store& store) {
    sqlite3* db = store.db.get();
    return SqliteStatement::runOnce(db, kCreateTable) == SQLITE_DONE &&
           store.select.prepare(db, "SELECT value FROM prefs WHERE key = ?1") &&
           store.upsert.prepare(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                    "ON CONFLICT (key) DO UPDATE SET value = excluded.value") &&
           store.remove.prepare(db, "DELETE FROM prefs WHERE key = ?1") &&
           store.removeAll.prepare(db, "DELETE FROM prefs") &&
           store.selectAll.prepare(db, "SELECT key, value FROM prefs");
}

// Moves a damaged file aside and puts the last good copy, or nothing, in its place.
bool replaceDamaged(const fs::path& file, const std::string& reason) {
    std::string error;
    const fs::path aside = StoreRecovery::moveAside(file, error);
    if (aside.empty()) {
        Log::error(cat("PlayerPrefs: \"", file.string(), "\" is damaged (", reason, ") and ", error));
        return false;
    }
    Log::error(cat("PlayerPrefs: \"", file.string(), "\" is damaged (", reason, "); it was kept as \"",
                   aside.string(), "\""));
    std::string why;
    if (StoreRecovery::restoreFromBackup(file, kTable, why)) {
        Log::warning(cat("PlayerPrefs: the profile was restored from its backup \"",
                         StoreRecovery::backupFile(file).string(), "\""));
        notify(kRestoredNotice);
    } else {
        Log::error(cat("PlayerPrefs: no good copy of the profile (", why, "); starting a fresh profile"));
        notify(kFreshNotice);
    }
    return true;
}

// A new store is made under another name and renamed into place once it has its table, so a run
// stopped at any moment never leaves an empty store file: an empty one is always a damaged one.
bool createStore(const fs::path& file) {
    const fs::path made(file.string() + ".new");
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(made.string() + suffix, ec);
    }
    std::string error;
    {
        Connection db = connect(made, error);
        if (!db || !useWriteAheadLog(db.get(), made) ||
            SqliteStatement::runOnce(db.get(), kCreateTable) != SQLITE_DONE) {
            Log::error(cat("PlayerPrefs: cannot create \"", file.string(),
                           "\": ", db ? sqlite3_errmsg(db.get()) : error));
            return false;
        }
    } // closing the only connection folds the log into the file
    fs::rename(made, file, ec);
    if (ec) {
        Log::error(cat("PlayerPrefs: cannot create \"", file.string(), "\": ", ec.message()));
        return false;
    }
    return true;
}

// A backup without its store: a run was stopped between moving a damaged file aside and putting
// the copy in its place, or the file was deleted by hand. Returns whether a store is there now.
bool restoreMissing(const fs::path& file) {
    std::string why;
    if (StoreRecovery::restoreFromBackup(file, kTable, why)) {
        Log::warning(cat("PlayerPrefs: \"", file.string(),
                         "\" was missing; the profile was restored from its backup"));
        notify(kRestoredNotice);
        return true;
    }
    Log::error(cat("PlayerPrefs: \"", file.string(), "\" is missing and so is a good copy (", why,
                   "); starting a fresh profile"));
    notify(kFreshNotice);
    return false;
}

// Opens, checks and when needed recovers the store file, under the lock shared with other copies.
std::unique_ptr<Store> openStore(const fs::path& file) {
    const std::string name = file.string();
    StoreLock lock(file);
    std::error_code ec;
    bool existed = fs::exists(file, ec);
    if (!existed && fs::exists(StoreRecovery::backupFile(file), ec)) {
        existed = restoreMissing(file);
    }
    if (!existed && !createStore(file)) {
        return nullptr;
    }
    std::string error;
    Connection db = connect(file, error);
    if (!db) {
        Log::error(cat("PlayerPrefs: cannot open \"", name, "\": ", error));
        return nullptr;
    }
    if (existed) {
        const StoreHealth health = StoreRecovery::inspect(db.get(), kTable);
        if (health.state == StoreHealth::State::Unreadable) {
            Log::error(cat("PlayerPrefs: cannot read \"", name, "\": ", health.reason));
            return nullptr;
        }
        if (health.state == StoreHealth::State::Damaged) {
            db.reset();
            if (!replaceDamaged(file, health.reason) || (!fs::exists(file, ec) && !createStore(file))) {
                return nullptr;
            }
            db = connect(file, error);
            if (!db) {
                Log::error(cat("PlayerPrefs: cannot open \"", name, "\": ", error));
                return nullptr;
            }
        }
    }
    if (!useWriteAheadLog(db.get(), file)) {
        Log::error(cat("PlayerPrefs: cannot use \"", name, "\": ", sqlite3_errmsg(db.get())));
        return nullptr;
    }
    auto store = std::make_unique<Store>();
    store->file = file;
    store->db = std::move(db);
    if (!prepareStatements(*store)) {
        Log::error(cat("PlayerPrefs: cannot use \"", name, "\": ", sqlite3_errmsg(store->db.get())));
        return nullptr;
    }
    return store;
}

// Damage found in the middle of a run: the store is checked and recovered as on opening.
void recoverInRun() {
    auto& store = state().store;
    const fs::path file = store->file;
    Log::error(cat("PlayerPrefs: \"", file.string(), "\" turned out damaged while in use; checking it"));
    store.reset();
    store = openStore(file);
}

void reportClosed(std::string_view action) {
    Log::error(cat("PlayerPrefs: no store is open, ", action, " was not done"));
}

void reportLost(std::string_view action, std::string_view why) {
    ++state().failedWrites;
    Log::error(cat("PlayerPrefs: ", action, " failed: ", why));
    notify(kNotSavedNotice);
}

// Runs a write to completion: retried while the failure may pass, once more after recovering from
// damage, then counted and reported as lost. `run` does the writing and gives SQLite's result,
// with SQLite's message when it failed.
void write(std::string_view action, const std::function<int(Store&, std::string& why)>& run) {
    bool recovered = false;
    std::string why;
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        auto& store = state().store;
        if (!store) {
            reportClosed(action);
            ++state().failedWrites;
            return;
        }
        const int rc = run(*store, why);
        if (rc == SQLITE_DONE) {
            return;
        }
        if (isDamage(rc) && !recovered) {
            recovered = true;
            recoverInRun();
            --attempt;
            continue;
        }
        if (!isTransient(rc)) {
            break;
        }
        std::this_thread::sleep_for(kRetryPause * (attempt + 1));
    }
    reportLost(action, why);
}

// One cached statement, bound and stepped.
void write(std::string_view action, SqliteStatement Store::*statement,
           const std::function<void(sqlite3_stmt*)>& bind) {
    write(action, [&](Store& store, std::string& why) {
        Use use(store.*statement);
        bind(*use);
        const int rc = sqlite3_step(*use);
        why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(store.db.get());
        return rc;
    });
}

// Looks a key up and hands its row to `take`; a failing read is logged and reads as a missing key.
bool lookup(const std::string& key, const std::function<void(sqlite3_stmt*)>& take) {
    for (bool recovered = false;;) {
        auto& store = state().store;
        if (!store) {
            return false;
        }
        int rc = SQLITE_OK;
        {
            Use use(store->select);
            use.bindKey(key);
            rc = sqlite3_step(*use);
            if (rc == SQLITE_ROW) {
                take(*use);
                return true;
            }
            if (rc == SQLITE_DONE) {
                return false;
            }
            Log::error(cat("PlayerPrefs: reading \"", key, "\" failed: ", sqlite3_errmsg(store->db.get())));
        }
        if (!isDamage(rc) || recovered) {
            return false;
        }
        recovered = true;
        recoverInRun();
    }
}

BackupMark backupMark(Store& store) {
    BackupMark mark;
    mark.ownChanges = sqlite3_total_changes64(store.db.get());
    if (sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(store.db.get(), "PRAGMA data_version", -1, &raw, nullptr) == SQLITE_OK) {
        if (sqlite3_step(raw) == SQLITE_ROW) {
            mark.othersCommits = sqlite3_column_int64(raw, 0);
        }
        sqlite3_finalize(raw);
    }
    const fs::path copy = StoreRecovery::backupFile(store.file);
    std::error_code ec;
    mark.backupSize = fs::file_size(copy, ec);
    mark.backupWritten = fs::last_write_time(copy, ec);
    return mark;
}

bool fitsInt(sqlite3_int64 v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

} // namespace

bool PlayerPrefs::open(const fs::path& file) {
    close();
    if (file.has_parent_path()) {
        std::error_code ignored; // a missing folder shows up as the open error
        fs::create_directories(file.parent_path(), ignored);
    }
    state().failedWrites = 0;
    state().store = openStore(file);
    return isOpen();
}

void PlayerPrefs::close() {
    state().store.reset();
}

bool PlayerPrefs::isOpen() {
    return state().store != nullptr;
}

int PlayerPrefs::getInt(const std::string& key, int defaultValue) {
    int value = defaultValue;
    lookup(key, [&value](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) == SQLITE_INTEGER && fitsInt(sqlite3_column_int64(row, 0))) {
            value = static_cast<int>(sqlite3_column_int64(row, 0));
        }
    });
    return value;
}

std::string PlayerPrefs::getString(const std::string& key, const std::string& defaultValue) {
    std::string value = defaultValue;
    lookup(key, [&value](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) == SQLITE_TEXT) {
            value = SqliteStatement::columnText(row, 0);
        }
    });
    return value;
}

void PlayerPrefs::setInt(const std::string& key, int value) {
    write(cat("writing \"", key, "\""), &Store::upsert, [&](sqlite3_stmt* stmt) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, value);
    });
}

void PlayerPrefs::setString(const std::string& key, const std::string& value) {
    write(cat("writing \"", key, "\""), &Store::upsert, [&](sqlite3_stmt* stmt) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

void PlayerPrefs::setInts(const std::vector<std::pair<std::string, int>>& values) {
    write(cat("writing ", values.size(), " keys together"), [&](Store& store, std::string& why) {
        sqlite3* db = store.db.get();
        int rc = SqliteStatement::runOnce(db, "BEGIN IMMEDIATE");
        for (auto it = values.begin(); rc == SQLITE_DONE && it != values.end(); ++it) {
            Use use(store.upsert);
            use.bindKey(it->first);
            sqlite3_bind_int(*use, 2, it->second);
            rc = sqlite3_step(*use);
        }
        if (rc == SQLITE_DONE) {
            rc = SqliteStatement::runOnce(db, "COMMIT");
        }
        if (rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db);
            SqliteStatement::runOnce(db, "ROLLBACK"); // a no-op when the transaction never began
        }
        return rc;
    });
}

bool PlayerPrefs::hasKey(const std::string& key) {
    return lookup(key, [](sqlite3_stmt*) {});
}

void PlayerPrefs::deleteKey(const std::string& key) {
    write(cat("deleting \"", key, "\""), &Store::remove, [&](sqlite3_stmt* stmt) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    });
}

void PlayerPrefs::deleteAll() {
    write("deleting all keys", &Store::removeAll, [](sqlite3_stmt*) {});
}

void PlayerPrefs::save() {
    auto& store = state().store;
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
        Log::error(cat("PlayerPrefs: saving to disk did not complete: ", sqlite3_errmsg(store->db.get())));
    }
}

bool PlayerPrefs::backup() {
    auto& store = state().store;
    if (!store) {
        reportClosed("backing up");
        return false;
    }
    StoreLock lock(store->file);
    BackupMark mark = backupMark(*store);
    if (store->backedUp == mark) {
        return true;
    }
    std::string error;
    if (!StoreRecovery::writeBackup(store->db.get(), store->file, kTable, error)) {
        Log::error(cat("PlayerPrefs: backing up \"", store->file.string(), "\" failed: ", error));
        return false;
    }
    store->backedUp = backupMark(*store);
    return true;
}

fs::path PlayerPrefs::backupFile(const fs::path& storeFile) {
    return StoreRecovery::backupFile(storeFile);
}

int PlayerPrefs::failedWrites() {
    return state().failedWrites;
}

void PlayerPrefs::setNoticeListener(NoticeListener listener) {
    auto& s = state();
    s.listener = std::move(listener);
    if (s.listener) {
        for (const auto& text : std::exchange(s.pendingNotices, {})) {
            s.listener(text);
        }
    }
}

std::map<std::string, PlayerPrefs::Value> PlayerPrefs::all() {
    std::map<std::string, Value> out;
    auto& store = state().store;
    if (!store) {
        return out;
    }
    Use use(store->selectAll);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(*use)) == SQLITE_ROW) {
        std::string key = SqliteStatement::columnText(*use, 0);
        switch (sqlite3_column_type(*use, 1)) {
        case SQLITE_INTEGER:
            if (fitsInt(sqlite3_column_int64(*use, 1))) {
                out.emplace(std::move(key), static_cast<int>(sqlite3_column_int64(*use, 1)));
            }
            break;
        case SQLITE_TEXT: out.emplace(std::move(key), SqliteStatement::columnText(*use, 1)); break;
        default: break;
        }
    }
    if (rc != SQLITE_DONE) {
        Log::error(cat("PlayerPrefs: listing the keys failed: ", sqlite3_errmsg(store->db.get())));
    }
    return out;
}

} // namespace eng
