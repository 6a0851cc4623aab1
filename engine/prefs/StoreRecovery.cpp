/*
 * Checks a SQLite store file, moves it aside when damaged, and makes or restores its backup. The
 * verdict of inspect steers the rest: both restoring and backing up go on only when it is healthy.
 * New content is written under a temporary name in the same folder, brought to disk and then
 * renamed over the final name, so that name holds either the old file or the whole new one.
 * Failures come back as text in an out parameter. No lock is taken here; StoreLock is the guard
 * between processes for this work.
 */
#include "engine/prefs/StoreRecovery.h"

#include "engine/core/FileStamp.h"
#include "engine/core/Text.h"
#include "engine/prefs/SqliteStatement.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <system_error>
#include <unistd.h>

namespace eng {
namespace {

namespace fs = std::filesystem;

// SQLite usually hands out a handle even when opening fails, and it still has to be closed;
// closing null does nothing.
struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// Appends to the whole name instead of replacing the extension: "a.db" gives "a.db-wal", the name
// under which SQLite itself looks for the log.
fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

bool isDamage(int rc) {
    // Extended result codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool sync(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool syncFile(const fs::path& file) {
    return sync(file, O_RDONLY);
}

// A rename is durable only once its folder is on disk too.
bool syncFolder(const fs::path& file) {
    // A bare file name has an empty parent path, which cannot be opened, so the current folder
    // stands in.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return sync(folder, O_RDONLY | O_DIRECTORY);
}

std::string systemError(const std::error_code& ec) {
    return ec.message();
}

} // namespace

StoreHealth StoreRecovery::inspect(sqlite3* db, const char* table) {
    std::string verdict;
    // The argument 1 ends the check at the first problem; a good database yields the single row
    // "ok".
    const int rc = SqliteStatement::runOnce(db, "PRAGMA quick_check(1)", &verdict);
    if (rc != SQLITE_DONE) {
        // A check that could not run is no verdict on the content: a busy or I/O error gives
        // Unreadable, so the file is not treated as damaged.
        return {isDamage(rc) ? StoreHealth::State::Damaged : StoreHealth::State::Unreadable,
                sqlite3_errmsg(db)};
    }
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        return {StoreHealth::State::Damaged, verdict};
    }
    // A file of zero bytes is a valid empty database to SQLite and passes the check above, so only
    // the missing table gives it away.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return {StoreHealth::State::Unreadable, sqlite3_errmsg(db)};
    }
    // SQLITE_STATIC makes SQLite keep the pointer without copying; the statement is finalized
    // before table can go away.
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    const int found = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (found == SQLITE_ROW) {
        return {};
    }
    if (found == SQLITE_DONE) {
        return {StoreHealth::State::Damaged,
                cat("its table \"", table, "\" is missing (the file is empty or cut short)")};
    }
    return {isDamage(found) ? StoreHealth::State::Damaged : StoreHealth::State::Unreadable,
            sqlite3_errmsg(db)};
}

fs::path StoreRecovery::moveAside(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".damaged-" + fileStamp(StampZone::Utc);
    fs::path aside = base;
    // The log's name is tested too, because a move that failed halfway can leave a "-wal" there
    // without its main file. Names already taken lead to "-2", then "-3".
    for (int n = 2; fs::exists(aside) || fs::exists(withSuffix(aside, "-wal")); ++n) {
        aside = cat(base, "-", n);
    }
    // The log first: without it the file alone reads as an older state, never a newer one.
    for (const char* companion : {"-wal", "-shm"}) {
        std::error_code ec;
        if (fs::exists(withSuffix(file, companion), ec)) {
            fs::rename(withSuffix(file, companion), withSuffix(aside, companion), ec);
            if (ec) {
                error = cat("cannot move \"", withSuffix(file, companion).string(), "\": ", systemError(ec));
                return {};
            }
        }
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = cat("cannot move \"", file.string(), "\": ", systemError(ec));
        return {};
    }
    syncFolder(file);
    return aside;
}

// Expects the old file's "-wal" to be gone as well, as moveAside leaves things: SQLite could apply
// a leftover log to the restored copy.
bool StoreRecovery::restoreFromBackup(const fs::path& file, const char* table, std::string& reason) {
    const fs::path backup = backupFile(file);
    std::error_code ec;
    bool damaged = false;
    if (!fs::is_regular_file(backup, ec)) {
        reason = "there is no backup";
        return false;
    }
    {
        // This scope closes the connection before the backup may be renamed below.
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(backup.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        Connection db(raw);
        if (rc != SQLITE_OK) {
            reason = cat("the backup cannot be opened: ", sqlite3_errmsg(raw));
            return false;
        }
        const StoreHealth health = inspect(db.get(), table);
        if (health.state != StoreHealth::State::Healthy) {
            reason = cat("the backup is not usable either: ", health.reason);
            damaged = health.state == StoreHealth::State::Damaged;
            // An unreadable backup stays where it is, since a later attempt may succeed; only a
            // damaged one is moved.
            if (!damaged) {
                return false;
            }
        }
    }
    if (damaged) {
        // Kept like the store itself, so the next backup does not overwrite what is left of it.
        std::string error;
        if (fs::path aside = moveAside(backup, error); !aside.empty()) {
            reason += cat("; it was kept as \"", aside.string(), "\"");
        }
        return false;
    }
    const fs::path restoring = withSuffix(file, ".restoring");
    // Copied, not renamed, so the backup remains available for another restore. A leftover from an
    // interrupted run is overwritten.
    fs::copy_file(backup, restoring, fs::copy_options::overwrite_existing, ec);
    if (ec || !syncFile(restoring)) {
        reason = cat("the backup cannot be copied: ", ec ? systemError(ec) : std::strerror(errno));
        fs::remove(restoring, ec);
        return false;
    }
    fs::rename(restoring, file, ec);
    if (ec) {
        reason = cat("the backup cannot be put in place: ", systemError(ec));
        return false;
    }
    syncFolder(file);
    return true;
}

bool StoreRecovery::writeBackup(sqlite3* db, const fs::path& file, const char* table, std::string& error) {
    // A damaged store must never replace the last good copy.
    const StoreHealth health = inspect(db, table);
    if (health.state != StoreHealth::State::Healthy) {
        error = cat("the store does not check out: ", health.reason);
        return false;
    }
    const fs::path temporary = withSuffix(file, ".backup.tmp");
    std::error_code ec;
    // Leftovers of an interrupted run must go, the journal included: SQLite would otherwise take
    // it for unfinished work and roll it back into the new copy.
    fs::remove(temporary, ec);
    fs::remove(withSuffix(temporary, "-journal"), ec);
    {
        sqlite3* raw = nullptr;
        int rc =
            sqlite3_open_v2(temporary.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Connection copy(raw);
        if (rc != SQLITE_OK) {
            error = cat("cannot create \"", temporary.string(), "\": ", sqlite3_errmsg(raw));
            return false;
        }
        // Nothing of the copy counts until it is whole, brought to disk below and renamed into place,
        // so SQLite's own syncs on the way there would buy nothing.
        if (SqliteStatement::runOnce(copy.get(), "PRAGMA synchronous=OFF") != SQLITE_DONE) {
            error = cat("cannot set up the copy: ", sqlite3_errmsg(copy.get()));
            return false;
        }
        // The backup calls report their errors on the destination connection, hence the messages
        // taken from copy and not from db.
        sqlite3_backup* job = sqlite3_backup_init(copy.get(), "main", db, "main");
        if (job == nullptr) {
            error = sqlite3_errmsg(copy.get());
            return false;
        }
        // -1 copies all pages in a single step, so the copy shows one state of the store.
        rc = sqlite3_backup_step(job, -1);
        // Needed after a failed step too, to release the job; rc keeps the step's own result.
        sqlite3_backup_finish(job);
        // The copy keeps the source's WAL mark in its header; a backup is one self-contained file.
        if (rc != SQLITE_DONE ||
            SqliteStatement::runOnce(copy.get(), "PRAGMA journal_mode=DELETE") != SQLITE_DONE) {
            error = cat("copying failed: ", sqlite3_errmsg(copy.get()));
            return false;
        }
        if (StoreHealth copied = inspect(copy.get(), table); copied.state != StoreHealth::State::Healthy) {
            error = cat("the copy does not check out: ", copied.reason);
            return false;
        }
    }
    // The copy's connection is closed by now, so SQLite has nothing left to write when the file is
    // synced.
    if (!syncFile(temporary)) {
        error = cat("cannot bring \"", temporary.string(), "\" to disk: ", std::strerror(errno));
        return false;
    }
    // Until this rename succeeds, every early return above leaves the previous backup untouched.
    fs::rename(temporary, backupFile(file), ec);
    if (ec) {
        error = cat("cannot replace the backup: ", systemError(ec));
        return false;
    }
    syncFolder(file);
    return true;
}

fs::path StoreRecovery::backupFile(const fs::path& file) {
    return withSuffix(file, ".backup");
}

} // namespace eng
