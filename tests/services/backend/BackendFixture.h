/*
 * Gives each test a running back-end over an empty store, and helpers that post JSON to it over
 * HTTP. The test parameter names the kind of store; SetUp prepares it and starts the server, and
 * TearDown stops the server before removing the database. The post helpers all end in postTo,
 * which can address any server. Servers made here read the time from one clock that the test
 * controls.
 */
#pragma once

#include "services/backend/BackendServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

// A back-end on a free loopback port over a fresh store: a SQLite file in a temporary folder, or
// a database of its own on the PostgreSQL server named by BRASSFIELD_TEST_POSTGRES.
class BackendFixture : public ::testing::TestWithParam<std::string> {
  public:
    // Status stays 0 when no answer came at all.
    struct Reply {
        int status = 0;
        nlohmann::json body;
    };

    static std::string postgresBase() {
        const char* url = std::getenv("BRASSFIELD_TEST_POSTGRES");
        // The null check is needed: a std::string must not be built from a null pointer.
        return url ? url : "";
    }

  protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            if (postgresBase().empty()) {
                // Skipping returns from SetUp with no server and no database name. TearDown still
                // runs and copes with both.
                GTEST_SKIP() << "PostgreSQL tests need BRASSFIELD_TEST_POSTGRES=postgresql://user@host:port "
                                "(.ci/run starts a server and sets it)";
            }
            // The process id keeps test programs running at once apart, the counter the tests
            // within one: process 4321 begins with bf_4321_0.
            database_ = "bf_" + std::to_string(getpid()) + "_" + std::to_string(counter_++);
            pqxx::connection admin(postgresBase() + "/postgres");
            // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence the
            // nontransaction.
            pqxx::nontransaction(admin).exec("CREATE DATABASE " + database_);
            where_ = postgresBase() + "/" + database_;
        } else {
            where_ = (folder_.path() / "backend.sqlite").string();
        }
        startServer();
    }

    void TearDown() override {
        // The server goes first so that its connections are closed before the drop; FORCE ends
        // sessions that remain.
        server_.reset();
        if (!database_.empty()) {
            pqxx::connection admin(postgresBase() + "/postgres");
            pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
        }
    }

    // When called again, the new server is up before the old one is destroyed.
    void startServer() { server_ = serverOnTheStore(); }

    // Another server of its own on the same store, as a second process would be.
    std::unique_ptr<backend::BackendServer> serverOnTheStore() {
        std::string error;
        auto store = backend::BackendStore::open(where_, error);
        // ASSERT cannot be used in a function that returns a value, so the null is handled by
        // hand.
        EXPECT_TRUE(store) << error;
        if (!store) {
            return nullptr;
        }
        backend::BackendServer::Settings settings;
        // Port 0 lets the system pick a free port; url() tells the client which.
        settings.port = 0;
        settings.now = [this] { return clock_.load(); };
        auto server = std::make_unique<backend::BackendServer>(std::move(store), settings);
        EXPECT_TRUE(server->start(error)) << error;
        return server;
    }

    Reply post(const std::string& path, const nlohmann::json& body, const std::string& ticket = "") {
        return postRaw(path, body.dump(), ticket);
    }

    // Takes the body as text, so a test can also send something that is not JSON.
    Reply postRaw(const std::string& path, const std::string& body, const std::string& ticket = "") {
        return postTo(*server_, path, body, ticket);
    }

    Reply postTo(backend::BackendServer& server, const std::string& path, const std::string& body,
                 const std::string& ticket = "") {
        httplib::Client client(server.url());
        httplib::Headers headers;
        if (!ticket.empty()) {
            headers.emplace("X-Session-Ticket", ticket);
        }
        auto result = client.Post(path, headers, body, "application/json");
        if (!result) {
            ADD_FAILURE() << "no answer for " << path;
            return {};
        }
        // With exceptions off, a body that is not JSON becomes a discarded value instead of a
        // throw.
        return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
    }

    // A guest login; returns the answer with its ticket.
    nlohmann::json login(const std::string& customId) {
        auto reply = post("/api/login/custom-id", {{"titleId", "brassfield"}, {"customId", customId}});
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        return reply.body;
    }

    TempFolder folder_;
    std::string where_;
    std::string database_;
    // Nothing in the fixture advances it. Atomic, because server threads may read it while a test
    // sets it.
    std::atomic<std::int64_t> clock_{1'800'000'000};
    std::unique_ptr<backend::BackendServer> server_;
    static inline int counter_ = 0;
};

inline std::string storeName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}
