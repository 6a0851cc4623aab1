#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace eng {

// Numbers in texts and log lines use their shortest round-trip digits: 9, 8.5, 0.1 (never 9.000000).
// They are written out in plain decimals from 0.00001 to below 1e15 (1000000, not 1e+06) and with
// an exponent beyond (1e-06, 1e+15).
template <std::floating_point T> std::string toText(T value) {
    char buffer[64];
    T magnitude = value < 0 ? -value : value;
    bool plain = magnitude >= T(1e-5) && magnitude < T(1e15);
    auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                        : std::to_chars(buffer, buffer + sizeof buffer, value);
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
