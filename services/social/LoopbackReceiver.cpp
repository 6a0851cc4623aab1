/*
 * Carries out a browser sign-in: it serves HTTP on a free loopback port from its own thread, opens
 * the browser with that address and a random state, and passes the first matching answer to the
 * caller. The request handler does not call back itself; it posts a task to ServiceQueue, which
 * stops the listener and then calls done. active_ holds the one listener, and a new start() ends
 * the previous one.
 */
#include "services/social/LoopbackReceiver.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"

#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

extern char** environ;

// The server, its thread and the data its handler reads live and die together. answered is atomic
// because the HTTP library may run handlers on several threads at once.
struct LoopbackReceiver::Listener {
    httplib::Server http;
    std::thread thread;
    std::string state;
    std::atomic<bool> answered = false;
};

namespace {

std::unique_ptr<LoopbackReceiver::Listener> active_;

// Each of the 32 digits takes the low 4 bits of a random number, 128 bits in total. Hex digits
// also need no encoding in the address.
std::string randomState() {
    std::random_device source;
    static const char digits[] = "0123456789abcdef";
    std::string state;
    for (int i = 0; i < 32; ++i) {
        state.push_back(digits[source() & 0xF]);
    }
    return state;
}

// The system browser, started without a shell: the address is one argument, never a command line.
bool openBrowser(const std::string& url) {
    const char* program = "xdg-open";
    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    // Returns 0 once the process has been started, which does not yet mean a page is showing.
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    // xdg-open hands the page over and exits; reap it off the main loop.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

// A printf format with one %s for the heading; another percent sign in it would have to be
// doubled.
const char* kPage =
    "<!doctype html><html><head><meta charset=utf-8><title>Brassfield</title></head>"
    "<body style=\"font-family:sans-serif;background:#1d3b2a;color:#f4f4f4;text-align:center\">"
    "<h1>%s</h1><p>You can close this page and go back to the game.</p></body></html>";

} // namespace

bool LoopbackReceiver::start(const std::string& signInPage, Done done, std::string& error) {
    stop();
    auto listener = std::make_unique<Listener>();
    listener->state = randomState();
    // Bound before the thread starts, since the redirect address needs the port number.
    int port = listener->http.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        error = "cannot listen on this machine for the sign-in's answer";
        return false;
    }
    // The handler and the thread keep this plain pointer. Moving the unique_ptr into active_ does
    // not move the object, and stop() joins the thread before freeing it.
    Listener* self = listener.get();
    listener->http.Get("/callback", [self, done](const httplib::Request& req, httplib::Response& res) {
        // The state is compared first, so a request with the wrong one does not use up the single
        // answer. exchange() returns the old value, so a second request with the right state gets
        // 400 too.
        if (req.get_param_value("state") != self->state || self->answered.exchange(true)) {
            res.status = 400;
            res.set_content("This sign-in answer is not the one the game is waiting for.", "text/plain");
            return;
        }
        std::string code = req.get_param_value("code");
        bool cancelledByPlayer = code.empty() && req.get_param_value("error") == cancelled;
        char page[512];
        std::snprintf(page, sizeof page, kPage, code.empty() ? "Sign-in cancelled" : "Signed in");
        res.set_content(page, "text/html");
        // Posted because stop() waits for the server's thread, which cannot finish while this
        // handler is still running. Stopping before done() also lets done start another sign-in
        // without having it stopped again.
        eng::ServiceQueue::post([done, code, cancelledByPlayer] {
            stop();
            done(code, code.empty() ? (cancelledByPlayer ? cancelled : "the sign-in gave no code") : "");
        });
    });
    listener->thread = std::thread([self] { self->http.listen_after_bind(); });
    while (!self->http.is_running()) { // a stop() before the loop runs would be lost
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    active_ = std::move(listener);

    std::string redirect = "http://127.0.0.1:" + std::to_string(port) + "/callback";
    std::string url = signInPage + "?redirect_uri=" + httplib::detail::encode_query_param(redirect) +
                      "&state=" + active_->state;
    eng::Log::info("Opening the sign-in page in the web browser: " + signInPage);
    if (!openBrowser(url)) {
        stop();
        error = "no web browser could be opened for the sign-in";
        return false;
    }
    return true;
}

void LoopbackReceiver::stop() {
    if (!active_) {
        return;
    }
    // The order matters: stop() makes the listening loop return, join() waits for that, and only
    // then is the object freed. Destroying a thread that is still joinable would end the program.
    active_->http.stop();
    if (active_->thread.joinable()) {
        active_->thread.join();
    }
    active_.reset();
}
