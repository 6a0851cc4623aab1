/*
 * Runs the back-end as a command-line program. Options are collected first and laid over the
 * default settings, then the database is chosen from the option, the environment or a file in the
 * data folder. The store is opened and handed to the server, and the main thread waits for a stop
 * signal. The exit code is 2 for bad usage, 1 for a failed start and 0 otherwise.
 */
#include "services/backend/BackendServer.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

namespace {

const char* kUsage =
    "usage: brassfield-backend [options]\n"
    "  --host H            address to listen on (default 127.0.0.1)\n"
    "  --port N            port (default 8420)\n"
    "  --data-dir DIR      folder of backend.sqlite (default $XDG_DATA_HOME/brassfield-backend)\n"
    "  --database URL      postgresql://… to use PostgreSQL instead (or BRASSFIELD_DATABASE)\n"
    "  --title-id ID       the game title it serves (default brassfield)\n"
    "  --public-url URL    how clients reach it, for picture links (default http://host:port)\n";

// An empty XDG_DATA_HOME counts as unset. Without HOME as well, the path is relative to the
// working directory.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "brassfield-backend";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/brassfield-backend";
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            return 0;
        }
        static const char* known[] = {"--host",     "--port",     "--data-dir",
                                      "--database", "--title-id", "--public-url"};
        // Each option needs a value, so a known flag in last place is refused too.
        if (std::find(std::begin(known), std::end(known), flag) == std::end(known) || i + 1 >= argc) {
            std::cerr << "brassfield-backend: unknown option or missing value: " << flag << "\n" << kUsage;
            return 2;
        }
        // Steps over the value as well; a repeated option keeps its last value.
        options[flag] = argv[++i];
    }
    backend::BackendServer::Settings settings;
    if (options.count("--host")) {
        settings.host = options["--host"];
    }
    if (options.count("--port")) {
        char* end = nullptr;
        long port = std::strtol(options["--port"].c_str(), &end, 10);
        // An empty value passes the end check but parses as 0, so the range check refuses it; 80x
        // stops at the x and is refused as well.
        if (*end != '\0' || port < 1 || port > 65535) {
            std::cerr << "brassfield-backend: --port needs a number from 1 to 65535\n";
            return 2;
        }
        settings.port = static_cast<int>(port);
    }
    if (options.count("--title-id")) {
        settings.titleId = options["--title-id"];
    }
    if (options.count("--public-url")) {
        settings.publicUrl = options["--public-url"];
    }
    std::string database = options.count("--database") ? options["--database"] : "";
    if (database.empty()) {
        if (const char* env = std::getenv("BRASSFIELD_DATABASE"); env && *env) {
            database = env;
        }
    }
    // The data folder matters only when neither the option nor the environment names a database.
    if (database.empty()) {
        std::filesystem::path dir =
            options.count("--data-dir") ? std::filesystem::path(options["--data-dir"]) : defaultDataDir();
        std::error_code ec;
        // The error_code overload keeps a failure from throwing.
        std::filesystem::create_directories(dir, ec);
        database = (dir / "backend.sqlite").string();
    }

    // Signals are taken by sigwait below, not by the serving threads.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it must be set before the store and the server can start
    // any.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    auto store = backend::BackendStore::open(database, error);
    if (!store) {
        std::cerr << "brassfield-backend: " << error << "\n";
        return 1;
    }
    bool postgres = database.rfind("postgres", 0) == 0;
    backend::BackendServer server(std::move(store), settings);
    if (!server.start(error)) {
        std::cerr << "brassfield-backend: " << error << "\n";
        return 1;
    }
    // The PostgreSQL address may hold a password, so only the kind of store is printed.
    std::cerr << "brassfield-backend: serving " << server.url() << " on "
              << (postgres ? std::string("PostgreSQL") : database) << "\n";
    int received = 0;
    sigwait(&stopSignals, &received);
    std::cerr << "brassfield-backend: stopping\n";
    server.stop();
    return 0;
}
