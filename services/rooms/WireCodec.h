#pragma once

#include "services/rooms/RealtimeValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Byte-level reading and writing of the room service's values: little-endian numbers, tagged
// values, texts and tables with length prefixes. Every read is bounds-checked and limited, and a
// reader that meets bad input stays failed, so a decoder never trusts a length it was sent.
namespace wire {

// Limits of one value; the message layer adds its own per message.
inline constexpr size_t kMaxText = 1024;    // bytes of one text (UTF-8)
inline constexpr size_t kMaxKey = 64;       // bytes of one table key
inline constexpr size_t kMaxListItems = 64; // elements of one list
inline constexpr size_t kMaxTableItems = 128;
inline constexpr int kMaxDepth = 4; // lists inside lists

enum class Tag : std::uint8_t { Int = 0, Float = 1, Double = 2, Bool = 3, Text = 4, Vector = 5, List = 6 };

class Writer {
  public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value);
    void i32(std::int32_t value);
    void f32(float value);
    void f64(double value);
    // Callers keep within the limits; the encoder of a message checks them first.
    void text(const std::string& value);
    void value(const RealtimeValue& value);
    void list(const RealtimeList& list);
    void table(const RealtimeTable& table);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Each returns a zero value and fails the reader when the input is short or out of limits.
    std::uint8_t u8();
    std::uint16_t u16();
    std::int32_t i32();
    float f32();
    double f64();
    std::string text(size_t maxBytes = kMaxText);
    RealtimeValue value();
    RealtimeList list();
    RealtimeTable table();

    bool ok() const { return ok_; }
    // True when every byte was read without a failure.
    bool finished() const { return ok_ && position_ == bytes_.size(); }
    void fail() { ok_ = false; }

  private:
    bool need(size_t count);
    RealtimeValue value(int depth);
    RealtimeList list(int depth);

    std::span<const std::uint8_t> bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or stray bytes).
bool validUtf8(std::string_view text);

// The size of a value, list or table once written; used to check limits before sending.
size_t encodedSize(const RealtimeValue& value);
size_t encodedSize(const RealtimeList& list);
size_t encodedSize(const RealtimeTable& table);
// True when the value keeps within the per-value limits above.
bool withinLimits(const RealtimeValue& value, int depth = 0);
bool withinLimits(const RealtimeList& list, int depth = 0);
bool withinLimits(const RealtimeTable& table);

} // namespace wire
