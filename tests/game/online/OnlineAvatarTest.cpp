/*
 * Loads match scenes while a loopback HTTP server hands out the two players' pictures, and checks
 * which picture lands on which side of the score board. The pictures differ in width, so the width
 * of an avatar's texture tells whose it is. URLs and downloaded pictures live in the shared
 * BackendManager, which is why the fixture resets them around each test. The server's request list
 * shows whether anything was downloaded at all.
 */
#include "engine/core/ServiceQueue.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/BackendManager.h"
#include "services/rooms/InProcessRealtime.h"
#include "tests/engine/render/LoopbackHttpServer.h"
#include "tests/support/MatchFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using eng::GameObject;
using eng::PlayerPrefs;

namespace {

// A PNG of `width` x 2 pixels, so each picture can be told by its width.
std::string png(int width) {
    eng::Image image(width, 2);
    std::fill(image.rgba.begin(), image.rgba.end(), std::uint8_t{200});
    auto path =
        std::filesystem::temp_directory_path() / ("brassfield-avatar-" + std::to_string(width) + ".png");
    std::string error;
    // savePng writes to a path, so the bytes take a detour through a temporary file; the width in
    // its name keeps the pictures' files apart.
    EXPECT_TRUE(eng::ImageCodec::savePng(image, path.string(), error)) << error;
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + std::to_string(bytes.size()) +
           "\r\n\r\n" + bytes;
}

// -1 means there is no such object and 0 that it has no texture, so both differ from the real
// widths 3 and 5.
int shownWidth(const char* name) {
    auto* object = GameObject::find(name);
    if (!object) {
        return -1;
    }
    const auto& texture = object->getComponent<eng::Renderer>()->material.texture;
    return texture ? texture->width() : 0;
}

// The score board of an online match shows both players' cloud pictures, each on its own side.
class OnlineAvatarTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // The URLs are set before any match loads, and pictures kept from earlier are dropped so
        // that they have to be downloaded.
        auto& login = BackendManager::GetInstanse();
        login.avatarMyUrl = server_.url("/mine.png");
        login.opponentAvatarUrl = server_.url("/theirs.png");
        login.avatarMy.reset();
        login.opponentAvatar.reset();
    }
    void TearDown() override {
        auto& login = BackendManager::GetInstanse();
        login.avatarMyUrl.clear();
        login.opponentAvatarUrl.clear();
        login.avatarMy.reset();
        login.opponentAvatar.reset();
        MatchFixture::TearDown();
    }

    // Frames until both pictures have arrived (or 10 s of real time).
    void untilDownloaded() {
        // The limit is in real time because the HTTP transfer does not follow the game clock.
        // Running out of time is not reported here; the caller's width checks catch it.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto& login = BackendManager::GetInstanse();
        while ((!login.avatarMy || !login.opponentAvatar) && std::chrono::steady_clock::now() < giveUp) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more frame lets the picture that came last reach the score board.
        frames(1);
    }

    // Any path other than /mine.png gets the opponent's 5-pixel picture.
    LoopbackHttpServer server_{
        [](const std::string& request) { return request.starts_with("GET /mine.png") ? png(3) : png(5); }};
};

TEST_F(OnlineAvatarTest, EachSideShowsThePictureOfWhoPlaysItOnline) {
    struct Case {
        bool master;
        int side1Width, side2Width; // 3: mine, 5: the opponent's
    };
    // The master plays side 1, so its own picture (3) belongs there; for the guest, side 1 is the
    // opponent (5).
    for (const Case& c : {Case{true, 3, 5}, Case{false, 5, 3}}) {
        SCOPED_TRACE(c.master ? "master client" : "guest");
        auto& realtime = meetOnline(c.master);
        load();
        frames(1);
        EXPECT_EQ(shownWidth("P1Avatar"), shownWidth("P2Avatar")) << "both wear the placeholder first";
        untilDownloaded();
        EXPECT_EQ(shownWidth("P1Avatar"), c.side1Width);
        EXPECT_EQ(shownWidth("P2Avatar"), c.side2Width);
        // the next match shows the kept pictures at once, without asking again
        const size_t asked = server_.requests().size();
        load();
        frames(1);
        EXPECT_EQ(shownWidth("P1Avatar"), c.side1Width);
        EXPECT_EQ(server_.requests().size(), asked);
        // The guest round must download afresh, and the master's session has to be over before
        // meetOnline starts another.
        BackendManager::GetInstanse().avatarMy.reset();
        BackendManager::GetInstanse().opponentAvatar.reset();
        realtime.disconnect();
        eng::ServiceQueue::drain();
    }
}

// The fixture has set both URLs here too, so the empty request list shows that an offline match
// does not ask for them.
TEST_F(OnlineAvatarTest, OfflineMatchesShowNoPictures) {
    load();
    frames(2);
    EXPECT_EQ(GameObject::find("P1Avatar"), nullptr);
    EXPECT_EQ(GameObject::find("P2Avatar"), nullptr);
    EXPECT_TRUE(server_.requests().empty());
}

} // namespace
