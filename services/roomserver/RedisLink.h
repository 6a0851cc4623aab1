#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct redisContext;

// One connection to Redis, for the thread that owns it: binary-safe commands and Lua scripts run
// by their digest. A broken connection is opened again on the next call, at most once a second,
// so a Redis that is down costs the caller one short time-out, not one per request.
class RedisLink {
  public:
    struct Endpoint {
        std::string host = "127.0.0.1";
        int port = 6379;
        int database = 0;
        std::string password; // never logged
    };
    struct Reply {
        enum class Kind { Nil, Integer, Text, List };
        Kind kind = Kind::Nil;
        long long integer = 0;
        std::string text;
        std::vector<Reply> items;
    };
    // A script and the digest Redis gave it on this connection.
    struct Script {
        std::string source;
        std::string digest;
    };

    // redis://[:PASSWORD@]HOST[:PORT][/DB]; none, with the reason in error, when malformed.
    static std::optional<Endpoint> parseUrl(const std::string& url, std::string& error);

    RedisLink(Endpoint endpoint, int timeoutMs);
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    // None when Redis cannot be reached or answers an error; lastError() says which.
    std::optional<Reply> command(const std::vector<std::string>& args);
    std::optional<Reply> run(Script& script, const std::vector<std::string>& args);
    const std::string& lastError() const { return lastError_; }

  private:
    bool ensureConnected();
    void drop(const std::string& why);

    Endpoint endpoint_;
    int timeoutMs_;
    redisContext* context_ = nullptr;
    double retryAt_ = 0;
    std::string lastError_;
};
