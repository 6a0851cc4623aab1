#pragma once

#include <functional>
#include <string>

// The browser sign-in's way back: a one-shot HTTP listener on 127.0.0.1 that takes the code the
// sign-in page redirects to, after checking the state it was started with.
class LoopbackReceiver {
  public:
    // Called on the main loop with the code, or with an empty code and the reason.
    using Done = std::function<void(const std::string& code, const std::string& problem)>;
    static inline const std::string cancelled = "cancelled";

    // Listens, then opens the system browser on signInPage with the redirect and state added.
    static bool start(const std::string& signInPage, Done done, std::string& error);
    // Stops a sign-in still waiting (a new sign-in, the end of the program).
    static void stop();

    struct Listener; // the one waiting sign-in, private to the implementation
};
