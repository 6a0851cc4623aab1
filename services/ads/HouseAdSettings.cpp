/*
 * Turns a short text setting into the shared static state that the house adverts read when they
 * load, play and are tapped. configure() checks the text before it writes, so a refused text
 * changes nothing.
 */
#include "services/ads/HouseAdSettings.h"

#include <charconv>
#include <cmath>

bool HouseAdSettings::configure(const std::string& text) {
    if (text.empty() || text == "serve") {
        mode_ = Mode::Serve;
        loadSeconds_ = kDefaultLoadSeconds;
        return true;
    }
    // The load time is left alone here, because a load in this mode is not queued at all.
    if (text == "never") {
        mode_ = Mode::Never;
        return true;
    }
    // The size check refuses a bare "fail:", so a failure has a message.
    if (text.starts_with("fail:") && text.size() > 5) {
        mode_ = Mode::Fail;
        failure_ = text.substr(5);
        loadSeconds_ = kDefaultLoadSeconds;
        return true;
    }
    if (text.starts_with("slow:")) {
        double seconds = 0;
        const char* first = text.data() + 5;
        const char* last = text.data() + text.size();
        auto [end, error] = std::from_chars(first, last, seconds);
        // "slow:2.5" passes, while "slow:2s" stops before the end and is refused.
        if (error != std::errc{} || end != last || !std::isfinite(seconds) || seconds < 0 || seconds > 3600) {
            return false;
        }
        mode_ = Mode::Serve;
        loadSeconds_ = seconds;
        return true;
    }
    return false;
}

void HouseAdSettings::reset() {
    mode_ = Mode::Serve;
    failure_.clear();
    loadSeconds_ = kDefaultLoadSeconds;
    clipSeconds_ = kDefaultClipSeconds;
}

void HouseAdSettings::setLink(std::string link, std::function<void(const std::string&)> open) {
    link_ = std::move(link);
    open_ = std::move(open);
}

void HouseAdSettings::openLink() {
    if (open_ && !link_.empty()) {
        open_(link_);
    }
}
