/*
 * Serves the game's JSON calls over HTTP. start() binds the port, registers the routes and social
 * pages, and runs the accept loop on its own thread until stop() joins it. A request passes from
 * httplib to Routes, which validates its fields before calling the store and answers through the
 * reply helpers. Logins hand out a session ticket, and the player calls go through authed(), which
 * turns that ticket into a player id before the handler runs. Routes works on the server's own
 * store and settings by reference, so the server has to outlive every request.
 */
#include "services/backend/BackendServer.h"

#include "services/backend/BackendApi.h"
#include "services/backend/Crypto.h"
#include "services/backend/FieldRules.h"
#include "services/backend/JsonReplies.h"
#include "services/backend/SocialPages.h"

#include <httplib.h>

#include <chrono>
#include <iostream>
#include <limits>

namespace backend {

using nlohmann::json;
namespace reply = replies;

// Helpers here write the refusal into the response themselves and report failure by their result,
// so a caller only has to return. Handlers check the whole request first and touch the store last.
class BackendServer::Routes {
  public:
    Routes(BackendStore& store, const Settings& settings) : store_(store), settings_(settings) {}

    void install(httplib::Server& http) {
        // Answers without a ticket or a body, so it can be probed before any login.
        auto health = [](const httplib::Request&, httplib::Response& res) { reply::ok(res, {{"ok", true}}); };
        http.Get(api::Health, health);
        http.Post(api::Health, health);
        // The two logins bypass authed() because their callers have no ticket yet. The lambdas
        // keep this object's address, so it must exist as long as requests can arrive.
        http.Post(api::LoginWithCustomId, [this](auto& req, auto& res) { loginWithCustomId(req, res); });
        http.Post(api::LoginWithSocialToken,
                  [this](auto& req, auto& res) { loginWithSocialToken(req, res); });
        http.Post(api::UpdateUserData,
                  [this](auto& req, auto& res) { authed(req, res, &Routes::updateUserData); });
        http.Post(api::GetUserData, [this](auto& req, auto& res) { authed(req, res, &Routes::getUserData); });
        http.Post(api::UpdateStatistics,
                  [this](auto& req, auto& res) { authed(req, res, &Routes::updateStatistics); });
        http.Post(api::UpdateDisplayName,
                  [this](auto& req, auto& res) { authed(req, res, &Routes::updateDisplayName); });
        http.Post(api::GetLeaderboard,
                  [this](auto& req, auto& res) { authed(req, res, &Routes::getLeaderboard); });
    }

  private:
    using Handler = void (Routes::*)(std::int64_t player, const json& body, httplib::Response& res);

    // Wall-clock seconds, not a steady clock: expiry times are stored and compared again later,
    // possibly after a restart.
    std::int64_t now() const {
        if (settings_.now) {
            return settings_.now();
        }
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    bool titleMatches(const json& body, httplib::Response& res) {
        auto title = reply::textField(body, "titleId", res);
        if (!title) {
            return false;
        }
        if (*title != settings_.titleId) {
            reply::fail(res, 400, "InvalidTitleId", "this server does not serve the title '" + *title + "'");
            return false;
        }
        return true;
    }

    // Every login answers a fresh ticket; only its digest is kept.
    void answerLogin(const BackendStore::Login& login, httplib::Response& res) {
        std::string ticket = crypto::randomHex(32);
        // Read once, so the expiry stored with the session and the one told to the client are the
        // same number.
        std::int64_t at = now();
        store_.addSession(crypto::sha256Hex(ticket), login.player, at + settings_.ticketSeconds, at);
        reply::ok(res, {{"playerId", login.playerId},
                        {"newlyCreated", login.created},
                        {"sessionTicket", ticket},
                        {"ticketExpiresAt", at + settings_.ticketSeconds}});
    }

    void loginWithCustomId(const httplib::Request& req, httplib::Response& res) {
        auto body = reply::objectBody(req, res);
        // The order matters: titleMatches() dereferences the body, so the empty case has to be
        // caught first.
        if (!body || !titleMatches(*body, res)) {
            return;
        }
        auto customId = reply::textField(*body, "customId", res);
        std::string error;
        if (!customId) {
            return;
        }
        if (!rules::customId(*customId, error)) {
            reply::fail(res, 400, "InvalidParameter", error);
            return;
        }
        // The store gets a digest of the custom id, not the id itself. The random 16-digit public
        // id is drawn for each login and offered as the id for a new player.
        answerLogin(store_.loginWithCustomId(crypto::sha256Hex(*customId), crypto::randomHex(8), now()), res);
    }

    void loginWithSocialToken(const httplib::Request& req, httplib::Response& res) {
        auto body = reply::objectBody(req, res);
        if (!body || !titleMatches(*body, res)) {
            return;
        }
        auto token = reply::textField(*body, "accessToken", res);
        if (!token) {
            return;
        }
        // The token is checked against what the social stand-in issued, never taken on the client's word.
        auto account = store_.socialTokenAccount(crypto::sha256Hex(*token), now());
        if (!account) {
            reply::fail(res, 401, "InvalidSocialToken",
                        "the social network's access token is not valid or has expired");
            return;
        }
        // From here the social account's id takes the place of the custom id, and the same ticket
        // answer follows as for the other login.
        answerLogin(store_.loginWithSocialAccount(*account, crypto::randomHex(8), now()), res);
    }

    // Resolves the ticket before parsing the body, so a caller without a session gets 401 whatever
    // was sent. The player handed on comes from the session, not from the request, so a body
    // cannot choose whom an update applies to.
    void authed(const httplib::Request& req, httplib::Response& res, Handler handler) {
        std::string ticket = req.get_header_value(api::TicketHeader);
        // httplib returns an empty text for an absent header, so this covers both a missing and a
        // blank ticket.
        if (ticket.empty()) {
            reply::fail(res, 401, "NotAuthenticated", "this call needs a session ticket; log in first");
            return;
        }
        // Tickets are stored as digests, so the incoming one is hashed the same way as in
        // answerLogin() to find its session.
        auto player = store_.sessionPlayer(crypto::sha256Hex(ticket), now());
        if (!player) {
            reply::fail(res, 401, "NotAuthenticated",
                        "the session ticket is not valid or has expired; log in again");
            return;
        }
        auto body = reply::objectBody(req, res);
        if (body) {
            (this->*handler)(*player, *body, res);
        }
    }

    // Collects every entry before the single store call, so one bad name or value refuses the
    // whole request and leaves the player's data as it was.
    void updateUserData(std::int64_t player, const json& body, httplib::Response& res) {
        auto data = body.find("data");
        if (data == body.end() || !data->is_object() || data->empty()) {
            reply::fail(res, 400, "InvalidParameter", "'data' must be an object of one or more entries");
            return;
        }
        if (auto visibility = body.find("permission");
            visibility != body.end() && (*visibility != "Public" && *visibility != "Private")) {
            reply::fail(res, 400, "InvalidParameter", "'permission' must be \"Public\" or \"Private\"");
            return;
        }
        std::map<std::string, std::string> entries;
        std::string error;
        for (const auto& [name, value] : data->items()) {
            if (!rules::entryName(name, api::maxUserDataKeyLength, error)) {
                reply::fail(res, 400, "InvalidParameter", "user data: " + error);
                return;
            }
            if (!value.is_string()) {
                reply::fail(res, 400, "InvalidParameter", "user data '" + name + "' must be a text");
                return;
            }
            const auto& text = value.get_ref<const std::string&>();
            // Counts bytes, not characters: a text of 6000 three-byte UTF-8 characters is 18000
            // bytes and is refused, as the limit is 16384.
            if (text.size() > api::maxUserDataValueBytes) {
                reply::fail(res, 400, "DataTooLarge", "user data '" + name + "' is larger than 16 KiB");
                return;
            }
            entries[name] = text;
        }
        // The entry limit depends on what the player already holds, so only the store can judge
        // it, inside the transaction that writes.
        if (!store_.updateUserData(player, entries, api::maxUserDataEntries)) {
            reply::fail(res, 400, "TooManyEntries", "a player may keep at most 32 user-data entries");
            return;
        }
        reply::ok(res, json::object());
    }

    void getUserData(std::int64_t player, const json& body, httplib::Response& res) {
        if (auto asked = body.find("playerId"); asked != body.end()) {
            if (!asked->is_string()) {
                reply::fail(res, 400, "InvalidParameter", "'playerId' must be a text");
                return;
            }
            // An unknown id yields an empty optional, which also differs from the player, so
            // unknown and foreign ids get the same 403 and the answer does not reveal which ids
            // exist.
            if (store_.playerByPublicId(asked->get<std::string>()) != player) {
                reply::fail(res, 403, "NotYourPlayer", "a session may read only its own player's data");
                return;
            }
        }
        // Starts as an object so that a player with no entries gets {} instead of null.
        json data = json::object();
        for (const auto& [name, value] : store_.userData(player)) {
            data[name] = {{"value", value}};
        }
        reply::ok(res, {{"data", data}});
    }

    // Two passes: the first checks all items and the second stores them, so an invalid last item
    // keeps the earlier ones from being written.
    void updateStatistics(std::int64_t player, const json& body, httplib::Response& res) {
        auto list = body.find("statistics");
        if (list == body.end() || !list->is_array() || list->empty() || list->size() > 10) {
            reply::fail(res, 400, "InvalidParameter", "'statistics' must be a list of 1 to 10 statistics");
            return;
        }
        std::vector<std::pair<std::string, std::int64_t>> values;
        std::string error;
        for (const auto& item : *list) {
            if (!item.is_object() || !item.contains("statisticName") || !item["statisticName"].is_string()) {
                reply::fail(res, 400, "InvalidParameter", "each statistic needs a 'statisticName' text");
                return;
            }
            std::string name = item["statisticName"];
            if (!rules::entryName(name, api::maxStatisticNameLength, error)) {
                reply::fail(res, 400, "InvalidParameter", "statistic: " + error);
                return;
            }
            // A missing value becomes JSON null, which fails the integer test below and gets the
            // same refusal as a wrong type.
            const json& value = item.value("value", json());
            // The JSON library keeps non-negative numbers as unsigned, so they are compared
            // unsigned: 18446744073709551615 read as signed would be -1 and pass. As written,
            // 2147483647 fits and 2147483648 does not. A number such as 2.0 is a float and is
            // refused.
            bool fits =
                value.is_number_integer() &&
                (value.is_number_unsigned()
                     ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max())
                     : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                           value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
            if (!fits) {
                reply::fail(res, 400, "InvalidParameter",
                            "statistic '" + name + "' needs a whole 'value' of 32 bits");
                return;
            }
            values.emplace_back(name, value.get<std::int64_t>());
        }
        // One store call per item in the order given, so a name listed twice is set twice.
        for (const auto& [name, value] : values) {
            store_.setStatistic(player, name, value);
        }
        reply::ok(res, json::object());
    }

    void updateDisplayName(std::int64_t player, const json& body, httplib::Response& res) {
        auto name = reply::textField(body, "displayName", res);
        std::string error;
        if (!name) {
            return;
        }
        if (!rules::displayName(*name, error)) {
            reply::fail(res, 400, "InvalidDisplayName", error);
            return;
        }
        store_.setDisplayName(player, *name);
        reply::ok(res, {{"displayName", *name}});
    }

    // The player is left unnamed because the board does not depend on who asks; a valid ticket is
    // still needed to get here.
    void getLeaderboard(std::int64_t, const json& body, httplib::Response& res) {
        auto name = reply::textField(body, "statisticName", res);
        std::string error;
        if (!name) {
            return;
        }
        if (!rules::entryName(*name, api::maxStatisticNameLength, error)) {
            reply::fail(res, 400, "InvalidParameter", "statistic: " + error);
            return;
        }
        // Absent fields mean the first ten places. Binding a temporary to a const reference keeps
        // it alive to the end of the method.
        const json& start = body.value("startPosition", json(0));
        const json& count = body.value("maxResultsCount", json(10));
        // Values above the signed 64-bit range turn negative when read as signed and are caught by
        // the lower bound; the upper bound makes the later narrowing to int lossless.
        if (!start.is_number_integer() || start.get<std::int64_t>() < 0 ||
            start.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            reply::fail(res, 400, "InvalidParameter", "'startPosition' must be a whole number from 0");
            return;
        }
        if (!count.is_number_integer() || count.get<std::int64_t>() < 1 ||
            count.get<std::int64_t>() > api::maxLeaderboardEntries) {
            reply::fail(res, 400, "InvalidParameter", "'maxResultsCount' must be from 1 to 100");
            return;
        }
        // Starts as an array so that a board with no entries answers [] instead of null.
        json entries = json::array();
        for (const auto& entry : store_.leaderboard(*name, start.get<int>(), count.get<int>())) {
            entries.push_back({{"position", entry.position},
                               {"displayName", entry.displayName},
                               {"statValue", entry.value}});
        }
        reply::ok(res, {{"leaderboard", entries}});
    }

    // References into the owning server: settings changed by start() are seen here, and neither
    // object may be destroyed first.
    BackendStore& store_;
    const Settings& settings_;
};

// Members are initialised in the order the class declares them, so store_ and settings_ are
// already filled when Routes takes references to them.
BackendServer::BackendServer(std::unique_ptr<BackendStore> store, Settings settings)
    : store_(std::move(store)), settings_(std::move(settings)), http_(std::make_unique<httplib::Server>()),
      routes_(std::make_unique<Routes>(*store_, settings_)) {}

// The loop has to end before the members go: requests use the store and routes, and destroying a
// thread that is still joinable terminates the program.
BackendServer::~BackendServer() {
    stop();
}

std::string BackendServer::url() const {
    // Uses the port actually bound, so after asking for port 0 this is the real address; before a
    // successful start() it ends in 0.
    return "http://" + settings_.host + ":" + std::to_string(port_);
}

// Binding happens on the caller's thread, so a failure can be returned directly; only the accept
// loop moves to the new thread. Handlers and pages are registered before that loop starts.
bool BackendServer::start(std::string& error) {
    http_->set_payload_max_length(api::maxRequestBytes);
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    http_->set_keep_alive_timeout(10);
    // Small JSON answers: without this each one waits for the peer's delayed acknowledgement.
    http_->set_tcp_nodelay(true);
    http_->set_exception_handler([](const httplib::Request& req, httplib::Response& res,
                                    std::exception_ptr ep) {
        std::string what = "unknown";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            // Details go to the server's log only, while the client gets a general text.
            what = e.what();
        } catch (...) {
        }
        std::cerr << "brassfield-backend: " << req.method << " " << req.path << " failed: " << what << "\n";
        reply::fail(res, 500, "InternalError",
                    "the server could not complete the request; nothing was changed");
    });
    // httplib's own refusals (unknown path, oversized body) still answer in the API's shape.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib also calls this for error statuses set by the routes. A body means the specific
        // refusal is already written and must not be replaced.
        if (!res.body.empty()) {
            return;
        }
        if (res.status == 413) {
            reply::fail(res, 413, "RequestTooLarge", "requests may be at most 64 KiB");
        } else if (res.status == 404) {
            reply::fail(res, 404, "NotFound", "no such call");
        } else {
            reply::fail(res, res.status, "BadRequest", "the request could not be read");
        }
    });
    routes_->install(*http_);
    if (settings_.publicUrl.empty()) {
        settings_.publicUrl = "http://" + settings_.host + ":" + std::to_string(settings_.port);
    }
    if (settings_.port == 0) {
        port_ = http_->bind_to_any_port(settings_.host);
        // With port 0 the default address built above ends in ":0" and is rebuilt once the real
        // port is known. The colon matters: an address ending in ":8080" does not match and is
        // kept.
        if (port_ > 0 && settings_.publicUrl.ends_with(":0")) {
            settings_.publicUrl = "http://" + settings_.host + ":" + std::to_string(port_);
        }
    } else {
        port_ = http_->bind_to_port(settings_.host, settings_.port) ? settings_.port : -1;
    }
    // Both ways of binding report failure as a port of 0 or less; port_ goes back to 0 so that
    // port() does not show -1.
    if (port_ <= 0) {
        error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port);
        port_ = 0;
        return false;
    }
    // Needs the final public address, so it comes after the bind that may have changed it.
    installSocialPages(*http_, *store_, settings_.publicUrl, settings_.now);
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // A stop() before the loop runs would be lost, so start() returns only once it is serving.
    while (!http_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void BackendServer::stop() {
    // Does nothing when start() failed or was not called, and a second call finds the thread
    // already joined; the destructor relies on this after an explicit stop().
    if (thread_.joinable()) {
        http_->stop();
        thread_.join();
    }
}

} // namespace backend
