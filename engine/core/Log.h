#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine's log: lines go to standard error and are kept in memory so tests can read back
// the fixed texts the game writes.
class Log {
  public:
    static void debug(std::string_view text);
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    static void setMinimumLevel(LogLevel level); // lines below it are neither printed nor kept
    static void setEcho(bool toStandardError);

    // Lines written since the last clear (at most the newest 100000). Writing is safe from any
    // thread; read the lines on the main thread once the writers are done.
    static const std::vector<std::string>& lines();
    static bool contains(std::string_view fragment);
    static size_t count(std::string_view fragment);
    static void clear();
};

} // namespace eng
