/*
 * Runs the game as a child process, waits for it to end and returns its exit code and error
 * output, which passes through a file. The build must define BRASSFIELD_GAME_BIN as the program's
 * path.
 */
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// One run of the game program with its standard error kept; `environment` adds NAME=VALUE entries.
struct GameRun {
    // Stays -1 when the program cannot be started or is ended by a signal.
    int code = -1;
    std::string errors;

    static GameRun of(const std::vector<std::string>& args, const std::filesystem::path& errorsFile,
                      const std::vector<std::string>& environment = {}) {
        std::vector<std::string> all{BRASSFIELD_GAME_BIN};
        all.insert(all.end(), args.begin(), args.end());
        // Points into the strings of `all`, which must not change before the spawn; envp depends
        // on `env` likewise.
        std::vector<char*> argv;
        for (auto& a : all) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        // The additions precede the inherited entries, so a lookup that takes the first match
        // finds them.
        std::vector<std::string> env(environment);
        for (char** e = environ; *e; ++e) {
            env.emplace_back(*e);
        }
        std::vector<char*> envp;
        for (auto& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        GameRun run;
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            // Waits without a time limit.
            waitpid(pid, &status, 0);
            run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&files);
        std::ifstream in(errorsFile);
        std::stringstream text;
        text << in.rdbuf();
        run.errors = text.str();
        return run;
    }
};

inline std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
