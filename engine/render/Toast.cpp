/*
 * Keeps the one toast on screen in a function-local static. show() overwrites it with a new expiry
 * time, and no timer runs: current() drops an expired toast when it is asked.
 */
#include "engine/render/Toast.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace eng {
namespace {

std::optional<Toast::Message>& showing() {
    static std::optional<Toast::Message> message;
    return message;
}

} // namespace

void Toast::show(std::string text, int seconds, ToastPosition position) {
    if (seconds < 1 || seconds > 3) {
        Log::error(cat("Toast length must be 1, 2 or 3 seconds, not ", seconds, "; showing \"", text,
                       "\" for ", std::clamp(seconds, 1, 3), " s"));
        seconds = std::clamp(seconds, 1, 3);
    }
    // Shown at 10.0 for 2 seconds, it expires at 12.0; current() at exactly 12.0 already returns
    // nullopt.
    showing() = Message{std::move(text), position, Time::unscaledTime() + seconds};
}

std::optional<Toast::Message> Toast::current() {
    auto& message = showing();
    if (message && Time::unscaledTime() >= message->expiresAt) {
        message.reset();
    }
    return message;
}

void Toast::clear() {
    showing().reset();
}

} // namespace eng
