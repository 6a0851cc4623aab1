#include "game/shell/GameApplication.h"

#include "engine/app/Engine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/WindowRunner.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Toast.h"
#include "engine/replay/ReplayWindowRunner.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/MatchStateDump.h"
#include "game/online/OnlineService.h"
#include "game/replay/MatchRecorder.h"
#include "game/replay/ReplayCheck.h"
#include "game/replay/ReplayRun.h"
#include "game/scenes/BuildList.h"
#include "game/shell/AutoplayBot.h"
#include "game/shell/CloudServices.h"
#include "game/shell/FpsCounter.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/ServiceSettings.h"
#include "services/ads/HouseAdSettings.h"
#include "services/http/AsyncHttp.h"
#include "services/rooms/RealtimeService.h"
#include "services/store/HouseStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

constexpr const char* kFirstScene = "Startup";

bool writeDump(const std::string& target) {
    // Stored texts may hold any bytes; the dump stays valid JSON (U+FFFD for what is not UTF-8).
    const std::string text = stateDump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    bool written = false;
    if (target == "-") {
        written = static_cast<bool>(std::cout << text << std::flush);
    } else {
        std::ofstream out(target, std::ios::binary);
        out << text;
        out.close(); // a full disk shows up only when the buffer is flushed
        written = !out.fail();
    }
    if (!written) {
        eng::Log::error("Cannot write the state dump to '" + target + "'");
    }
    return written;
}

// A developer's setting: scales every body's linear drag, to see the recorded matches stop
// replaying once the simulation changes.
bool applyDeveloperPhysics(eng::PhysicsWorld& physics) {
    const char* scale = std::getenv("BRASSFIELD_LINEAR_DRAG_SCALE");
    if (!scale || !*scale) {
        return true;
    }
    char* end = nullptr;
    const float value = std::strtof(scale, &end);
    if (*end != '\0' || !std::isfinite(value) || value <= 0 || value > 100) {
        std::cerr << "brassfield: BRASSFIELD_LINEAR_DRAG_SCALE must be a number above 0, at most 100\n";
        return false;
    }
    physics.settings().linearDragScale = value;
    eng::Log::warning("Every body's linear drag is scaled by " + std::string(scale));
    return true;
}

// Damage found and repaired, or writes lost: the player reads it in the window, the log has the detail.
void tellThePlayer(const std::string& text) {
    eng::Toast::show(text, 3);
}

// Headless runs draw only the last frame, into memory, when a screenshot is asked for.
bool saveHeadlessScreenshot(const eng::CommandLine& options) {
    eng::Screenshot::setDataFolder(options.dataDir.string());
    std::string path = eng::Screenshot::resolve(options.screenshot->string());
    std::string error;
    auto renderer = eng::SdlRenderer::createOffscreen(eng::Screen::width(), eng::Screen::height(), error);
    if (path.empty() || !renderer) {
        std::cerr << "brassfield: cannot take the screenshot " << *options.screenshot << ": " << error
                  << "\n";
        return false;
    }
    renderer->draw();
    if (!renderer->saveScreenshot(path)) {
        std::cerr << "brassfield: cannot write the screenshot " << path << "\n";
        return false;
    }
    return true;
}

// Sound for a run in a window, while it lives.
class WindowSound {
  public:
    explicit WindowSound(eng::Engine& engine) : engine_(engine) {
        eng::AudioDevice::open();
        engine_.setFrameStartHook(eng::AudioDevice::update);
    }
    WindowSound(const WindowSound&) = delete;
    WindowSound& operator=(const WindowSound&) = delete;
    ~WindowSound() {
        engine_.setFrameStartHook({});
        eng::AudioDevice::close();
    }

  private:
    eng::Engine& engine_;
};

eng::Window::Options windowOptions(const eng::CommandLine& options) {
    return {.width = options.width, .height = options.height, .fullscreen = options.fullscreen};
}

int windowExitCode(const std::optional<std::string>& failure) {
    if (failure) {
        std::cerr << "brassfield: " << *failure << "\n";
        // Frames ran, so the window was there: what failed is the screenshot.
        return eng::Time::frameCount() > 0 ? 1 : 3;
    }
    return 0;
}

int runWindowed(eng::Engine& engine, const eng::CommandLine& options,
                std::function<std::vector<eng::InputEvent>(double)> input) {
    eng::Screenshot::setDataFolder(options.dataDir.string());
    const WindowSound sound(engine);
    eng::WindowRunner::Options window;
    window.window = windowOptions(options);
    window.seconds = options.seconds;
    window.screenshot = options.screenshot ? options.screenshot->string() : "";
    window.extraInput = std::move(input);
    return windowExitCode(eng::WindowRunner::run(engine, window));
}

// `options` of the replay's own run; screenshots go to the player's data folder all the same.
int runWindowedReplay(eng::Engine& engine, eng::ReplayPlayer& player, const eng::CommandLine& options,
                      const std::filesystem::path& screenshotFolder) {
    eng::Screenshot::setDataFolder(screenshotFolder.string());
    const WindowSound sound(engine);
    eng::ReplayWindowRunner::Options window;
    window.window = windowOptions(options);
    window.window.title = "Brassfield replay";
    window.seconds = options.seconds;
    window.screenshot = options.screenshot ? options.screenshot->string() : "";
    const int code = windowExitCode(eng::ReplayWindowRunner::run(engine, player, window));
    if (player.finished()) {
        reproducesRecordedEnd(player.recording());
    }
    return code;
}

constexpr std::size_t kLogFileBytes = 1 << 20;
constexpr int kOldLogFiles = 3;

// The player's own profile, with the preferences given on the command line stored.
bool openPlayerProfile(const eng::CommandLine& options) {
    if (!eng::PlayerPrefs::open(options.dataDir / "prefs.sqlite")) {
        std::cerr << "brassfield: cannot open the saved profile in " << options.dataDir << "\n";
        return false;
    }
    eng::PlayerPrefs::backup(); // the profile checked out: it is the good copy from now on
    for (const auto& [key, value] : options.intPrefs) {
        eng::PlayerPrefs::setInt(key, value);
    }
    for (const auto& [key, value] : options.textPrefs) {
        eng::PlayerPrefs::setString(key, value);
    }
    return true;
}

class WindowLog {
  public:
    explicit WindowLog(const eng::CommandLine& options) : on_(!options.headless) {
        if (on_) {
            eng::Log::openFile(options.dataDir / "brassfield.log", kLogFileBytes, kOldLogFiles);
            eng::Log::setEchoLevel(options.verbose ? eng::LogLevel::Debug : eng::LogLevel::Warning);
        }
    }
    WindowLog(const WindowLog&) = delete;
    WindowLog& operator=(const WindowLog&) = delete;
    ~WindowLog() {
        if (on_) {
            eng::Log::closeFile();
            eng::Log::setEchoLevel(eng::LogLevel::Debug);
        }
    }

  private:
    bool on_;
};

} // namespace

int runGame(const eng::CommandLine& given) {
    std::error_code ec;
    std::filesystem::create_directories(given.dataDir, ec);
    // Headless runs keep the whole log on standard error for the tools that read it; a window's
    // terminal shows only problems, and the whole log goes to a file in the data folder.
    const WindowLog windowLog(given);
    // A replay runs on a throw-away copy of the recorded profile, and everything else it would keep
    // goes to that copy's folder too: the player's own data folder is not written.
    std::unique_ptr<ReplayRun> replay;
    eng::CommandLine options = given;
    if (given.replay) {
        int failure = 0;
        replay = ReplayRun::open(*given.replay, failure);
        if (!replay) {
            return failure;
        }
        options.dataDir = replay->folder();
        options.width = replay->player().recording().screen.width;
        options.height = replay->player().recording().screen.height;
    } else if (!openPlayerProfile(options)) {
        return 1;
    }

    std::string servicesError;
    if (!CloudServices::configure(options, servicesError)) {
        std::cerr << "brassfield: " << servicesError << "\n";
        return 2;
    }

    const char* ads = std::getenv("BRASSFIELD_ADS");
    if (!HouseAdSettings::configure(ads ? ads : "")) {
        std::cerr << "brassfield: BRASSFIELD_ADS must be serve, never, fail:TEXT or slow:SECONDS\n";
        return 2;
    }

    const char* store = std::getenv("BRASSFIELD_STORE");
    if (!HouseStore::setMode(store ? store : "")) {
        std::cerr << "brassfield: BRASSFIELD_STORE must be words among ask, confirm, cancel, decline, "
                     "unavailable, stop-after-payment, stop-before-finish (comma-separated)\n";
        return 2;
    }
    std::map<std::string, HouseStore::Listing> catalogue;
    for (const auto& [id, listing] : ServiceSettings::storeProducts()) {
        catalogue[id] = {listing.title, listing.price};
    }
    HouseStore::configure(options.dataDir / "store-purchases.json", std::move(catalogue));

    std::optional<eng::ScriptedInput> script;
    if (options.script) {
        std::string error;
        script = eng::ScriptedInput::load(*options.script, error);
        if (!script) {
            std::cerr << "brassfield: " << error << "\n";
            return 2;
        }
    }

    eng::Screen::setSize(options.width, options.height);
    // A replay never reaches a room server: its room client hears the recording.
    std::string roomsError;
    auto online = replay ? replay->onlineService()
                         : OnlineService::create(options.rooms, options.localRooms, roomsError);
    if (!online) {
        std::cerr << "brassfield: " << roomsError << "\n";
        return 2;
    }

    eng::Engine engine(eng::Engine::Options{options.seed});
    engine.setPhysics(std::make_unique<eng::Box2DWorld>());
    if (!applyDeveloperPhysics(*engine.physics())) {
        return 2;
    }
    eng::PlayerPrefs::setNoticeListener(tellThePlayer);
    scenes::registerScenes();
    LanguageManager::readStoredLanguage();
    std::optional<MatchRecorder> recorder;
    std::string first = options.scene.empty() ? kFirstScene : options.scene;
    if (replay) {
        replay->begin(engine, online->client());
        first = replay->player().recording().scene;
    } else {
        recorder.emplace(engine, options.dataDir, options.seed, &online->client());
    }
    if (!eng::SceneManager::loadNow(first)) {
        std::cerr << "brassfield: no scene named '" << first << "'\n";
        return 2;
    }
    if (options.fps) {
        FpsCounter::create();
    }

    // Scripted and bot input reach the match the same way in a window and headless.
    AutoplayBot bot;
    auto input = [&](double now) {
        // Headless frames run faster than real time; while a back-end call is out they keep to real
        // time so its answer arrives when it would for a player.
        if (options.headless && AsyncHttp::pending() > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(eng::HeadlessRunner::kFrameSeconds));
        }
        std::vector<eng::InputEvent> events;
        if (script) {
            events = script->eventsUntil(now);
        }
        if (options.autoplay) {
            auto played = bot.eventsUntil(now);
            events.insert(events.end(), played.begin(), played.end());
        }
        return events;
    };
    int code = 0;
    if (replay && options.headless) {
        code = replay->playHeadless(engine);
    } else if (replay) {
        code = runWindowedReplay(engine, replay->player(), options, given.dataDir);
    } else if (options.headless) {
        eng::HeadlessRunner::Limits limits;
        limits.seconds = options.seconds;
        if (options.untilFinished) {
            limits.stopWhen = [] { return GlobalGameManager::gameIsFinished; };
        }
        limits.pacedToRealTime = [] {
            auto* service = RealtimeService::instance();
            return service && service->hasSession();
        };
        eng::HeadlessRunner::run(engine, input, limits);
        if (options.screenshot && !saveHeadlessScreenshot(given)) {
            code = 1;
        }
    } else {
        code = runWindowed(engine, options, input);
    }
    if (recorder) {
        recorder->finishRun();
    }
    if (options.dumpState && !writeDump(*options.dumpState)) {
        code = std::max(code, 1);
    }
    eng::PlayerPrefs::setNoticeListener(nullptr);
    eng::PlayerPrefs::backup();
    if (int lost = eng::PlayerPrefs::failedWrites(); lost > 0) {
        std::cerr << "brassfield: " << lost << " write(s) to the saved profile failed; see the log\n";
        code = std::max(code, 1);
    }
    CloudServices::shutdown();
    eng::PlayerPrefs::close();
    return code;
}
