#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace eng {

// Numbers in texts and log lines use their shortest round-trip form: 9, 8.5, 0.1 (never 9.000000).
template <std::floating_point T> std::string toText(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string toText(T value) {
    return std::to_string(value);
}

inline std::string toText(bool value) {
    return value ? "True" : "False";
}
inline std::string toText(char value) {
    return std::string(1, value);
}
inline std::string toText(std::string_view value) {
    return std::string(value);
}
inline std::string toText(const char* value) {
    return std::string(value);
}
inline std::string toText(const std::string& value) {
    return value;
}

// Concatenates texts and numbers the way the game's messages are written: cat("Time: ", 9.5f).
template <typename... Parts> std::string cat(const Parts&... parts) {
    std::string out;
    (out += ... += toText(parts));
    return out;
}

} // namespace eng
