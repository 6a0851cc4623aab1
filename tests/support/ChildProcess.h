/*
 * Runs another program through posix_spawn, with its standard output and error sent to files that
 * readFile can load while it runs or afterwards. The stored pid ties the methods together: zero
 * means the spawn failed, and a positive value is the child to signal, poll or kill. Once wait has
 * reaped the child, its exit code is kept and the destructor leaves the pid alone.
 */
#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

// A child process with its standard output and error in files; killed if still running when it
// goes out of scope.
class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& out,
                 const std::filesystem::path& err) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // These pointers borrow the strings in args, which outlive the spawn call; the list must
        // end with a null pointer.
        std::vector<char*> argv;
        for (const auto& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) {
            pid_ = 0;
        }
        posix_spawn_file_actions_destroy(&files);
    }
    ~ChildProcess() {
        // A reaped pid may already belong to another process, so only an unreaped child is killed.
        // The waitpid afterwards keeps it from staying a zombie.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int number) { kill(pid_, number); }
    // The exit code, or -1 when it does not end in time or dies of a signal.
    int wait(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            // WNOHANG returns 0 while the child still runs, so the loop can keep checking the
            // deadline.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // A child that calls exit(3) gives 3; one ended by SIGKILL gives -1.
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return code_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return exited_ ? code_ : -1;
    }

  private:
    pid_t pid_ = 0;
    bool exited_ = false;
    int code_ = -1;
};

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
