// Usage: backend_load [--players N] [--seconds S] [--threads T] [--servers LIST] [--database postgresql://…]
// Fills a fresh store with N players (each with an "xp" value), then for S seconds each runs
// T clients in turn: guest logins over HTTP, leaderboard queries (top 20) over HTTP, and the
// bare leaderboard query on the store. The HTTP figures are taken for each count of servers in
// LIST (default 1,2): servers side by side on the one database, each with its own connections,
// the clients spread over them. Bounded in time and count; loopback only.
#include "services/backend/BackendServer.h"
#include "services/backend/Crypto.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Runs `work` on `threads` threads for `seconds`; returns operations per second.
double rate(int threads, double seconds, const std::function<bool(int thread, long i)>& work) {
    // Both are shared by the whole pool, hence atomic: one false from `work` makes every other
    // thread stop once its current operation ends.
    std::atomic<long> done{0};
    std::atomic<bool> failed{false};
    auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> pool;
    auto start = Clock::now();
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            // The deadline is tested only before an operation starts, so the last ones may finish
            // after `end`. That is why the rate is divided by the time measured after the joins
            // and not by `seconds`.
            for (long i = 0; Clock::now() < end && !failed; ++i) {
                if (!work(t, i)) {
                    failed = true;
                }
                ++done;
            }
        });
    }
    for (auto& thread : pool) {
        thread.join();
    }
    if (failed) {
        std::cerr << "backend_load: a request failed\n";
        std::exit(1);
    }
    return static_cast<double>(done) / std::chrono::duration<double>(Clock::now() - start).count();
}

// The fill and the HTTP logins build their ids here, so a login with n below the player count
// names a player that already exists.
std::string customId(long n) {
    return "load-player-" + std::to_string(n) + "-uid";
}

} // namespace

int main(int argc, char** argv) {
    long players = 1000;
    double seconds = 3;
    int threads = 4;
    std::string database;
    std::vector<int> serverCounts{1, 2};
    // Flags and values come in pairs, so the loop steps by two and argv[i + 1] is always there to
    // read.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--players") {
            // atol gives 0 for text that is not a number, which the lower bound turns into 1, so
            // the modulo by `players` further down never divides by zero.
            players = std::max(1L, std::atol(value.c_str()));
        } else if (flag == "--seconds") {
            seconds = std::clamp(std::atof(value.c_str()), 0.5, 120.0);
        } else if (flag == "--threads") {
            threads = std::clamp(std::atoi(value.c_str()), 1, 64);
        } else if (flag == "--database") {
            database = value;
        } else if (flag == "--servers") {
            serverCounts.clear();
            // For "1,2" the first pass takes "1" and moves to index 2; the second finds no comma,
            // takes "2" and moves to 4, past the end. Capping npos at the size matters: npos + 1
            // would wrap to 0 and the loop would start over for ever.
            for (std::size_t at = 0; at < value.size();) {
                std::size_t comma = std::min(value.find(',', at), value.size());
                serverCounts.push_back(std::clamp(std::atoi(value.substr(at, comma - at).c_str()), 1, 16));
                at = comma + 1;
            }
        } else {
            std::cerr << "usage: backend_load [--players N] [--seconds S] [--threads T] [--servers LIST] "
                         "[--database URL]\n";
            return 2;
        }
    }
    std::string folder =
        (std::filesystem::temp_directory_path() / ("backend-load-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    // Decided before `database` gets its default path below, since it later selects the printed
    // store name and whether the folder is deleted.
    bool sqlite = database.empty();
    if (sqlite) {
        database = folder + "/backend.sqlite";
    }
    std::string error;
    auto store = backend::BackendStore::open(database, error);
    if (!store) {
        std::cerr << "backend_load: " << error << "\n";
        return 1;
    }
    auto fillStart = Clock::now();
    {
        // the store serves several threads, and a remote database is filled much sooner so
        std::vector<std::thread> fillers;
        for (int t = 0; t < threads; ++t) {
            fillers.emplace_back([&, t] {
                // Each filler strides by the thread count, so no number is taken twice: with 4
                // threads, thread 1 fills players 1, 5, 9 and so on.
                for (long n = t; n < players; n += threads) {
                    // appended, not "p" + std::to_string(n): GCC 12 at -O3 misreads that as an overlapping
                    // copy
                    std::string name = "p";
                    name += std::to_string(n);
                    auto login = store->loginWithCustomId(backend::crypto::sha256Hex(customId(n)), name, 0);
                    // 7919 shares no factor with 100000, so the first 100000 players get different
                    // scores, scattered rather than rising: player 13 gets 102947 % 100000 = 2947.
                    store->setStatistic(login.player, "xp", (n * 7919) % 100000);
                    store->setDisplayName(login.player, "Player " + std::to_string(n));
                }
            });
        }
        for (auto& filler : fillers) {
            filler.join();
        }
    }
    double fill = std::chrono::duration<double>(Clock::now() - fillStart).count();
    struct Figures {
        int servers;
        double logins, boards;
    };
    std::vector<Figures> figures;
    for (int count : serverCounts) {
        // Declared before the clients, so at the end of each turn the clients are destroyed first
        // and the servers after them.
        std::vector<std::unique_ptr<backend::BackendServer>> servers;
        for (int n = 0; n < count; ++n) {
            auto own = backend::BackendStore::open(database, error);
            backend::BackendServer::Settings settings;
            // Port 0 asks the system for a free port, which lets several servers run side by side;
            // the clients take the address from url() once start has succeeded.
            settings.port = 0;
            servers.push_back(own ? std::make_unique<backend::BackendServer>(std::move(own), settings)
                                  : nullptr);
            if (!servers.back() || !servers.back()->start(error)) {
                std::cerr << "backend_load: " << error << "\n";
                return 1;
            }
        }
        std::vector<std::unique_ptr<httplib::Client>> clients;
        std::vector<std::string> tickets;
        // Each thread owns one client and one ticket slot, all created before the threads start,
        // so no lock is needed. With 4 threads and 2 servers, clients 0 and 2 use the first
        // server, 1 and 3 the second.
        for (int t = 0; t < threads; ++t) {
            clients.push_back(
                std::make_unique<httplib::Client>(servers[static_cast<std::size_t>(t % count)]->url()));
            clients.back()->set_keep_alive(true);
            clients.back()->set_tcp_nodelay(true);
            tickets.emplace_back();
        }
        auto login = [&](int t, long i) {
            nlohmann::json body{{"titleId", "brassfield"},
                                {"customId", customId((i * threads + t) % players)}};
            auto r = clients[static_cast<std::size_t>(t)]->Post("/api/login/custom-id", body.dump(),
                                                                "application/json");
            if (!r || r->status != 200) {
                return false;
            }
            tickets[static_cast<std::size_t>(t)] = nlohmann::json::parse(r->body)["sessionTicket"];
            return true;
        };
        double logins = rate(threads, seconds, login);
        const std::string query = R"({"statisticName":"xp","startPosition":0,"maxResultsCount":20})";
        // Has to come after the login run, because each thread sends the ticket its last login
        // left in its slot.
        double boards = rate(threads, seconds, [&](int t, long) {
            httplib::Headers headers{{"X-Session-Ticket", tickets[static_cast<std::size_t>(t)]}};
            auto r = clients[static_cast<std::size_t>(t)]->Post("/api/leaderboard/get", headers, query,
                                                                "application/json");
            return r && r->status == 200;
        });
        figures.push_back({count, logins, boards});
    }
    // All threads share the one store here, with no HTTP between. The row count is checked too, so
    // a short answer counts as a failure; with 5 players, 5 rows are expected.
    double bareRate = rate(threads, seconds, [&](int, long) {
        return static_cast<long>(store->leaderboard("xp", 0, 20).size()) == std::min(20L, players);
    });
    // Lets go of the store before its folder is removed below.
    store.reset();

    std::printf("store %s, %ld players (filled in %.1f s), %d clients, %.1f s each, %u cores\n",
                sqlite ? "SQLite" : "PostgreSQL", players, fill, threads, seconds,
                std::thread::hardware_concurrency());
    std::printf("%-8s %12s %14s %18s\n", "servers", "logins/s", "leaderboard/s", "leaderboard/SQL");
    for (const auto& f : figures) {
        // The last column is the share of the bare query rate that is left over HTTP: 5000 against
        // 10000 prints 0.50.
        std::printf("%-8d %12.0f %14.0f %18.2f\n", f.servers, f.logins, f.boards, f.boards / bareRate);
    }
    std::printf("bare leaderboard SQL/s %10.0f\n", bareRate);
    if (sqlite) {
        std::filesystem::remove_all(folder);
    }
    return 0;
}
