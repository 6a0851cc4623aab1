#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {

constexpr size_t kKeptLines = 100000;

struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool echo = true;
    std::vector<std::string> lines;
    std::mutex mutex; // service threads log too
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

} // namespace

void Log::debug(std::string_view text) {
    write(LogLevel::Debug, text);
}
void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (level < s.minimum) {
        return;
    }
    if (s.echo) {
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
    }
    if (s.lines.size() >= kKeptLines) {
        s.lines.erase(s.lines.begin(), s.lines.begin() + kKeptLines / 2);
    }
    s.lines.emplace_back(text);
}

void Log::setMinimumLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().minimum = level;
}
void Log::setEcho(bool toStandardError) {
    std::lock_guard lock(state().mutex);
    state().echo = toStandardError;
}
const std::vector<std::string>& Log::lines() {
    return state().lines;
}

bool Log::contains(std::string_view fragment) {
    return count(fragment) > 0;
}

size_t Log::count(std::string_view fragment) {
    std::lock_guard lock(state().mutex);
    size_t n = 0;
    for (const auto& line : state().lines) {
        if (line.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

void Log::clear() {
    std::lock_guard lock(state().mutex);
    state().lines.clear();
}

} // namespace eng
