#include "game/online/OnlineService.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/SceneManager.h"
#include "services/rooms/RoomClient.h"
#include "services/roomserver/EmbeddedRoomServer.h"

std::unique_ptr<OnlineService> OnlineService::create(const std::string& rooms, const std::string& localRooms,
                                                     std::string& error) {
    const std::string local = localRooms.empty() ? kDefaultAddress : localRooms;
    auto address = RoomClient::parseAddress(rooms.empty() ? local : rooms, error);
    if (!address) {
        error = (rooms.empty() ? "--local-rooms: " : "--rooms: ") + error;
        return nullptr;
    }
    auto service = withClient(*address, std::make_unique<EnetRoomUplink>(EnetRoomUplink::Timeouts{}));
    if (rooms.empty()) {
        service->client_->setBeforeConnect([raw = service.get()] { raw->startLocalServer(); });
    }
    return service;
}

std::unique_ptr<OnlineService> OnlineService::offline(std::unique_ptr<RoomUplink> connection) {
    std::string unused;
    return withClient(*RoomClient::parseAddress(kDefaultAddress, unused), std::move(connection));
}

std::unique_ptr<OnlineService> OnlineService::withClient(const RoomAddress& address,
                                                         std::unique_ptr<RoomUplink> connection) {
    std::unique_ptr<OnlineService> service(new OnlineService());
    service->client_ =
        std::make_unique<RoomClient>([](const std::string& scene) { eng::SceneManager::loadScene(scene); },
                                     address, std::move(connection));
    RealtimeService::setInstance(service->client_.get());
    return service;
}

OnlineService::~OnlineService() {
    // The client leaves before the server it may be talking to stops.
    client_.reset();
    embedded_.reset();
}

void OnlineService::startLocalServer() {
    if (tried_) {
        return;
    }
    tried_ = true;
    // Taking the port is the test of whether a server already runs here: it cannot be taken twice,
    // and unlike waiting for a connect to time out, two games starting together never both host.
    const auto& address = client_->address();
    std::string error;
    embedded_ = EmbeddedRoomServer::start(address.host, address.port, error);
    if (embedded_) {
        eng::Log::info(eng::cat("Hosting the room server on ", address.host, ":", address.port));
    } else {
        eng::Log::info(eng::cat("A room server already runs on ", address.host, ":", address.port));
    }
}
