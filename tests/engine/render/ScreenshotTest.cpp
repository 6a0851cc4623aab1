/*
 * Checks the path of a screenshot from request to file. Screenshot::capture only notes a request
 * and returns the path, and the next SdlRenderer::draw writes the PNG there. The data folder, the
 * pending request, the screen size and the log are shared by the whole process, so the fixture
 * sets them before each test and puts the first three back afterwards.
 */
#include "engine/render/Screenshot.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace eng;
namespace fs = std::filesystem;

namespace {

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("brassfield-shots-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        Screenshot::setDataFolder(folder.string());
        // Takes and drops any request left over, which the first draw would otherwise serve.
        Screenshot::takePending();
        Screen::setSize(64, 48);
        Log::clear();
    }
    void TearDown() override {
        Screenshot::setDataFolder({});
        Screenshot::takePending();
        Screen::setSize(1280, 720);
        fs::remove_all(folder);
    }

    fs::path folder;
    Engine engine;
};

TEST_F(ScreenshotTest, NextDrawnFrameIsWrittenAsPng) {
    std::string error;
    auto renderer = SdlRenderer::createOffscreen(64, 48, error);
    ASSERT_TRUE(renderer) << error;
    // Nothing else is in the scene, so the clear colour fills the frame and any pixel can be
    // checked against it.
    GameObject::create("Main Camera", "MainCamera")->addComponent<Camera>()->clearColour = {1, 0.5f, 0, 1};

    std::string path = Screenshot::capture("gameshot.png");
    EXPECT_EQ(path, (folder / "gameshot.png").string());
    EXPECT_FALSE(fs::exists(path)); // taken when the frame is drawn
    renderer->draw();
    ASSERT_TRUE(fs::exists(path));
    EXPECT_TRUE(Log::contains("Screenshot saved to " + path));

    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    auto image = ImageCodec::load(path, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 48);
    // Row 47 is the last of 48. The green of 0.5 becomes 127.5, which may round either way, hence
    // the tolerance of 1.
    const std::uint8_t* corner = image->pixel(0, 47);
    EXPECT_EQ(corner[0], 255);
    EXPECT_NEAR(corner[1], 128, 1);
    EXPECT_EQ(corner[2], 0);

    // With the file gone, a second draw would bring it back if the request were still pending.
    fs::remove(path);
    renderer->draw(); // a request is served once
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ScreenshotTest, NamesArePlacedOrRefused) {
    // A bare name goes into the data folder; a name with a folder in it, absolute or relative,
    // stays as it is.
    EXPECT_EQ(Screenshot::resolve("shot.png"), (folder / "shot.png").string());
    EXPECT_EQ(Screenshot::resolve("/tmp/elsewhere/shot.png"), "/tmp/elsewhere/shot.png");
    EXPECT_EQ(Screenshot::resolve("shots/a.png"), "shots/a.png");

    EXPECT_EQ(Screenshot::capture(""), "");
    EXPECT_TRUE(Log::contains("Screenshot needs a file name"));
    Screenshot::setDataFolder({});
    EXPECT_EQ(Screenshot::capture("shot.png"), "");
    EXPECT_TRUE(Log::contains("no data folder is set"));
    // Neither refused capture may leave a request behind for the next frame.
    EXPECT_TRUE(Screenshot::takePending().empty());
}

TEST_F(ScreenshotTest, UnwritablePathIsReported) {
    std::string error;
    auto renderer = SdlRenderer::createOffscreen(8, 8, error);
    ASSERT_TRUE(renderer) << error;
    // The temporary stream closes at the end of the statement, so the file exists before the save
    // is tried. A path through a plain file fails whatever rights the user has.
    std::ofstream(folder / "file") << "x"; // a file where a folder should be
    renderer->draw();
    EXPECT_FALSE(renderer->saveScreenshot((folder / "file" / "shot.png").string()));
    EXPECT_TRUE(Log::contains("Cannot write the screenshot"));
}

} // namespace
