/*
 * Sends each line that passes the minimum level to standard error, an optional file and a vector
 * in memory. The four level methods go through write(), which holds one mutex over the shared
 * LogState until the line is stored, so lines from several threads do not mix. fileLine() and
 * rotate() take no lock themselves and count on the caller holding it.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>

namespace eng {
namespace {

constexpr size_t kKeptLines = 100000;

struct LogFile {
    std::filesystem::path path;
    std::FILE* handle = nullptr;
    std::size_t bytes = 0;
    std::size_t maxBytes = 0;
    int kept = 0;
};

struct LogState {
    // Levels compare in enum order. With these defaults Debug lines are dropped outright and the
    // others are echoed.
    LogLevel minimum = LogLevel::Info;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Debug;
    std::vector<std::string> lines;
    LogFile file;
    std::mutex mutex; // service threads log too
};

// Built on first use, so code that logs while other statics are still being initialised finds it
// ready.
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

std::filesystem::path numbered(const std::filesystem::path& file, int n) {
    return file.string() + "." + std::to_string(n);
}

// "<file>" becomes "<file>.1", "<file>.1" becomes "<file>.2", ...; the oldest falls off the end.
void rotate(LogFile& file) {
    std::error_code ignored;
    if (file.handle != nullptr) {
        std::fclose(file.handle);
        file.handle = nullptr;
    }
    std::filesystem::remove(numbered(file.path, file.kept), ignored);
    // Works from the highest number down so that each target name is free before the move. With
    // kept at 3, .2 becomes .3 and then .1 becomes .2. Files that do not exist yet only give an
    // ignored error.
    for (int n = file.kept - 1; n >= 1; --n) {
        std::filesystem::rename(numbered(file.path, n), numbered(file.path, n + 1), ignored);
    }
    if (file.kept > 0) {
        std::filesystem::rename(file.path, numbered(file.path, 1), ignored);
    }
    // With kept at 0 nothing was renamed, and mode "w" empties the log in place. If opening fails
    // the handle is null and write() carries on without a file.
    file.handle = std::fopen(file.path.c_str(), "w");
    file.bytes = 0;
}

void fileLine(LogFile& file, const char* level, std::string_view text) {
    using Clock = std::chrono::system_clock;
    const auto now = Clock::now();
    const std::time_t seconds = Clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    const int written = std::fprintf(file.handle, "%s.%03d [%s] %.*s\n", stamp, static_cast<int>(millis),
                                     level, static_cast<int>(text.size()), text.data());
    std::fflush(file.handle); // a crash must not take the last lines with it
    file.bytes += written > 0 ? static_cast<std::size_t>(written) : 0;
    // Checked after the write, so no line is split between files: with a limit of 1000, a 50-byte
    // line added at 990 makes 1040 and then the file rotates.
    if (file.bytes >= file.maxBytes) {
        rotate(file);
    }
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
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file.handle != nullptr) {
        fileLine(s.file, levelName(level), text);
    }
    if (s.lines.size() >= kKeptLines) {
        // Drops the oldest 50000 at once; erasing one line per write would shift the whole vector
        // each time.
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
void Log::setEchoLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().echoLevel = level;
}

bool Log::openFile(const std::filesystem::path& file, std::size_t maxBytes, int keptFiles) {
    std::lock_guard lock(state().mutex);
    LogFile& f = state().file;
    if (f.handle != nullptr) {
        std::fclose(f.handle);
    }
    f = LogFile{file, nullptr, 0, maxBytes, keptFiles};
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    f.bytes = ec ? 0 : static_cast<std::size_t>(size);
    // What the file already holds counts toward the limit, and a full one is rotated before its
    // first new line.
    if (f.bytes >= maxBytes) {
        rotate(f);
    } else {
        f.handle = std::fopen(file.c_str(), "a");
    }
    if (f.handle == nullptr) {
        // Printed directly because Log::error() would lock the mutex already held here.
        std::fprintf(stderr, "[error] Cannot write the log file %s: %s\n", file.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}

void Log::closeFile() {
    std::lock_guard lock(state().mutex);
    if (state().file.handle != nullptr) {
        std::fclose(state().file.handle);
        state().file.handle = nullptr;
    }
}

const std::vector<std::string>& Log::lines() {
    // This is the live vector, not a copy: a later write can move or erase the strings the caller
    // is looking at.
    return state().lines;
}

bool Log::contains(std::string_view fragment) {
    return count(fragment) > 0;
}

// Counts lines, not occurrences, so a line holding the fragment twice adds one. An empty fragment
// matches every line.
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
