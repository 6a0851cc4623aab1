/*
 * Writer turns values into bytes and Reader turns them back, so the two must agree on every tag,
 * width and prefix. Lists and values call each other recursively on both sides, with a depth count
 * that stops nesting in Reader and in withinLimits. Reader reports trouble through one sticky flag
 * instead of exceptions: calls after a failure still return, and the caller checks ok() or
 * finished() at the end. encodedSize and withinLimits walk the same structure without writing, so
 * a change to the format has to be made in them as well.
 */
#include "services/rooms/WireCodec.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace wire {

namespace {

// Merges several lambdas into one callable, so std::visit picks the one whose parameter matches
// the stored type; a new alternative without a lambda fails to compile unless it converts to one
// of the others.
template <class... Fs> struct Overloaded : Fs... { using Fs::operator()...; };
// clang 14 does not yet deduce aggregate template arguments by itself.
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

} // namespace

// Low byte first: 0x1234 is written as 34 12.
void Writer::u16(std::uint16_t value) {
    u8(static_cast<std::uint8_t>(value));
    u8(static_cast<std::uint8_t>(value >> 8));
}

void Writer::i32(std::int32_t value) {
    // Shifting the unsigned pattern keeps the sign bit as plain data: -2 becomes FE FF FF FF.
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        u8(static_cast<std::uint8_t>(bits >> shift));
    }
}

// Sends the exact bit pattern, so no precision is lost: 1.0f is 0x3F800000 and goes out as 00 00
// 80 3F.
void Writer::f32(float value) {
    i32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

void Writer::f64(double value) {
    auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) {
        u8(static_cast<std::uint8_t>(bits >> shift));
    }
}

// The prefix counts bytes, not characters, and has to fit 16 bits: a size of 65536 would be
// written as 0.
void Writer::text(const std::string& value) {
    u16(static_cast<std::uint16_t>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
}

// Writes one tag byte and then the payload. Reader::value picks its branch by that tag, so both
// must change together.
void Writer::value(const RealtimeValue& value) {
    std::visit(Overloaded{
                   [this](std::int32_t v) { u8(static_cast<std::uint8_t>(Tag::Int)), i32(v); },
                   [this](float v) { u8(static_cast<std::uint8_t>(Tag::Float)), f32(v); },
                   [this](double v) { u8(static_cast<std::uint8_t>(Tag::Double)), f64(v); },
                   [this](bool v) { u8(static_cast<std::uint8_t>(Tag::Bool)), u8(v ? 1 : 0); },
                   [this](const std::string& v) { u8(static_cast<std::uint8_t>(Tag::Text)), text(v); },
                   [this](const eng::Vec3& v) {
                       u8(static_cast<std::uint8_t>(Tag::Vector));
                       f32(v.x), f32(v.y), f32(v.z);
                   },
                   [this](const RealtimeList& v) { u8(static_cast<std::uint8_t>(Tag::List)), list(v); },
               },
               value.storage());
}

void Writer::list(const RealtimeList& list) {
    u16(static_cast<std::uint16_t>(list.size()));
    for (const RealtimeValue& item : list.items()) {
        value(item);
    }
}

void Writer::table(const RealtimeTable& table) {
    u16(static_cast<std::uint16_t>(table.size()));
    for (const auto& [key, item] : table) {
        // The key goes without a tag, since it can only be a text; the item after it carries one.
        text(key);
        value(item);
    }
}

bool Reader::need(size_t count) {
    // Subtracting from the size avoids the overflow that position_ + count could meet, and it
    // cannot wrap because position_ moves only over bytes already checked. Once ok_ is false even
    // need(0) fails.
    if (!ok_ || bytes_.size() - position_ < count) {
        ok_ = false;
        return false;
    }
    return true;
}

std::uint8_t Reader::u8() {
    return need(1) ? bytes_[position_++] : 0;
}

std::uint16_t Reader::u16() {
    if (!need(2)) {
        return 0;
    }
    // Both bytes are promoted to int before the shift, so the high byte is not lost: 34 12 gives
    // 0x1234.
    auto value = static_cast<std::uint16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
    position_ += 2;
    return value;
}

std::int32_t Reader::i32() {
    if (!need(4)) {
        return 0;
    }
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(bytes_[position_++]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

float Reader::f32() {
    return std::bit_cast<float>(static_cast<std::uint32_t>(i32()));
}

double Reader::f64() {
    if (!need(8)) {
        return 0;
    }
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits |= static_cast<std::uint64_t>(bytes_[position_++]) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

std::string Reader::text(size_t maxBytes) {
    std::uint16_t size = u16();
    // If the prefix itself could not be read, size is 0 and need(0) still refuses, so a cut-off
    // prefix is not taken for an empty text.
    if (size > maxBytes || !need(size)) {
        ok_ = false;
        return {};
    }
    std::string value(reinterpret_cast<const char*>(bytes_.data() + position_), size);
    position_ += size;
    if (!validUtf8(value)) {
        ok_ = false;
        return {};
    }
    return value;
}

RealtimeValue Reader::value() {
    return value(0);
}

RealtimeList Reader::list() {
    return list(0);
}

// A missing tag byte reads as 0 and enters the Int branch, which then fails as well; the caller
// gets a zero, but the reader is already marked as failed.
RealtimeValue Reader::value(int depth) {
    switch (static_cast<Tag>(u8())) {
    case Tag::Int: return i32();
    case Tag::Float: return f32();
    case Tag::Double: return f64();
    case Tag::Bool: {
        std::uint8_t flag = u8();
        // Only 0 and 1 are accepted, so each bool has a single encoding.
        if (flag > 1) {
            ok_ = false;
        }
        return flag == 1;
    }
    case Tag::Text: return text();
    case Tag::Vector: {
        float x = f32();
        float y = f32();
        float z = f32();
        return eng::Vec3{x, y, z};
    }
    case Tag::List:
        // From a top-level value, lists at depths 0 to 3 are accepted, so four may be nested and a
        // fifth fails. This also bounds the recursion that input can cause.
        if (depth >= kMaxDepth) {
            ok_ = false;
            return {};
        }
        return list(depth + 1);
    }
    // Reached by a tag outside the enum, such as 7; its payload length is unknown, so reading
    // cannot go on.
    ok_ = false;
    return {};
}

RealtimeList Reader::list(int depth) {
    std::uint16_t count = u16();
    if (count > kMaxListItems) {
        ok_ = false;
    }
    RealtimeList items;
    // Testing ok_ on each round ends the loop at the first bad item, and keeps it from starting
    // when the count was over the limit.
    for (std::uint16_t i = 0; i < count && ok_; ++i) {
        items.push_back(value(depth));
    }
    return ok_ ? items : RealtimeList{};
}

RealtimeTable Reader::table() {
    std::uint16_t count = u16();
    if (count > kMaxTableItems) {
        ok_ = false;
    }
    RealtimeTable table;
    for (std::uint16_t i = 0; i < count && ok_; ++i) {
        std::string key = text(kMaxKey);
        RealtimeValue item = value(0);
        // An entry is added only while the reader is good, so the zero values of a failed read
        // never become one.
        if (ok_ && !table.emplace(std::move(key), std::move(item)).second) {
            ok_ = false; // a key twice is not something our encoder writes
        }
    }
    return ok_ ? table : RealtimeTable{};
}

// Takes one character per round: the lead byte gives the number of following bytes and the first
// bits of the code, and each following byte adds six more. E2 82 AC starts with 2, grows to 0x82
// and ends as 0x20AC.
bool validUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, code = c & 0x07;
        } else {
            // A continuation byte without a lead (0x80 to 0xBF) or a byte from 0xF8 up.
            return false;
        }
        // The lead byte counts among those left, so extra + 1 are needed; this keeps text[i + k]
        // in range.
        if (text.size() - i <= extra) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Indexed by extra, the table gives the smallest code that needs that length. C0 80
        // decodes to 0, below 0x80, and is refused as overlong.
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// The leading 1 is the tag. A list of the int 5 and the text "hi" takes 2 + 5 + 5 = 12 bytes, or
// 13 as a value.
size_t encodedSize(const RealtimeValue& value) {
    return 1 + std::visit(Overloaded{
                              [](std::int32_t) -> size_t { return 4; },
                              [](float) -> size_t { return 4; },
                              [](double) -> size_t { return 8; },
                              [](bool) -> size_t { return 1; },
                              [](const std::string& v) -> size_t { return 2 + v.size(); },
                              [](const eng::Vec3&) -> size_t { return 12; },
                              [](const RealtimeList& v) -> size_t { return encodedSize(v); },
                          },
                          value.storage());
}

size_t encodedSize(const RealtimeList& list) {
    size_t size = 2;
    for (const RealtimeValue& item : list.items()) {
        size += encodedSize(item);
    }
    return size;
}

size_t encodedSize(const RealtimeTable& table) {
    size_t size = 2;
    for (const auto& [key, item] : table) {
        // The 2 is the key's length prefix: a table with "hp" set to an int takes 2 + 4 + 5 = 11
        // bytes.
        size += 2 + key.size() + encodedSize(item);
    }
    return size;
}

bool withinLimits(const RealtimeValue& value, int depth) {
    if (const auto* text = value.get<std::string>()) {
        return text->size() <= kMaxText && validUtf8(*text);
    }
    if (const auto* list = value.get<RealtimeList>()) {
        // Counts depth just as Reader::value does, so nesting that passes here is also accepted on
        // reading. Numbers, bools and vectors have no limit to check.
        return depth < kMaxDepth && withinLimits(*list, depth + 1);
    }
    return true;
}

bool withinLimits(const RealtimeList& list, int depth) {
    if (list.size() > kMaxListItems) {
        return false;
    }
    for (const RealtimeValue& item : list.items()) {
        if (!withinLimits(item, depth)) {
            return false;
        }
    }
    return true;
}

bool withinLimits(const RealtimeTable& table) {
    if (table.size() > kMaxTableItems) {
        return false;
    }
    for (const auto& [key, item] : table) {
        if (key.size() > kMaxKey || !validUtf8(key) || !withinLimits(item, 0)) {
            return false;
        }
    }
    return true;
}

} // namespace wire
