#pragma once

#include "engine/core/DeviceIdentifier.h"
#include "engine/core/ServiceQueue.h"
#include "game/shell/BackendManager.h"
#include "game/shell/BackendRequester.h"
#include "services/backend/BackendServer.h"
#include "services/cloud/BackendClient.h"
#include "services/http/AsyncHttp.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// What a login chain told its listener.
struct LoginRecorder : Brassfield::Scripts::interfaces::IBackendLogin {
    int successes = 0;
    std::optional<BackendError> error;
    void LoginSuccess() override { ++successes; }
    void LoginError(const BackendError& e) override { error = e; }
    bool answered() const { return successes > 0 || error.has_value(); }
};

// A real back-end on a free loopback port for the game's cloud code, and a way to let its
// answers arrive as the main loop would.
class CloudServer {
  public:
    CloudServer() {
        std::string error;
        auto store = backend::BackendStore::open((folder_.path() / "backend.sqlite").string(), error);
        EXPECT_TRUE(store) << error;
        backend::BackendServer::Settings settings;
        settings.port = 0;
        server_ = std::make_unique<backend::BackendServer>(std::move(store), settings);
        EXPECT_TRUE(server_->start(error)) << error;
        BackendClient::reset();
        BackendClient::setAddress(server_->url());
    }
    ~CloudServer() {
        AsyncHttp::shutdown();
        eng::ServiceQueue::clear();
        BackendClient::reset();
    }

    // Delivers answers between "frames" until the condition holds or nothing is left to wait for.
    static bool pumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            eng::ServiceQueue::drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Until every request sent has been answered.
    static void settle() {
        pumpUntil([] { return AsyncHttp::pending() == 0 && eng::ServiceQueue::pending() == 0; });
    }

    // A run's start: logged out, no name, no id; the device identifier lives in this folder.
    void startLoggedOut() const {
        eng::DeviceIdentifier::setDataFolder(folder());
        auto& manager = BackendManager::GetInstanse();
        manager.isLoggedIn = false;
        manager.playerName.clear();
        manager.backendId.clear();
    }
    // The guest login chain to its end, then logged in as the start-up screen marks it.
    static void guestLogin() {
        LoginRecorder r;
        BackendRequester::LoginAsGuest(&r);
        ASSERT_TRUE(pumpUntil([&] { return r.answered(); }));
        ASSERT_EQ(r.successes, 1) << (r.error ? r.error->GenerateErrorReport() : "");
        BackendManager::GetInstanse().isLoggedIn = true;
        settle();
    }

    backend::BackendServer& server() { return *server_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

  private:
    TempFolder folder_;
    std::unique_ptr<backend::BackendServer> server_;
};
