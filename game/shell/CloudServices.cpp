/*
 * Chooses which back-end and sign-in mode the game talks to, and closes those connections at the
 * end of a run. configure either takes the default address and registers a callback that starts
 * the embedded server, or normalises the address from the options and clears that callback.
 * shutdown pumps outstanding requests and queued answers until both run out or time is up, then
 * stops the services in turn.
 */
#include "game/shell/CloudServices.h"

#include "engine/core/DeviceIdentifier.h"
#include "engine/core/ServiceQueue.h"
#include "game/shell/EmbeddedBackend.h"
#include "services/cloud/BackendClient.h"
#include "services/http/AsyncHttp.h"
#include "services/social/LoopbackReceiver.h"
#include "services/social/SocialSdk.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace CloudServices {

bool configure(const eng::CommandLine& options, std::string& error) {
    eng::DeviceIdentifier::setDataFolder(options.dataDir);
    if (options.backend.empty()) {
        BackendClient::setAddress(defaultAddress);
        BackendClient::setFallback(
            [folder = options.dataDir] { return EmbeddedBackend::start(folder, defaultPort); });
    } else {
        std::string address = options.backend;
        if (address.find("://") == std::string::npos) {
            address = "http://" + address;
        }
        if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) {
            error = "--backend needs an http:// or https:// address, not '" + options.backend + "'";
            return false;
        }
        while (address.ends_with('/')) {
            address.pop_back();
        }
        BackendClient::setAddress(address);
        BackendClient::setFallback({});
    }
    // getenv returns null when the variable is unset, so a literal stands in for it.
    const char* social = std::getenv("BRASSFIELD_SOCIAL_LOGIN");
    if (!SocialSdk::configure(social ? social : "")) {
        error =
            "BRASSFIELD_SOCIAL_LOGIN must be browser, account:USER:PASSWORD, cancel, fail:TEXT or timeout";
        return false;
    }
    return true;
}

void shutdown() {
    // Answers still on their way (the end-of-match upload, and the statistic it sends after it)
    // are let in for a few seconds, so leaving right after a match loses nothing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Both counts are read again on each pass because an answer run by drain may send another
    // request. The steady clock keeps the limit at five seconds even if the system time changes.
    while ((AsyncHttp::pending() > 0 || eng::ServiceQueue::pending() > 0) &&
           std::chrono::steady_clock::now() < deadline) {
        eng::ServiceQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The embedded server goes last, since requests still held by the HTTP layer may be addressed
    // to it.
    LoopbackReceiver::stop();
    AsyncHttp::shutdown();
    EmbeddedBackend::stop();
}

} // namespace CloudServices
