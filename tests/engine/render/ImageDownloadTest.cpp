/*
 * Runs downloads against a LoopbackHttpServer on this machine and checks what ends up in a Texture
 * and what the callback is told. Where a server is used, answer and chunked build the raw response
 * bytes it sends back. The result of ImageDownload::start waits in ServiceQueue until the test
 * thread drains it, so a test has to drain or it never hears back. Texture::revision then shows
 * whether a picture went in: 0 for the untouched placeholder, 1 after one replacement. The URL
 * splitting test needs no server and calls HttpGet::parseUrl directly.
 */
#include "engine/render/ImageDownload.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

using namespace eng;

namespace {

// Saves a picture to a temporary file and reads the encoded bytes back. Red grows with x and green
// with y, so a decoded pixel tells which column and row it came from: (4, 2) holds 40 * 4 = 160
// and 60 * 2 = 120. The values fit a byte up to x = 6 and y = 4; beyond that they wrap round.
std::string pngBytes(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(40 * x);
            p[1] = static_cast<std::uint8_t>(60 * y);
            p[2] = 200;
            p[3] = 255;
        }
    }
    auto path = std::filesystem::temp_directory_path() / "brassfield-download-test.png";
    std::string error;
    if (!ImageCodec::savePng(image, path.string(), error)) {
        ADD_FAILURE() << error;
    }
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// Each line in headers has to bring its own \r\n, because the one added after them is the blank
// line that ends the head.
std::string answer(const std::string& status, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\n" + headers + "\r\n" + body;
}

// Every piece is preceded by its size in hexadecimal, and a chunk of size 0 ends the body. With
// chunk = 64, 5000 bytes become 78 pieces marked 40 and a last one of 8 bytes marked 8. chunk must
// be above 0, or the loop would not advance.
std::string chunked(const std::string& body, size_t chunk) {
    std::ostringstream out;
    for (size_t at = 0; at < body.size(); at += chunk) {
        std::string piece = body.substr(at, chunk);
        out << std::hex << piece.size() << "\r\n" << piece << "\r\n";
    }
    out << "0\r\n\r\n";
    return out.str();
}

// ok is false both before any report and after a failure, so called is what tells the two apart.
struct Outcome {
    bool called = false;
    bool ok = false;
    std::string error;
};

// Runs the main loop's service callbacks until the download reports.
Outcome waitFor(const std::string& url, const std::shared_ptr<Texture>& texture,
                HttpGet::Limits limits = {}) {
    Outcome outcome;
    ImageDownload::start(
        url, texture,
        [&](bool ok, const std::string& error) {
            outcome = {true, ok, error};
        },
        limits);
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The callback runs inside drain, on this thread, so outcome needs no lock. The deadline turns
    // a download that never reports into called == false instead of a hang.
    while (!outcome.called && std::chrono::steady_clock::now() < giveUp) {
        ServiceQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return outcome;
}

std::shared_ptr<Texture> placeholder() {
    return std::make_shared<Texture>(Image(1, 1), "avatar");
}

class ImageDownloadTest : public ::testing::Test {
  protected:
    // The queue and the log outlive a single test, so a leftover callback or message could
    // otherwise be taken for one of this test's own.
    void SetUp() override {
        ServiceQueue::clear();
        Log::clear();
    }
};

TEST_F(ImageDownloadTest, PictureArrivesInTheTextureBetweenFrames) {
    const std::string png = pngBytes(5, 3);
    struct Case {
        const char* name;
        std::string response;
    };
    // The end of the body is marked in three different ways: by a declared length, by a chunk of
    // size 0, and by the server closing the connection.
    const Case cases[] = {
        {"content length",
         answer("200 OK", "Content-Type: image/png\r\nContent-Length: " + std::to_string(png.size()) + "\r\n",
                png)},
        {"chunked", answer("200 OK", "Transfer-Encoding: chunked\r\n", chunked(png, 7))},
        {"until close", answer("200 OK", "Content-Type: image/png\r\n", png)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server([&](const std::string&) { return c.response; });
        auto texture = placeholder();
        Outcome outcome;
        ImageDownload::start(server.url("/avatars/7.png?size=big"), texture,
                             [&](bool ok, const std::string& error) {
                                 outcome = {true, ok, error};
                             });
        // Nothing touches the texture off the main loop.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Waits without draining, so the finished download stays queued while the revision is
        // checked. Draining here would put the picture in before that check.
        while (ServiceQueue::pending() == 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(texture->revision(), 0u);
        ServiceQueue::drain();
        ASSERT_TRUE(outcome.called);
        EXPECT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(texture->width(), 5);
        EXPECT_EQ(texture->height(), 3);
        EXPECT_EQ(texture->revision(), 1u);
        EXPECT_EQ(texture->image().pixel(4, 2)[0], 160);
        EXPECT_EQ(texture->image().pixel(4, 2)[1], 120);
        // An assertion that stops the test, because the next line indexes the first request.
        ASSERT_EQ(server.requests().size(), 1u);
        const std::string request = server.requests()[0];
        // The query has to travel with the path, and Host has to name the port because it is not
        // the default one for HTTP.
        EXPECT_TRUE(request.starts_with("GET /avatars/7.png?size=big HTTP/1.1\r\n")) << request;
        EXPECT_NE(request.find("Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"),
                  std::string::npos);
    }
}

TEST_F(ImageDownloadTest, FailuresLeaveTheTextureAndSayWhy) {
    const std::string png = pngBytes(4, 4);
    struct Case {
        const char* name;
        std::string response;
        HttpGet::Limits limits;
        std::string reason;
    };
    HttpGet::Limits small;
    // Far below the 5000 bytes of big, so the limit is hit whether the length is declared, left
    // out or split into chunks.
    small.maxBodyBytes = 100;
    HttpGet::Limits quick;
    quick.timeout = std::chrono::milliseconds(200);
    const std::string big(5000, 'x');
    // Each reason is only a fragment of the expected error. "cut short" promises 9999 bytes but
    // the server closes after the PNG, and "silent server" has an empty response, which makes the
    // server hold the connection open until the 200 ms timeout ends it.
    const Case cases[] = {
        {"not found", answer("404 Not Found", "Content-Length: 0\r\n", ""), {}, "HTTP 404"},
        {"redirect is not followed",
         answer("302 Found", "Location: /elsewhere\r\nContent-Length: 0\r\n", ""),
         {},
         "HTTP 302"},
        {"declared too large", answer("200 OK", "Content-Length: 5000\r\n", big), small,
         "limit of 100 bytes"},
        {"undeclared too large", answer("200 OK", "", big), small, "limit of 100 bytes"},
        {"chunked too large", answer("200 OK", "Transfer-Encoding: chunked\r\n", chunked(big, 64)), small,
         "limit of 100 bytes"},
        {"not a picture", answer("200 OK", "Content-Length: 5\r\n", "hello"), {}, "not a picture"},
        {"cut short", answer("200 OK", "Content-Length: 9999\r\n", png), {}, "before the whole picture"},
        {"garbage", "SSH-2.0-OpenSSH\r\n\r\n", {}, "not an HTTP response"},
        {"silent server", "", quick, "timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server([&](const std::string&) { return c.response; });
        auto texture = placeholder();
        // Cleared for each case, so the message looked for below was logged by this download.
        Log::clear();
        Outcome outcome = waitFor(server.url("/a.png"), texture, c.limits);
        ASSERT_TRUE(outcome.called);
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.error.find(c.reason), std::string::npos) << outcome.error;
        EXPECT_EQ(texture->revision(), 0u);
        EXPECT_TRUE(Log::contains("Picture download from " + server.url("/a.png") + " failed"));
    }
}

TEST_F(ImageDownloadTest, AddressesOtherThanPlainHttpAreRefused) {
    struct Case {
        std::string url;
        std::string reason;
    };
    // A space or line break in the path would end the target early in the request line, hence
    // "need encoding". 99999 is above the highest port number, 65535.
    const Case cases[] = {
        {"https://example.org/a.png", "only http://"},
        {"file:///etc/passwd", "only http://"},
        {"http://127.0.0.1:1/a b.png", "need encoding"},
        {"http://127.0.0.1:1/a\r\nX-Injected: 1", "need encoding"},
        {"http://user@127.0.0.1/a.png", "malformed host"},
        {"http://127.0.0.1:99999/a.png", "malformed port"},
        {"http:///a.png", "malformed host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto texture = placeholder();
        // A refused address is still reported through the callback, so the same waiting loop
        // serves here.
        Outcome outcome = waitFor(c.url, texture);
        ASSERT_TRUE(outcome.called);
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.error.find(c.reason), std::string::npos) << outcome.error;
    }
}

TEST_F(ImageDownloadTest, NobodyListeningIsAFailure) {
    int port;
    {
        // Opened only to learn a port that was free a moment ago; leaving the block closes it, so
        // the connection below finds no listener.
        LoopbackHttpServer closed([](const std::string&) { return std::string(); });
        port = closed.port();
    }
    Outcome outcome = waitFor("http://127.0.0.1:" + std::to_string(port) + "/a.png", placeholder());
    ASSERT_TRUE(outcome.called);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("cannot connect"), std::string::npos) << outcome.error;
}

TEST_F(ImageDownloadTest, UrlPartsAreSplit) {
    std::string error;
    auto plain = HttpGet::parseUrl("http://pics.example:8080/p/1.png", error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->host, "pics.example");
    EXPECT_EQ(plain->port, "8080");
    EXPECT_EQ(plain->path, "/p/1.png");
    // Shows the defaults: the scheme matches in capitals, the brackets round an IPv6 host are
    // dropped, a missing port becomes 80 and a missing path becomes "/".
    auto bare = HttpGet::parseUrl("HTTP://[::1]", error);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->host, "::1");
    EXPECT_EQ(bare->port, "80");
    EXPECT_EQ(bare->path, "/");
}

} // namespace
