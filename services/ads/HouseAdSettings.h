#pragma once

#include <functional>
#include <string>

// How the house adverts answer: normally a load succeeds after a moment; for tests and automation
// every load can fail with a message, never answer, or take longer.
class HouseAdSettings {
  public:
    enum class Mode { Serve, Fail, Never };

    // "serve", "fail:TEXT", "never" or "slow:SECONDS" (serve after that long); false for other text,
    // which leaves the settings as they were.
    static bool configure(const std::string& text);
    static void reset();

    static Mode mode() { return mode_; }
    static const std::string& failureMessage() { return failure_; }
    static double loadSeconds() { return loadSeconds_; }
    // The length of the rewarded clip; its close button shows once it has played.
    static double clipSeconds() { return clipSeconds_; }
    static void setClipSeconds(double seconds) { clipSeconds_ = seconds; }

    // Where tapping an advert takes the player (the game's own page); empty: nowhere.
    static const std::string& link() { return link_; }
    static void setLink(std::string link, std::function<void(const std::string&)> open);
    static void openLink();

    static constexpr double kDefaultLoadSeconds = 1.2;
    static constexpr double kDefaultClipSeconds = 6;

  private:
    static inline Mode mode_ = Mode::Serve;
    static inline std::string failure_;
    static inline double loadSeconds_ = kDefaultLoadSeconds;
    static inline double clipSeconds_ = kDefaultClipSeconds;
    static inline std::string link_;
    static inline std::function<void(const std::string&)> open_;
};
