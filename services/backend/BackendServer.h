#pragma once

#include "services/backend/BackendStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace backend {

// The game back-end over HTTP + JSON: accounts, the cloud record, the "xp" statistic, display
// names, the leaderboard, and the social-network stand-in. Serves on its own threads.
class BackendServer {
  public:
    struct Settings {
        std::string host = "127.0.0.1";
        int port = 8420; // 0 picks a free one
        std::string titleId = "brassfield";
        std::int64_t ticketSeconds = 24 * 3600;
        // How pages and picture links address this server; "http://host:port" when empty.
        std::string publicUrl;
        // Seconds since 1970; replaceable so expiry can be tested.
        std::function<std::int64_t()> now;
    };

    BackendServer(std::unique_ptr<BackendStore> store, Settings settings);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds and starts serving; false and the reason when the address cannot be bound.
    bool start(std::string& error);
    void stop();
    int port() const { return port_; }
    std::string url() const;
    BackendStore& store() { return *store_; }

  private:
    class Routes;
    std::unique_ptr<BackendStore> store_;
    Settings settings_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<Routes> routes_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace backend
