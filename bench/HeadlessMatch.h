#pragma once

// What the benchmarks and the soak share: a match started as the game starts a headless run, and the
// game started as a child process.
#include "engine/app/Engine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/match/GlobalGameManager.h"
#include "game/scenes/BuildList.h"
#include "game/shell/AutoplayBot.h"
#include "game/shell/LanguageManager.h"

#include <fcntl.h>
#include <spawn.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// An empty profile in a folder of its own under the temporary folder, open for the run.
inline void freshProfile(const std::string& folderName) {
    const auto folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    eng::PlayerPrefs::open(folder / "prefs.sqlite");
    eng::PlayerPrefs::deleteAll();
}

// Builds the match scene with this physics, as the game does (the stored language sets the voice's timing).
inline void startMatch(eng::Engine& engine, std::unique_ptr<eng::PhysicsWorld> physics) {
    engine.setPhysics(std::move(physics));
    scenes::registerScenes();
    LanguageManager::readStoredLanguage();
    eng::SceneManager::loadNow("Game-c#");
}

// Frames with the bot playing side 1 until the match has finished, or `frames` of them; returns how many ran.
inline long long playWithBot(eng::Engine& engine, AutoplayBot& bot, std::optional<long long> frames = {}) {
    eng::HeadlessRunner::Limits limits;
    if (frames) {
        limits.seconds = static_cast<double>(*frames) * eng::HeadlessRunner::kFrameSeconds;
    } else {
        limits.stopWhen = [] { return GlobalGameManager::gameIsFinished; };
    }
    return eng::HeadlessRunner::run(
        engine, [&bot](double now) { return bot.eventsUntil(now); }, limits);
}

// Starts the game with these arguments, its standard output and error going to the files (or /dev/null).
inline bool spawnGame(pid_t& pid, std::vector<std::string> args, const std::string& out = "/dev/null",
                      const std::string& err = "/dev/null") {
    args.insert(args.begin(), BRASSFIELD_GAME_PATH);
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    return started;
}

} // namespace bench
