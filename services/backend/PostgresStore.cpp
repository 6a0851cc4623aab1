#include "services/backend/PostgresStore.h"

#include "services/backend/Migrations.h"

#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>

namespace backend {

namespace {

// The names are the keys the methods pass to exec_prepared, with arguments in $1, $2 order. Expiry
// is exclusive: a session with expires_at 1000 is found at 999, but at 1000 the lookup skips it
// and the sweep deletes it. An insert with DO NOTHING RETURNING gives no row on a conflict, which
// is how callers learn that the key exists. Equal leaderboard values put the lower player id
// first.
const std::vector<std::pair<const char*, const char*>>& statements() {
    static const std::vector<std::pair<const char*, const char*>> list{
        {"version", "SELECT COALESCE(MAX(version), 0) FROM schema_version"},
        {"find_custom", "SELECT id, public_id FROM players WHERE custom_id_hash = $1"},
        {"add_custom", "INSERT INTO players (public_id, custom_id_hash, created_at) VALUES ($1, $2, $3) "
                       "ON CONFLICT (custom_id_hash) DO NOTHING RETURNING id"},
        {"find_social", "SELECT id, public_id FROM players WHERE social_account = $1"},
        {"add_social", "INSERT INTO players (public_id, social_account, created_at) VALUES ($1, $2, $3) "
                       "ON CONFLICT (social_account) DO NOTHING RETURNING id"},
        {"drop_sessions", "DELETE FROM sessions WHERE expires_at <= $1"},
        {"add_session", "INSERT INTO sessions (ticket_hash, player, expires_at) VALUES ($1, $2, $3)"},
        {"session", "SELECT player FROM sessions WHERE ticket_hash = $1 AND expires_at > $2"},
        {"player", "SELECT id FROM players WHERE public_id = $1"},
        {"put_data", "INSERT INTO user_data (player, name, value) VALUES ($1, $2, $3) "
                     "ON CONFLICT (player, name) DO UPDATE SET value = excluded.value"},
        {"lock_player", "SELECT id FROM players WHERE id = $1 FOR UPDATE"},
        {"count_data", "SELECT COUNT(*) FROM user_data WHERE player = $1"},
        {"data", "SELECT name, value FROM user_data WHERE player = $1"},
        {"put_statistic", "INSERT INTO statistics (player, name, value) VALUES ($1, $2, $3) "
                          "ON CONFLICT (player, name) DO UPDATE SET value = excluded.value"},
        {"put_name", "UPDATE players SET display_name = $1 WHERE id = $2"},
        {"leaderboard", "SELECT p.display_name, s.value FROM statistics s JOIN players p ON p.id = s.player "
                        "WHERE s.name = $1 ORDER BY s.value DESC, s.player ASC LIMIT $2 OFFSET $3"},
        {"add_account", "INSERT INTO social_accounts (username, password_hash, salt, first_name) "
                        "VALUES ($1, $2, $3, $4) ON CONFLICT (username) DO NOTHING RETURNING id"},
        {"account_by_name", "SELECT id, username, password_hash, salt, first_name FROM social_accounts "
                            "WHERE username = $1"},
        {"account",
         "SELECT id, username, password_hash, salt, first_name FROM social_accounts WHERE id = $1"},
        {"add_code", "INSERT INTO social_codes (code_hash, account, expires_at) VALUES ($1, $2, $3)"},
        {"take_code", "DELETE FROM social_codes WHERE code_hash = $1 RETURNING account, expires_at"},
        {"drop_codes", "DELETE FROM social_codes WHERE expires_at <= $1"},
        {"add_token", "INSERT INTO social_tokens (token_hash, account, expires_at) VALUES ($1, $2, $3)"},
        {"token", "SELECT account FROM social_tokens WHERE token_hash = $1 AND expires_at > $2"},
    };
    return list;
}

// None means the statement gave no row, be it a lookup that missed or an insert that met a
// conflict.
std::optional<std::int64_t> firstInteger(const pqxx::result& r) {
    if (r.empty()) {
        return std::nullopt;
    }
    return r[0][0].as<std::int64_t>();
}

// Reads by position, so the column lists of "account" and "account_by_name" and the field order of
// SocialAccount must change together.
BackendStore::SocialAccount accountOf(const pqxx::row& row) {
    return {row[0].as<std::int64_t>(), row[1].as<std::string>(), row[2].as<std::string>(),
            row[3].as<std::string>(), row[4].as<std::string>()};
}

} // namespace

// `all` owns the connections for the store's lifetime; `idle` holds plain pointers to those not
// leased out. The mutex guards `idle`, while `all` is filled during opening and not changed
// afterwards.
struct PostgresStore::Pool {
    std::vector<std::unique_ptr<pqxx::connection>> all;
    std::vector<pqxx::connection*> idle;
    std::mutex mutex;
    std::condition_variable available;

    pqxx::connection& acquire() {
        std::unique_lock lock(mutex);
        // Blocks without a time limit until a connection is free. The condition is tested again
        // after each wake-up, since another thread may have taken the connection first.
        available.wait(lock, [&] { return !idle.empty(); });
        pqxx::connection* c = idle.back();
        idle.pop_back();
        return *c;
    }
    void release(pqxx::connection& c) {
        {
            std::lock_guard lock(mutex);
            idle.push_back(&c);
        }
        // Notifying after the lock is released lets the woken thread take the mutex at once.
        available.notify_one();
    }
};

// One connection of the pool for the length of a call.
class PostgresStore::Lease {
  public:
    // Declare the lease before the transaction: locals are destroyed in reverse, so the
    // transaction ends before another thread can get the connection. A call holding a lease must
    // not take a second one, or it could wait for a connection that only it can return.
    explicit Lease(PostgresStore& store) : pool_(*store.pool_), connection_(pool_.acquire()) {}
    ~Lease() { pool_.release(connection_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pqxx::connection& operator*() { return connection_; }

  private:
    // Must stay declared above connection_, whose initialiser already uses it.
    Pool& pool_;
    pqxx::connection& connection_;
};

PostgresStore::PostgresStore() : pool_(std::make_unique<Pool>()) {}

std::unique_ptr<PostgresStore> PostgresStore::open(const std::string& url, std::string& error,
                                                   int connections) {
    std::unique_ptr<PostgresStore> store(new PostgresStore());
    try {
        for (int i = 0; i < connections; ++i) {
            store->pool_->all.push_back(std::make_unique<pqxx::connection>(url));
        }
        // Needs at least one connection: this one runs the migrations on behalf of the whole pool.
        auto& first = *store->pool_->all.front();
        {
            pqxx::work w(first);
            // Servers starting together migrate one after the other.
            w.exec("SELECT pg_advisory_xact_lock(8420)");
            w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            // A fresh database has no version row and reads as 0, so every migration numbered
            // above 0 runs.
            int current = w.exec("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0][0].as<int>();
            const auto& migrations = postgresMigrations();
            // The last migration must carry the highest version for this test to hold. Returning
            // here leaves the transaction uncommitted, so the database stays as it was.
            if (current > migrations.back().version) {
                error = "the database's schema version " + std::to_string(current) +
                        " is newer than this server knows";
                return nullptr;
            }
            for (const auto& migration : migrations) {
                // With version 1 recorded and migrations 1, 2 and 3 known, 2 and 3 run and the
                // table ends with the single row 3. They share one transaction, so a failure in 3
                // also undoes 2.
                if (migration.version > current) {
                    w.exec(migration.sql);
                    w.exec("DELETE FROM schema_version");
                    w.exec("INSERT INTO schema_version VALUES (" + std::to_string(migration.version) + ")");
                }
            }
            w.commit();
        }
        // Prepared statements belong to one database session, so each connection needs its own
        // set. This comes after the commit because the statements name tables that the migrations
        // may just have created.
        for (auto& c : store->pool_->all) {
            for (const auto& [name, sql] : statements()) {
                c->prepare(name, sql);
            }
            store->pool_->idle.push_back(c.get());
        }
    } catch (const std::exception& e) {
        // Covers connecting, migrating and preparing alike; returning nullptr also destroys the
        // half-built store and closes its connections.
        error = std::string("PostgreSQL: ") + e.what();
        return nullptr;
    }
    return store;
}

// Defined here because destroying the unique_ptr needs the complete Pool type.
PostgresStore::~PostgresStore() = default;

int PostgresStore::schemaVersion() {
    Lease c(*this);
    // Methods that only read leave out the commit: the rollback at the end of scope has nothing to
    // undo.
    pqxx::work w(*c);
    return w.exec_prepared("version")[0][0].as<int>();
}

namespace {

// Finds the player for a key or creates one, for both kinds of login; `key` is a text hash or an
// account number. newPlayerId is used only if this call inserts the row. If two servers race on a
// new key, one gets created = true with its own id, and the other waits for that insert, then
// returns the first one's id with created = false.
BackendStore::Login loginWith(pqxx::connection& c, const char* find, const char* add, const auto& key,
                              const std::string& newPlayerId, std::int64_t now) {
    pqxx::work w(c);
    BackendStore::Login result;
    pqxx::result found = w.exec_prepared(find, key);
    if (found.empty()) {
        pqxx::result added = w.exec_prepared(add, newPlayerId, key, now);
        if (!added.empty()) {
            result = {added[0][0].as<std::int64_t>(), newPlayerId, true};
        } else {
            found = w.exec_prepared(find, key); // another server created it a moment ago
        }
    }
    // Still empty after a successful insert, so the created = true result is not overwritten.
    if (!found.empty()) {
        result = {found[0][0].as<std::int64_t>(), found[0][1].as<std::string>(), false};
    }
    w.commit();
    return result;
}

} // namespace

PostgresStore::Login PostgresStore::loginWithCustomId(const std::string& customIdHash,
                                                      const std::string& newPlayerId, std::int64_t now) {
    Lease c(*this);
    return loginWith(*c, "find_custom", "add_custom", customIdHash, newPlayerId, now);
}

PostgresStore::Login PostgresStore::loginWithSocialAccount(std::int64_t socialAccount,
                                                           const std::string& newPlayerId, std::int64_t now) {
    Lease c(*this);
    return loginWith(*c, "find_social", "add_social", socialAccount, newPlayerId, now);
}

void PostgresStore::addSession(const std::string& ticketHash, std::int64_t player, std::int64_t expiresAt,
                               std::int64_t now) {
    Lease c(*this);
    pqxx::work w(*c);
    // Expired rows go only when a session is added; until then the expiry test in the lookup hides
    // them.
    w.exec_prepared("drop_sessions", now);
    w.exec_prepared("add_session", ticketHash, player, expiresAt);
    w.commit();
}

std::optional<std::int64_t> PostgresStore::sessionPlayer(const std::string& ticketHash, std::int64_t now) {
    Lease c(*this);
    pqxx::work w(*c);
    // An unknown ticket and an expired one both give none.
    return firstInteger(w.exec_prepared("session", ticketHash, now));
}

std::optional<std::int64_t> PostgresStore::playerByPublicId(const std::string& playerId) {
    Lease c(*this);
    pqxx::work w(*c);
    return firstInteger(w.exec_prepared("player", playerId));
}

bool PostgresStore::updateUserData(std::int64_t player, const std::map<std::string, std::string>& entries,
                                   std::size_t maxEntries) {
    Lease c(*this);
    pqxx::work w(*c);
    // Uploads of one player through several servers take turns: otherwise two could each count
    // only their own new entries and pass the limit together.
    w.exec_prepared("lock_player", player);
    // Entries are written first and counted afterwards, so overwriting an existing name uses up no
    // room. With a limit of 32 and 31 stored, one old name plus one new gives 32 and is accepted;
    // two new names give 33 and are refused.
    for (const auto& [name, value] : entries) {
        w.exec_prepared("put_data", player, name, value);
    }
    if (static_cast<std::size_t>(w.exec_prepared("count_data", player)[0][0].as<std::int64_t>()) >
        maxEntries) {
        // Also restores the old values of names that were overwritten above, and releases the row
        // lock.
        w.abort();
        return false;
    }
    w.commit();
    return true;
}

// A player without entries and an unknown player both give an empty map.
std::map<std::string, std::string> PostgresStore::userData(std::int64_t player) {
    Lease c(*this);
    pqxx::work w(*c);
    std::map<std::string, std::string> out;
    for (const auto& row : w.exec_prepared("data", player)) {
        out[row[0].as<std::string>()] = row[1].as<std::string>();
    }
    return out;
}

void PostgresStore::setStatistic(std::int64_t player, const std::string& name, std::int64_t value) {
    Lease c(*this);
    pqxx::work w(*c);
    // The new value replaces the old one even when it is lower; no best score is kept.
    w.exec_prepared("put_statistic", player, name, value);
    w.commit();
}

void PostgresStore::setDisplayName(std::int64_t player, const std::string& name) {
    Lease c(*this);
    pqxx::work w(*c);
    // The statement takes the name first and the player second. An unknown player changes no row
    // and raises no error.
    w.exec_prepared("put_name", name, player);
    w.commit();
}

std::vector<PostgresStore::RankedEntry> PostgresStore::leaderboard(const std::string& statistic, int start,
                                                                   int count) {
    Lease c(*this);
    pqxx::work w(*c);
    std::vector<RankedEntry> out;
    // Count goes before start, to match LIMIT $2 OFFSET $3. A start past the last row gives an
    // empty list.
    for (const auto& row : w.exec_prepared("leaderboard", statistic, count, start)) {
        // Positions count from 0: out.size() is the number of rows already added, so start 10
        // yields 10, 11, 12. Tied values still get different positions.
        out.push_back(
            {start + static_cast<int>(out.size()), row[0].as<std::string>(), row[1].as<std::int64_t>()});
    }
    return out;
}

std::optional<std::int64_t> PostgresStore::addSocialAccount(const SocialAccount& account) {
    Lease c(*this);
    pqxx::work w(*c);
    // None when the username is taken; the existing account is left untouched.
    auto id = firstInteger(w.exec_prepared("add_account", account.username, account.passwordHash,
                                           account.salt, account.firstName));
    w.commit();
    return id;
}

std::optional<PostgresStore::SocialAccount> PostgresStore::socialAccountByName(const std::string& username) {
    Lease c(*this);
    pqxx::work w(*c);
    auto r = w.exec_prepared("account_by_name", username);
    // The row is read only after the empty check, so an unknown name gives none.
    return r.empty() ? std::nullopt : std::optional(accountOf(r[0]));
}

std::optional<PostgresStore::SocialAccount> PostgresStore::socialAccount(std::int64_t id) {
    Lease c(*this);
    pqxx::work w(*c);
    auto r = w.exec_prepared("account", id);
    return r.empty() ? std::nullopt : std::optional(accountOf(r[0]));
}

void PostgresStore::addSocialCode(const std::string& codeHash, std::int64_t account, std::int64_t expiresAt) {
    Lease c(*this);
    pqxx::work w(*c);
    w.exec_prepared("add_code", codeHash, account, expiresAt);
    w.commit();
}

std::optional<std::int64_t> PostgresStore::takeSocialCode(const std::string& codeHash, std::int64_t now) {
    Lease c(*this);
    pqxx::work w(*c);
    // Deleting and reading in one statement makes the code single-use: of two simultaneous calls,
    // only one gets the row back.
    auto r = w.exec_prepared("take_code", codeHash);
    w.exec_prepared("drop_codes", now);
    w.commit();
    // Tested after the commit, so a late code is used up as well. With expires_at 1000, a call at
    // 999 gets the account and a call at 1000 gets none.
    if (r.empty() || r[0][1].as<std::int64_t>() <= now) {
        return std::nullopt;
    }
    return r[0][0].as<std::int64_t>();
}

void PostgresStore::addSocialToken(const std::string& tokenHash, std::int64_t account,
                                   std::int64_t expiresAt) {
    Lease c(*this);
    pqxx::work w(*c);
    w.exec_prepared("add_token", tokenHash, account, expiresAt);
    w.commit();
}

std::optional<std::int64_t> PostgresStore::socialTokenAccount(const std::string& tokenHash,
                                                              std::int64_t now) {
    Lease c(*this);
    pqxx::work w(*c);
    // Reading leaves the row in place, so a token keeps answering until it expires.
    return firstInteger(w.exec_prepared("token", tokenHash, now));
}

} // namespace backend
