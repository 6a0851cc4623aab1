/*
 * Runs at most one back-end server in this process, held by a file-wide pointer that is set only
 * once a server has started. While it runs, another start returns its address and ignores both
 * arguments; stop destroys it, and the next start opens the store again.
 */
#include "game/shell/EmbeddedBackend.h"

#include "engine/core/Log.h"
#include "game/shell/ServiceSettings.h"
#include "services/backend/BackendServer.h"
#include "services/backend/SqliteStore.h"

#include <memory>

namespace {

std::unique_ptr<backend::BackendServer> server;

} // namespace

std::string EmbeddedBackend::start(const std::filesystem::path& dataFolder, int preferredPort) {
    if (server) {
        return server->url();
    }
    std::string error;
    const auto file = dataFolder / "backend.sqlite";
    // always a file of its own, so the game never needs the PostgreSQL client
    std::unique_ptr<backend::BackendStore> store = backend::SqliteStore::open(file.string(), error);
    if (!store) {
        eng::Log::error("The game server inside the game cannot start: " + error);
        return {};
    }
    backend::BackendServer::Settings settings;
    settings.titleId = ServiceSettings::backendTitleId();
    // Port 0 lets the system pick a free port. With 8420 preferred but taken, the second round
    // serves elsewhere, so callers must use the returned address.
    for (int port : {preferredPort, 0}) {
        settings.port = port;
        settings.publicUrl.clear();
        auto candidate = std::make_unique<backend::BackendServer>(std::move(store), settings);
        if (candidate->start(error)) {
            server = std::move(candidate);
            eng::Log::info("Started the game server inside the game at " + server->url() + " on " +
                           file.string());
            return server->url();
        }
        // The failed candidate took ownership of the store, so the next round needs a newly opened
        // one.
        store = backend::SqliteStore::open(file.string(), error);
        if (!store) {
            break;
        }
    }
    eng::Log::error("The game server inside the game cannot start: " + error);
    return {};
}

void EmbeddedBackend::stop() {
    server.reset();
}

bool EmbeddedBackend::running() {
    return server != nullptr;
}
