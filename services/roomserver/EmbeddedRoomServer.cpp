/*
 * Ties one EnetRoomHost to one thread: start opens it on the caller's thread, so failures are
 * reported there, before the thread exists.
 */
#include "services/roomserver/EmbeddedRoomServer.h"

#include "services/roomserver/EnetRoomHost.h"

std::unique_ptr<EmbeddedRoomServer>
EmbeddedRoomServer::start(const std::string& host, std::uint16_t port, std::string& error,
                          std::optional<RoomDirectory::Settings> directory) {
    auto enetHost = EnetRoomHost::open(host, port, error);
    if (!enetHost || (directory && !enetHost->shareMatchmaking(*directory, error))) {
        return nullptr;
    }
    return std::unique_ptr<EmbeddedRoomServer>(new EmbeddedRoomServer(std::move(enetHost)));
}

// port_ is copied before the thread starts, so port() never touches host_ while run uses it.
EmbeddedRoomServer::EmbeddedRoomServer(std::unique_ptr<EnetRoomHost> host)
    : host_(std::move(host)), port_(host_->port()), thread_([this] { host_->run(stop_); }) {}

EmbeddedRoomServer::~EmbeddedRoomServer() {
    stop_ = true;
    thread_.join();
}
