#include "services/rooms/RealtimeService.h"

#include <stdexcept>

RealtimeService* RealtimeService::instance_ = nullptr;

RealtimeService::RealtimeService(SceneLoader sceneLoader) : sceneLoader_(std::move(sceneLoader)) {
    if (!sceneLoader_) {
        throw std::invalid_argument("a realtime service needs a scene loader");
    }
}

RealtimeService::~RealtimeService() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

RealtimeService* RealtimeService::instance() {
    return instance_;
}

void RealtimeService::setInstance(RealtimeService* service) {
    instance_ = service;
}

void RealtimeService::loadScene(const std::string& sceneName) {
    sceneLoader_(sceneName);
}
