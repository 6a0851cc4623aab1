#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine's log: lines go to standard error and are kept in memory so tests can read back
// the fixed texts the game writes. A windowed run also writes every line to a file and echoes only
// the important ones to the terminal.
class Log {
  public:
    static void debug(std::string_view text);
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    static void setMinimumLevel(LogLevel level); // lines below it are neither printed nor kept
    static void setEcho(bool toStandardError);
    // Lines below this level are kept (and filed) but not echoed to standard error.
    static void setEchoLevel(LogLevel level);

    // Appends every line from now on, with its time, to `file`. When the file grows past maxBytes it
    // becomes "<file>.1" (older ones move up to "<file>.<keptFiles>", the oldest is dropped) and a
    // new one is started. False, with the reason on standard error, when it cannot be opened.
    static bool openFile(const std::filesystem::path& file, std::size_t maxBytes, int keptFiles);
    static void closeFile();

    // Lines written since the last clear (at most the newest 100000). Writing is safe from any
    // thread; read the lines on the main thread once the writers are done.
    static const std::vector<std::string>& lines();
    static bool contains(std::string_view fragment);
    static size_t count(std::string_view fragment);
    static void clear();
};

} // namespace eng
