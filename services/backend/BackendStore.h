#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backend {

// Everything the back-end keeps, behind one interface so SQLite and PostgreSQL serve alike.
// Secrets arrive here already hashed; times are seconds since 1970. Each call is one transaction,
// so a request that dies half-way stores nothing of itself. Calls may come from several threads.
class BackendStore {
  public:
    struct Login {
        std::int64_t player = 0;
        std::string playerId; // the public identifier the client sees
        bool created = false;
    };
    struct RankedEntry {
        int position = 0;
        std::string displayName;
        std::int64_t value = 0;
    };
    struct SocialAccount {
        std::int64_t id = 0;
        std::string username;
        std::string passwordHash;
        std::string salt;
        std::string firstName;
    };

    virtual ~BackendStore() = default;

    // Opens the store named by `where` ("postgresql://…" or a SQLite file) and brings its schema up
    // to date; nullptr and the reason when it cannot be used (unreadable, corrupt, newer schema).
    static std::unique_ptr<BackendStore> open(const std::string& where, std::string& error);

    virtual int schemaVersion() = 0;

    virtual Login loginWithCustomId(const std::string& customIdHash, const std::string& newPlayerId,
                                    std::int64_t now) = 0;
    virtual Login loginWithSocialAccount(std::int64_t socialAccount, const std::string& newPlayerId,
                                         std::int64_t now) = 0;
    // Also drops sessions that have expired.
    virtual void addSession(const std::string& ticketHash, std::int64_t player, std::int64_t expiresAt,
                            std::int64_t now) = 0;
    virtual std::optional<std::int64_t> sessionPlayer(const std::string& ticketHash, std::int64_t now) = 0;
    virtual std::optional<std::int64_t> playerByPublicId(const std::string& playerId) = 0;

    // Writes all entries or none; false when the player would then hold more than `maxEntries`.
    virtual bool updateUserData(std::int64_t player, const std::map<std::string, std::string>& entries,
                                std::size_t maxEntries) = 0;
    virtual std::map<std::string, std::string> userData(std::int64_t player) = 0;
    virtual void setStatistic(std::int64_t player, const std::string& name, std::int64_t value) = 0;
    virtual void setDisplayName(std::int64_t player, const std::string& name) = 0;
    virtual std::vector<RankedEntry> leaderboard(const std::string& statistic, int start, int count) = 0;

    // The social-network stand-in's accounts and its one-use codes and tokens.
    virtual std::optional<std::int64_t> addSocialAccount(const SocialAccount& account) = 0;
    virtual std::optional<SocialAccount> socialAccountByName(const std::string& username) = 0;
    virtual std::optional<SocialAccount> socialAccount(std::int64_t id) = 0;
    virtual void addSocialCode(const std::string& codeHash, std::int64_t account, std::int64_t expiresAt) = 0;
    // The code's account once; the code is gone afterwards.
    virtual std::optional<std::int64_t> takeSocialCode(const std::string& codeHash, std::int64_t now) = 0;
    virtual void addSocialToken(const std::string& tokenHash, std::int64_t account,
                                std::int64_t expiresAt) = 0;
    virtual std::optional<std::int64_t> socialTokenAccount(const std::string& tokenHash,
                                                           std::int64_t now) = 0;
};

} // namespace backend
