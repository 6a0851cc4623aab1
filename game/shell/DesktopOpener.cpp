/*
 * Checks a target and passes it either to an installed handler or to a newly spawned xdg-open
 * process. The result says whether the handler took the target or the process started, not whether
 * anything was shown.
 */
#include "game/shell/DesktopOpener.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace {

bool spawnXdgOpen(const std::string& target) {
    // posix_spawnp takes pointers to mutable characters, so the arguments are local copies that
    // outlive the call. It returns an error number directly, with zero meaning success.
    std::string program = "xdg-open";
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        eng::Log::warning("Cannot start xdg-open to open " + target);
        return false;
    }
    // the handler may outlive its own start by a long way; reap it without holding the game up
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

DesktopOpener::Handler& handler() {
    static DesktopOpener::Handler current;
    return current;
}

} // namespace

bool DesktopOpener::acceptable(const std::string& target) {
    const bool web = target.rfind("https://", 0) == 0 || target.rfind("http://", 0) == 0;
    const bool file = !target.empty() && target.front() == '/';
    // A file path may contain spaces because it travels as a single argument, so "/tmp/my
    // shot.png" passes while a web address with a space is refused.
    const bool clean = target.find_first_of("\n\r\t ") == std::string::npos || file;
    return (web || file) && clean;
}

bool DesktopOpener::open(const std::string& target) {
    if (!acceptable(target)) {
        eng::Log::warning("Not opening \"" + target + "\": only web addresses and picture files are opened");
        return false;
    }
    return handler() ? handler()(target) : spawnXdgOpen(target);
}

void DesktopOpener::setHandler(Handler next) {
    handler() = std::move(next);
}
