#include "services/backend/SqliteStore.h"

#include "services/backend/Migrations.h"

#include <sqlite3.h>

#include <stdexcept>

namespace backend {

// A prepared statement bound by position; reset for reuse when it goes out of scope.
class SqliteStore::Statement {
  public:
    // A failed prepare leaves stmt_ null, so throwing here leaks nothing although the destructor
    // will not run.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(db));
        }
    }
    // Ends any read still open; login and takeSocialCode use braces to close their SELECT this way
    // before they write.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive this call.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // True while a row is ready.
    bool step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        // A constraint failure or a lock that outlasts the busy timeout ends here, and an open
        // Transaction is rolled back as the stack unwinds.
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(db_));
        }
        return false;
    }
    std::int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) {
        // The pointer is fetched before the byte count because fetching it may convert the value.
        // A NULL column becomes an empty string.
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string{};
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

namespace {

// Rolls back unless committed, so an error half-way through a request leaves nothing behind.
class Transaction {
  public:
    // IMMEDIATE takes the write lock at once, so another connection cannot change what a request
    // has read before it writes.
    explicit Transaction(sqlite3* db) : db_(db) { run("BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    void commit() {
        run("COMMIT");
        // Set only after COMMIT succeeded, so a failed COMMIT still ends in a rollback.
        done_ = true;
    }

  private:
    void run(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(db_));
        }
    }
    sqlite3* db_;
    bool done_ = false;
};

} // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& file, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and must be
        // closed.
        error = "cannot open the database " + file + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns the connection, so each early return below closes it.
    std::unique_ptr<SqliteStore> store(new SqliteStore(db));
    sqlite3_busy_timeout(db, 5000);
    // The check comes before anything writes, so a damaged file is refused as it was found.
    std::string check;
    try {
        Statement quick(db, "PRAGMA quick_check");
        if (quick.step()) {
            check = quick.text(0);
        }
    } catch (const std::exception& e) {
        error = "the database " + file + " is not usable: " + e.what();
        return nullptr;
    }
    // A sound file yields the single row ok; no row at all leaves check empty and is refused too.
    if (check != "ok") {
        error = "the database " + file + " is damaged (" + check + "); it was left as it is";
        return nullptr;
    }
    // The chain stops at the first failure, with its message in error. foreign_keys holds per
    // connection and cannot change inside a transaction, so it is set at each open, ahead of the
    // migrations.
    if (!store->exec("PRAGMA journal_mode=WAL", error) || !store->exec("PRAGMA synchronous=NORMAL", error) ||
        !store->exec("PRAGMA foreign_keys=ON", error) || !store->migrate(error)) {
        error = "the database " + file + ": " + error;
        return nullptr;
    }
    return store;
}

SqliteStore::~SqliteStore() {
    sqlite3_close(db_);
}

bool SqliteStore::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "unknown error";
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Runs the migrations newer than the stored version, in list order. At version 2 with migrations
// 1, 2 and 3, only 3 runs, and the table then holds the single row 3. The list must not be empty
// and must end with its highest version, since back() is taken as the newest known.
bool SqliteStore::migrate(std::string& error) {
    if (!exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", error)) {
        return false;
    }
    int current = schemaVersion();
    const auto& migrations = sqliteMigrations();
    if (current > migrations.back().version) {
        error = "its schema version " + std::to_string(current) + " is newer than this server knows";
        return false;
    }
    for (const auto& migration : migrations) {
        if (migration.version <= current) {
            continue;
        }
        // The schema change and its version number commit together, so neither can be stored
        // without the other. The migration's SQL must end with a semicolon and must not begin or
        // commit a transaction itself.
        std::string sql = std::string("BEGIN;") + migration.sql + "DELETE FROM schema_version;" +
                          "INSERT INTO schema_version VALUES (" + std::to_string(migration.version) +
                          ");COMMIT;";
        if (!exec(sql.c_str(), error)) {
            // sqlite3_exec stops at the failing statement, which can leave the transaction open.
            exec("ROLLBACK", error);
            error = "migration " + std::to_string(migration.version) + " failed: " + error;
            return false;
        }
    }
    return true;
}

// MAX over an empty table is NULL, so a new database reports 0. The table must exist, so migrate
// creates it first.
int SqliteStore::schemaVersion() {
    Statement s(db_, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return s.step() ? static_cast<int>(s.integer(0)) : 0;
}

// Finds the player whose column holds the key or creates one in the same transaction, so two
// logins with a new key cannot both insert. numeric chooses between numericKey and key.
// newPlayerId is used only for a new player.
SqliteStore::Login SqliteStore::login(const char* column, const std::string& key, std::int64_t numericKey,
                                      bool numeric, const std::string& newPlayerId, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction tx(db_);
    // A column name cannot be a bound parameter; both callers pass a fixed literal, and the key
    // itself is bound.
    std::string find = std::string("SELECT id, public_id FROM players WHERE ") + column + " = ?1";
    Login result;
    {
        Statement s(db_, find.c_str());
        numeric ? s.bind(1, numericKey) : s.bind(1, key);
        if (s.step()) {
            result.player = s.integer(0);
            result.playerId = s.text(1);
        }
    }
    if (result.player == 0) {
        std::string insert =
            std::string("INSERT INTO players (public_id, ") + column + ", created_at) VALUES (?1, ?2, ?3)";
        Statement s(db_, insert.c_str());
        s.bind(1, newPlayerId);
        numeric ? s.bind(2, numericKey) : s.bind(2, key);
        s.bind(3, now).step();
        // Read under the mutex, before another thread can insert through this connection.
        result.player = sqlite3_last_insert_rowid(db_);
        result.playerId = newPlayerId;
        result.created = true;
    }
    tx.commit();
    return result;
}

SqliteStore::Login SqliteStore::loginWithCustomId(const std::string& customIdHash,
                                                  const std::string& newPlayerId, std::int64_t now) {
    return login("custom_id_hash", customIdHash, 0, false, newPlayerId, now);
}

SqliteStore::Login SqliteStore::loginWithSocialAccount(std::int64_t socialAccount,
                                                       const std::string& newPlayerId, std::int64_t now) {
    return login("social_account", {}, socialAccount, true, newPlayerId, now);
}

void SqliteStore::addSession(const std::string& ticketHash, std::int64_t player, std::int64_t expiresAt,
                             std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction tx(db_);
    // Each new session also clears expired ones. With expires_at 100, sessionPlayer accepts a
    // ticket at 99 and refuses it at 100, when this deletes it.
    Statement(db_, "DELETE FROM sessions WHERE expires_at <= ?1").bind(1, now).step();
    Statement(db_, "INSERT INTO sessions (ticket_hash, player, expires_at) VALUES (?1, ?2, ?3)")
        .bind(1, ticketHash)
        .bind(2, player)
        .bind(3, expiresAt)
        .step();
    tx.commit();
}

std::optional<std::int64_t> SqliteStore::sessionPlayer(const std::string& ticketHash, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT player FROM sessions WHERE ticket_hash = ?1 AND expires_at > ?2");
    s.bind(1, ticketHash).bind(2, now);
    if (s.step()) {
        return s.integer(0);
    }
    return std::nullopt;
}

std::optional<std::int64_t> SqliteStore::playerByPublicId(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT id FROM players WHERE public_id = ?1");
    s.bind(1, playerId);
    if (s.step()) {
        return s.integer(0);
    }
    return std::nullopt;
}

bool SqliteStore::updateUserData(std::int64_t player, const std::map<std::string, std::string>& entries,
                                 std::size_t maxEntries) {
    std::lock_guard lock(mutex_);
    Transaction tx(db_);
    for (const auto& [name, value] : entries) {
        Statement(db_, "INSERT INTO user_data (player, name, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT (player, name) DO UPDATE SET value = excluded.value")
            .bind(1, player)
            .bind(2, name)
            .bind(3, value)
            .step();
    }
    // Counting after the writes means overwritten names cost nothing. With a limit of 10 and 9
    // names stored, one old and one new name make 10 and are kept; one old and two new make 11,
    // and the old name's new value is undone as well.
    Statement count(db_, "SELECT COUNT(*) FROM user_data WHERE player = ?1");
    count.bind(1, player).step();
    if (static_cast<std::size_t>(count.integer(0)) > maxEntries) {
        return false; // rolled back
    }
    tx.commit();
    return true;
}

std::map<std::string, std::string> SqliteStore::userData(std::int64_t player) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT name, value FROM user_data WHERE player = ?1");
    s.bind(1, player);
    std::map<std::string, std::string> out;
    while (s.step()) {
        out[s.text(0)] = s.text(1);
    }
    return out;
}

// The new value replaces the old even when it is lower. A single statement is atomic, so no
// Transaction is needed.
void SqliteStore::setStatistic(std::int64_t player, const std::string& name, std::int64_t value) {
    std::lock_guard lock(mutex_);
    Statement(db_, "INSERT INTO statistics (player, name, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (player, name) DO UPDATE SET value = excluded.value")
        .bind(1, player)
        .bind(2, name)
        .bind(3, value)
        .step();
}

void SqliteStore::setDisplayName(std::int64_t player, const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement(db_, "UPDATE players SET display_name = ?1 WHERE id = ?2").bind(1, name).bind(2, player).step();
}

std::vector<SqliteStore::RankedEntry> SqliteStore::leaderboard(const std::string& statistic, int start,
                                                               int count) {
    std::lock_guard lock(mutex_);
    // Equal values are ordered by player id, so ties keep a fixed order from page to page.
    Statement s(db_, "SELECT p.display_name, s.value FROM statistics s JOIN players p ON p.id = s.player "
                     "WHERE s.name = ?1 ORDER BY s.value DESC, s.player ASC LIMIT ?2 OFFSET ?3");
    s.bind(1, statistic).bind(2, std::int64_t{count}).bind(3, std::int64_t{start});
    std::vector<RankedEntry> out;
    while (s.step()) {
        // Positions continue from the offset: with start 20 the first row gets 20 and the second
        // 21.
        out.push_back({start + static_cast<int>(out.size()), s.text(0), s.integer(1)});
    }
    return out;
}

std::optional<std::int64_t> SqliteStore::addSocialAccount(const SocialAccount& account) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT INTO social_accounts (username, password_hash, salt, first_name) "
                     "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (username) DO NOTHING");
    s.bind(1, account.username)
        .bind(2, account.passwordHash)
        .bind(3, account.salt)
        .bind(4, account.firstName);
    s.step();
    // No changed row means the username was taken. This is checked first because the last row id
    // would still be that of an earlier insert.
    if (sqlite3_changes(db_) == 0) {
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(db_);
}

// Empty text means a search by id. The query must select its five columns in the order used below,
// because the result is filled by position.
std::optional<SqliteStore::SocialAccount>
SqliteStore::socialAccountWhere(const char* sql, const std::string& text, std::int64_t id) {
    std::lock_guard lock(mutex_);
    Statement s(db_, sql);
    text.empty() ? s.bind(1, id) : s.bind(1, text);
    if (!s.step()) {
        return std::nullopt;
    }
    return SocialAccount{s.integer(0), s.text(1), s.text(2), s.text(3), s.text(4)};
}

std::optional<SqliteStore::SocialAccount> SqliteStore::socialAccountByName(const std::string& username) {
    // An empty name would make socialAccountWhere bind the id 0 instead, so it is answered here.
    if (username.empty()) {
        return std::nullopt;
    }
    return socialAccountWhere(
        "SELECT id, username, password_hash, salt, first_name FROM social_accounts WHERE username = ?1",
        username, 0);
}

std::optional<SqliteStore::SocialAccount> SqliteStore::socialAccount(std::int64_t id) {
    return socialAccountWhere(
        "SELECT id, username, password_hash, salt, first_name FROM social_accounts WHERE id = ?1", {}, id);
}

void SqliteStore::addSocialCode(const std::string& codeHash, std::int64_t account, std::int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    Statement(db_, "INSERT INTO social_codes (code_hash, account, expires_at) VALUES (?1, ?2, ?3)")
        .bind(1, codeHash)
        .bind(2, account)
        .bind(3, expiresAt)
        .step();
}

// Reads and deletes the code in one transaction, so of two callers with the same code just one
// gets the account.
std::optional<std::int64_t> SqliteStore::takeSocialCode(const std::string& codeHash, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction tx(db_);
    std::optional<std::int64_t> account;
    {
        Statement s(db_, "SELECT account FROM social_codes WHERE code_hash = ?1 AND expires_at > ?2");
        s.bind(1, codeHash).bind(2, now);
        if (s.step()) {
            account = s.integer(0);
        }
    }
    // Expired codes of other accounts go too; an expired code is deleted without yielding its
    // account.
    Statement(db_, "DELETE FROM social_codes WHERE code_hash = ?1 OR expires_at <= ?2")
        .bind(1, codeHash)
        .bind(2, now)
        .step();
    tx.commit();
    return account;
}

void SqliteStore::addSocialToken(const std::string& tokenHash, std::int64_t account, std::int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    Statement(db_, "INSERT INTO social_tokens (token_hash, account, expires_at) VALUES (?1, ?2, ?3)")
        .bind(1, tokenHash)
        .bind(2, account)
        .bind(3, expiresAt)
        .step();
}

// Unlike a code, a token stays in place when read and works until expires_at is reached.
std::optional<std::int64_t> SqliteStore::socialTokenAccount(const std::string& tokenHash, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT account FROM social_tokens WHERE token_hash = ?1 AND expires_at > ?2");
    s.bind(1, tokenHash).bind(2, now);
    if (s.step()) {
        return s.integer(0);
    }
    return std::nullopt;
}

} // namespace backend
