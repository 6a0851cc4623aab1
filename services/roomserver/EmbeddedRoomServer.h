#pragma once

#include "services/roomserver/RoomDirectory.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class EnetRoomHost;

// A room server on a thread of its own, for a game that hosts its own rooms and for tests.
class EmbeddedRoomServer {
  public:
    // Listens at once (port 0 picks a free one), sharing matchmaking through a directory when one is
    // given; none, with the reason in error, when it cannot.
    static std::unique_ptr<EmbeddedRoomServer> start(const std::string& host, std::uint16_t port,
                                                     std::string& error,
                                                     std::optional<RoomDirectory::Settings> directory = {});
    ~EmbeddedRoomServer(); // closes every connection politely, then stops

    std::uint16_t port() const { return port_; }

  private:
    explicit EmbeddedRoomServer(std::unique_ptr<EnetRoomHost> host);

    std::unique_ptr<EnetRoomHost> host_;
    std::uint16_t port_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
