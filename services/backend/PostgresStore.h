/*
 * Declares a store that keeps its data in PostgreSQL and can be called from several threads. Calls
 * share the pool, and one that finds no free connection waits. Times are passed in by the caller,
 * and expiry times must use the same clock and unit as now.
 */
#pragma once

#include "services/backend/BackendStore.h"

namespace backend {

// The store for several servers sharing one database: PostgreSQL through libpqxx, a small pool of
// connections with every statement prepared on each.
class PostgresStore : public BackendStore {
  public:
    // Returns null and fills error when connecting, migrating or preparing fails. connections must
    // be at least 1, as the first one runs the migrations; it also limits how many calls can run
    // at once.
    static std::unique_ptr<PostgresStore> open(const std::string& url, std::string& error,
                                               int connections = 4);
    // Defined in the source file, where Pool is a complete type, as unique_ptr needs for deleting
    // it.
    ~PostgresStore() override;

    int schemaVersion() override;
    Login loginWithCustomId(const std::string& customIdHash, const std::string& newPlayerId,
                            std::int64_t now) override;
    Login loginWithSocialAccount(std::int64_t socialAccount, const std::string& newPlayerId,
                                 std::int64_t now) override;
    void addSession(const std::string& ticketHash, std::int64_t player, std::int64_t expiresAt,
                    std::int64_t now) override;
    std::optional<std::int64_t> sessionPlayer(const std::string& ticketHash, std::int64_t now) override;
    std::optional<std::int64_t> playerByPublicId(const std::string& playerId) override;
    // All or nothing: false means the player would exceed maxEntries and no entry was changed.
    bool updateUserData(std::int64_t player, const std::map<std::string, std::string>& entries,
                        std::size_t maxEntries) override;
    std::map<std::string, std::string> userData(std::int64_t player) override;
    void setStatistic(std::int64_t player, const std::string& name, std::int64_t value) override;
    void setDisplayName(std::int64_t player, const std::string& name) override;
    std::vector<RankedEntry> leaderboard(const std::string& statistic, int start, int count) override;
    std::optional<std::int64_t> addSocialAccount(const SocialAccount& account) override;
    std::optional<SocialAccount> socialAccountByName(const std::string& username) override;
    std::optional<SocialAccount> socialAccount(std::int64_t id) override;
    void addSocialCode(const std::string& codeHash, std::int64_t account, std::int64_t expiresAt) override;
    // Works once per code; none if it is unknown, used or expired.
    std::optional<std::int64_t> takeSocialCode(const std::string& codeHash, std::int64_t now) override;
    void addSocialToken(const std::string& tokenHash, std::int64_t account, std::int64_t expiresAt) override;
    std::optional<std::int64_t> socialTokenAccount(const std::string& tokenHash, std::int64_t now) override;

  private:
    struct Pool;
    class Lease;
    // Leaves the pool without connections, so only open can make a usable store.
    PostgresStore();

    std::unique_ptr<Pool> pool_;
};

} // namespace backend
