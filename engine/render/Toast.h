#pragma once

#include <optional>
#include <string>

namespace eng {

enum class ToastPosition { Top, Bottom };

// A short message over everything at the top or the bottom of the screen. A new toast replaces
// the one showing. Its time is real (unscaled) time, so a paused game still clears it.
class Toast {
  public:
    struct Message {
        std::string text;
        ToastPosition position = ToastPosition::Bottom;
        double expiresAt = 0; // Time::unscaledTime()
    };

    // seconds is 1, 2 or 3; other values are logged as an error and brought into that range.
    static void show(std::string text, int seconds, ToastPosition position = ToastPosition::Bottom);
    // The toast on screen now; nullopt once its time is over.
    static std::optional<Message> current();
    static void clear();
};

} // namespace eng
