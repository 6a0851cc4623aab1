/*
 * Runs the engine through WindowRunner and checks its three ways out: refusing to start without a
 * display, reaching the time limit and a quit asked for by the game. An Environment chooses the
 * video driver before each run and restores the variables when the test ends. It is declared
 * before the engine, so it is destroyed after it. Screen size and screenshot folder are static, so
 * the tests that change them set them again at the end.
 */
#include "engine/app/WindowRunner.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class Environment {
  public:
    void set(const char* name, const char* value) {
        // Only the first set() of a name saves its value, so setting it twice still restores what
        // was there before the test.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            // An empty optional records that the variable did not exist. The destructor then
            // unsets it, which is not the same as setting it to an empty string.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class QuitAfter : public Behaviour {
  public:
    int frames = 0;
    int quitAt = 3;
    void update() override {
        // Equality makes the request once, in the third update, while the counter would go on if
        // more frames ran.
        if (++frames == quitAt) {
            Engine::current()->requestQuit();
        }
    }
};

TEST(WindowRunner, WithoutADisplayItTellsToRunHeadless) {
    Environment environment;
    environment.set("SDL_VIDEODRIVER", nullptr);
    environment.set("DISPLAY", nullptr);
    environment.set("WAYLAND_DISPLAY", nullptr);
    Engine engine;
    auto error = WindowRunner::run(engine, {});
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("No display"), std::string::npos) << *error;
    EXPECT_NE(error->find("--headless"), std::string::npos) << *error;
    // The refusal has to come before the first frame, so the engine is still untouched when the
    // caller falls back to headless.
    EXPECT_EQ(Time::frameCount(), 0);
}

TEST(WindowRunner, RunsUntilTheTimeIsUpAndSavesTheLastFrame) {
    Environment environment;
    environment.set("SDL_VIDEODRIVER", "dummy");
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("brassfield-window-" + std::to_string(::getpid()));
    Screenshot::setDataFolder(folder.string());
    Engine engine;
    Time::setTargetFrameRate(60);
    auto* camera = GameObject::create("Main Camera", "MainCamera");
    camera->transform().setPosition({0, 0, -10});
    camera->addComponent<Camera>()->clearColour = {0, 0, 1, 1};
    auto* quad = GameObject::create("Quad")->addComponent<MeshRenderer>();
    quad->transform().setLocalScale({4, 4, 1});
    quad->material.colour = {1, 0, 0, 1};

    WindowRunner::Options options;
    options.window.width = 320;
    options.window.height = 200;
    options.seconds = 0.25;
    options.screenshot = "window.png";
    auto error = WindowRunner::run(engine, options);
    ASSERT_FALSE(error) << *error;
    EXPECT_GT(Time::frameCount(), 2);
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 200);

    std::string loadError;
    auto shot = ImageCodec::load((folder / "window.png").string(), loadError);
    ASSERT_TRUE(shot) << loadError;
    EXPECT_EQ(shot->width, 320);
    EXPECT_EQ(shot->height, 200);
    // In a 320 by 200 image (160, 100) is the centre. Red there and blue near the corner show that
    // the saved frame holds both the quad and the cleared background.
    EXPECT_EQ(shot->pixel(160, 100)[0], 255); // the quad in the middle
    EXPECT_EQ(shot->pixel(2, 2)[2], 255);     // the clear colour at the edge
    Screenshot::setDataFolder({});
    fs::remove_all(folder);
    Screen::setSize(1280, 720);
}

TEST(WindowRunner, StopsWhenTheGameQuits) {
    Environment environment;
    environment.set("SDL_VIDEODRIVER", "dummy");
    Engine engine;
    Time::setTargetFrameRate(0); // unpaced
    auto* quitter = GameObject::create("Quitter")->addComponent<QuitAfter>();
    WindowRunner::Options options;
    options.seconds = 60; // only a safety net
    auto error = WindowRunner::run(engine, options);
    ASSERT_FALSE(error) << *error;
    // Exactly 3 means that the frame which asked to quit was the last one; another update would
    // have made it 4.
    EXPECT_EQ(quitter->frames, 3);
    Screen::setSize(1280, 720);
}

} // namespace
