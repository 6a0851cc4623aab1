/*
 * Declares a store that runs its requests over a single SQLite connection, which it owns from
 * opening to destruction. Instances come from the static factory, which returns null and fills an
 * error text when the file cannot be used, so a caller never holds a store with an unfinished
 * schema.
 */
#pragma once

#include "services/backend/BackendStore.h"

#include <mutex>

// Declared here so that users of the store need not include the SQLite header.
struct sqlite3;
struct sqlite3_stmt;

namespace backend {

// The default store: one SQLite file in WAL mode. One connection, used by one request at a time.
class SqliteStore : public BackendStore {
  public:
    // Refuses files that are not databases or fail the integrity check, leaving them untouched.
    static std::unique_ptr<SqliteStore> open(const std::string& file, std::string& error);
    ~SqliteStore() override;

    int schemaVersion() override;
    Login loginWithCustomId(const std::string& customIdHash, const std::string& newPlayerId,
                            std::int64_t now) override;
    Login loginWithSocialAccount(std::int64_t socialAccount, const std::string& newPlayerId,
                                 std::int64_t now) override;
    void addSession(const std::string& ticketHash, std::int64_t player, std::int64_t expiresAt,
                    std::int64_t now) override;
    // An unknown ticket and an expired one give the same empty result.
    std::optional<std::int64_t> sessionPlayer(const std::string& ticketHash, std::int64_t now) override;
    std::optional<std::int64_t> playerByPublicId(const std::string& playerId) override;
    // Returns false, with nothing changed, when the player would end up with more than maxEntries
    // names.
    bool updateUserData(std::int64_t player, const std::map<std::string, std::string>& entries,
                        std::size_t maxEntries) override;
    std::map<std::string, std::string> userData(std::int64_t player) override;
    void setStatistic(std::int64_t player, const std::string& name, std::int64_t value) override;
    void setDisplayName(std::int64_t player, const std::string& name) override;
    std::vector<RankedEntry> leaderboard(const std::string& statistic, int start, int count) override;
    // Empty when the username is already taken.
    std::optional<std::int64_t> addSocialAccount(const SocialAccount& account) override;
    std::optional<SocialAccount> socialAccountByName(const std::string& username) override;
    std::optional<SocialAccount> socialAccount(std::int64_t id) override;
    void addSocialCode(const std::string& codeHash, std::int64_t account, std::int64_t expiresAt) override;
    std::optional<std::int64_t> takeSocialCode(const std::string& codeHash, std::int64_t now) override;
    void addSocialToken(const std::string& tokenHash, std::int64_t account, std::int64_t expiresAt) override;
    std::optional<std::int64_t> socialTokenAccount(const std::string& tokenHash, std::int64_t now) override;

  private:
    class Statement;
    // Takes over the connection; the destructor closes it.
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    bool migrate(std::string& error);
    bool exec(const char* sql, std::string& error);
    // Takes the mutex itself, as socialAccountWhere does, so callers must not hold it.
    Login login(const char* column, const std::string& key, std::int64_t numericKey, bool numeric,
                const std::string& newPlayerId, std::int64_t now);
    std::optional<SocialAccount> socialAccountWhere(const char* sql, const std::string& text,
                                                    std::int64_t id);

    sqlite3* db_;
    // Not recursive, so a method holding it must not call another that locks. It also keeps a
    // write and the reading of its row id or change count together.
    std::mutex mutex_;
};

} // namespace backend
