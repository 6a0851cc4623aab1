/*
 * Checks the back-end's HTTP interface from the client's side, with real requests to a server that
 * the fixture starts afresh for each test. A test usually logs in with a device id, takes the
 * session ticket from the answer and passes it to later calls, which act on the player that ticket
 * belongs to. Refusals are checked twice, by their status and error name and by reading the data
 * back to see that nothing was stored. Expiry is tested by moving the fixture's clock, not by
 * waiting.
 */
#include "tests/services/backend/BackendFixture.h"

#include <arpa/inet.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <sys/socket.h>

using nlohmann::json;

namespace {

class BackendApiTest : public BackendFixture {};

// The device id decides the player, so a repeated login finds the same playerId, while the ticket
// is new at each login.
TEST_P(BackendApiTest, GuestLoginCreatesOnceAndEachLoginHasItsOwnTicket) {
    json first = login("device-aaaa-1111uid");
    json again = login("device-aaaa-1111uid");
    json other = login("device-bbbb-2222uid");
    EXPECT_TRUE(first["newlyCreated"]);
    EXPECT_FALSE(again["newlyCreated"]);
    EXPECT_EQ(first["playerId"], again["playerId"]);
    EXPECT_NE(first["playerId"], other["playerId"]);
    EXPECT_NE(first["sessionTicket"], again["sessionTicket"]);
    // 256 random bits, as hex
    EXPECT_EQ(first["sessionTicket"].get<std::string>().size(), 64u);
}

TEST_P(BackendApiTest, CallsNeedALiveTicketAndReachOnlyTheirOwnPlayer) {
    json alice = login("alice-device-0001uid");
    json bob = login("bob-device-0002uid");
    std::string a = alice["sessionTicket"], b = bob["sessionTicket"];
    // The stored value is itself a string of JSON. The server keeps it as text, so the later
    // comparison is with the exact string, not with a parsed object.
    ASSERT_EQ(post("/api/user-data/update", {{"data", {{"data", "{\"money\":\"100\"}"}}}}, a).status, 200);

    EXPECT_EQ(post("/api/user-data/get", json::object()).status, 401);
    EXPECT_EQ(post("/api/user-data/get", json::object(), std::string(64, '0')).status, 401);
    // Bob's ticket with Alice's id is refused; Bob's own writes never touch Alice's record.
    auto stolen = post("/api/user-data/get", {{"playerId", alice["playerId"]}}, b);
    EXPECT_EQ(stolen.status, 403);
    EXPECT_EQ(stolen.body["error"], "NotYourPlayer");
    ASSERT_EQ(post("/api/user-data/update", {{"data", {{"data", "{\"money\":\"5\"}"}}}}, b).status, 200);
    auto mine = post("/api/user-data/get", {{"playerId", alice["playerId"]}}, a);
    ASSERT_EQ(mine.status, 200);
    EXPECT_EQ(mine.body["data"]["data"]["value"], "{\"money\":\"100\"}");

    // Moving the clock by the whole lifetime is enough to end the ticket: at exactly 24 hours it
    // is already refused. The login below gets a fresh ticket counted from the moved clock, which
    // shows that the ticket expired and not the account.
    clock_ += 24 * 3600; // the ticket's lifetime
    EXPECT_EQ(post("/api/user-data/get", json::object(), a).status, 401);
    EXPECT_EQ(
        post("/api/user-data/get", json::object(), login("alice-device-0001uid")["sessionTicket"]).status,
        200);
}

TEST_P(BackendApiTest, BadRequestsAreRefusedWithAReasonAndChangeNothing) {
    std::string t = login("carol-device-0003uid")["sessionTicket"];
    ASSERT_EQ(post("/api/display-name/update", {{"displayName", "Carol"}}, t).status, 200);
    struct Case {
        const char* path;
        std::string body;
        int status;
        const char* error;
    };
    // 17 * 1024 = 17408 characters are too many for one value, yet the request around them is
    // still small enough to be read, so the answer is DataTooLarge and not RequestTooLarge.
    const std::string big(17 * 1024, 'x');
    // The rows sit close to the limits where they can: 2147483648 is one more than a signed 32-bit
    // integer holds, and the long display name has 26 letters. "[1,2]" is valid JSON but not an
    // object, and is answered like broken JSON. The 70 KB body is not valid JSON either, but
    // expects 413, so size is judged before syntax.
    const Case cases[] = {
        {"/api/display-name/update", "{\"displayName\":", 400, "InvalidJson"},
        {"/api/display-name/update", "[1,2]", 400, "InvalidJson"},
        {"/api/display-name/update", R"({"displayName":"Al"})", 400, "InvalidDisplayName"},
        {"/api/display-name/update", R"({"displayName":"abcdefghijklmnopqrstuvwxyz"})", 400,
         "InvalidDisplayName"},
        {"/api/display-name/update", R"({"displayName":"bad\u0001name"})", 400, "InvalidDisplayName"},
        {"/api/display-name/update", R"({"displayName":42})", 400, "InvalidParameter"},
        {"/api/statistics/update", R"({"statistics":[{"statisticName":"xp","value":1.5}]})", 400,
         "InvalidParameter"},
        {"/api/statistics/update", R"({"statistics":[{"statisticName":"xp","value":2147483648}]})", 400,
         "InvalidParameter"},
        {"/api/statistics/update", R"({"statistics":[{"statisticName":"x p","value":1}]})", 400,
         "InvalidParameter"},
        {"/api/user-data/update", R"({"data":{"data":7}})", 400, "InvalidParameter"},
        {"/api/user-data/update", R"({"data":{"bad key":"v"}})", 400, "InvalidParameter"},
        {"/api/user-data/update", "{\"data\":{\"data\":\"" + big + "\"}}", 400, "DataTooLarge"},
        {"/api/leaderboard/get", R"({"statisticName":"xp","maxResultsCount":1000})", 400, "InvalidParameter"},
        {"/api/leaderboard/get", R"({"statisticName":"xp","startPosition":-1})", 400, "InvalidParameter"},
        {"/api/login/custom-id", R"({"titleId":"other","customId":"abcdefghijkl"})", 400, "InvalidTitleId"},
        {"/api/login/custom-id", R"({"titleId":"brassfield","customId":"short"})", 400, "InvalidParameter"},
        {"/api/user-data/update", std::string(70 * 1024, '{'), 413, "RequestTooLarge"},
        {"/api/no-such-call", "{}", 404, "NotFound"},
    };
    // All rows carry Carol's valid ticket, so a refusal comes from the request itself and not from
    // a missing login.
    for (const auto& c : cases) {
        auto reply = postRaw(c.path, c.body, t);
        EXPECT_EQ(reply.status, c.status) << c.path << " " << c.body.substr(0, 60);
        EXPECT_EQ(reply.body.value("error", ""), c.error) << c.body.substr(0, 60);
        EXPECT_FALSE(reply.body.value("errorMessage", "").empty());
    }
    // Too many entries: the whole update is refused, earlier entries stay as they were.
    json many = json::object();
    // Forty entries of one character each stay far below the size limits, so it is their number
    // that gets refused.
    for (int i = 0; i < 40; ++i) {
        many["k" + std::to_string(i)] = "v";
    }
    EXPECT_EQ(post("/api/user-data/update", {{"data", many}}, t).body["error"], "TooManyEntries");
    EXPECT_EQ(post("/api/user-data/get", json::object(), t).body["data"], json::object());
    // The bad statistic updates above all named xp or a malformed name, so an empty xp board shows
    // that none of them left a row.
    auto board = post("/api/leaderboard/get", {{"statisticName", "xp"}}, t);
    EXPECT_EQ(board.body["leaderboard"], json::array());
}

TEST_P(BackendApiTest, LeaderboardRanksByStatisticWithDisplayNames) {
    // Cleo and Dev share 700 to exercise the tie rule. Anna's 300 is the lowest, so a board
    // limited to three rows leaves her out.
    const std::pair<const char*, int> players[] = {{"Anna", 300}, {"Ben", 1200}, {"Cleo", 700}, {"Dev", 700}};
    std::string last;
    for (const auto& [name, xp] : players) {
        last = login(std::string(name) + "-device-uid")["sessionTicket"];
        post("/api/display-name/update", {{"displayName", std::string(name) + " Player"}}, last);
        // The extra pair of braces matters: it makes the value an array holding one object, where
        // one pair fewer would make it a plain object.
        post("/api/statistics/update", {{"statistics", {{{"statisticName", "xp"}, {"value", xp}}}}}, last);
    }
    auto reply = post("/api/leaderboard/get", {{"statisticName", "xp"}, {"maxResultsCount", 3}}, last);
    ASSERT_EQ(reply.status, 200);
    const auto& rows = reply.body["leaderboard"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["displayName"], "Ben Player");
    EXPECT_EQ(rows[0]["statValue"], 1200);
    EXPECT_EQ(rows[1]["displayName"], "Cleo Player"); // ties: the earlier player first
    EXPECT_EQ(rows[2]["displayName"], "Dev Player");
    // Positions count from zero, so the third row has position 2.
    EXPECT_EQ(rows[2]["position"], 2);
    // A new value replaces the old one.
    post("/api/statistics/update", {{"statistics", {{{"statisticName", "xp"}, {"value", 5000}}}}}, last);
    EXPECT_EQ(
        post("/api/leaderboard/get", {{"statisticName", "xp"}}, last).body["leaderboard"][0]["displayName"],
        "Dev Player");
}

TEST_P(BackendApiTest, GarbageOnTheWireLeavesTheServerServing) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server_->port()));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const char garbage[] = "\x16\x03\x01\xff\xff GARBAGE \r\n\r\n\0\0\0";
    // The size is taken with sizeof because the text contains zero bytes, at which a string length
    // would stop.
    ASSERT_GT(write(fd, garbage, sizeof garbage), 0);
    close(fd);
    // A body cut off by a client that dies in the middle of an upload stores nothing.
    std::string t = login("dave-device-0004uid")["sessionTicket"];
    fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The headers are complete and carry a valid ticket, but the body ends after 21 of the 500
    // announced bytes. The missing rest is therefore the one reason for the update not to be
    // stored.
    std::string partial =
        "POST /api/user-data/update HTTP/1.1\r\nHost: x\r\nX-Session-Ticket: " + t +
        "\r\nContent-Type: application/json\r\nContent-Length: 500\r\n\r\n{\"data\":{\"data\":\"half";
    ASSERT_GT(write(fd, partial.data(), partial.size()), 0);
    close(fd);
    // This login also proves that the server still answers after both broken connections, and that
    // the account made between them is still there.
    EXPECT_EQ(login("dave-device-0004uid")["newlyCreated"], false);
    EXPECT_EQ(post("/api/user-data/get", json::object(), t).body["data"], json::object());
}

TEST_P(BackendApiTest, SecretsAreKeptOnlyAsDigests) {
    if (GetParam() != "sqlite") {
        GTEST_SKIP() << "reads the SQLite file itself";
    }
    const std::string customId = "secret-device-id-5555uid";
    std::string ticket = login(customId)["sessionTicket"];
    server_.reset(); // closes the store, so everything is in the file
    std::string bytes;
    // SQLite can hold recent writes in a separate -wal file, so both are searched. If that file
    // does not exist, the stream fails to open and adds nothing.
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream in(where_ + suffix, std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(in), {});
    }
    // Without this check an unreadable file would pass the two searches below, since nothing is
    // found in an empty string.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(customId), std::string::npos);
    EXPECT_EQ(bytes.find(ticket), std::string::npos);
}

// The whole suite runs once for each store. The PostgreSQL runs skip themselves in the fixture
// when no server is configured.
INSTANTIATE_TEST_SUITE_P(Stores, BackendApiTest, ::testing::Values("sqlite", "postgresql"), storeName);

} // namespace
