#pragma once

#include "engine/core/Math.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class RealtimeValue;

// An ordered sequence of values: the content of an event, or a list inside a value.
class RealtimeList {
  public:
    RealtimeList() = default;
    RealtimeList(std::initializer_list<RealtimeValue> items);
    explicit RealtimeList(std::vector<RealtimeValue> items);

    // Defined after RealtimeValue: clang needs the element type complete to instantiate them.
    size_t size() const;
    bool empty() const;
    const std::vector<RealtimeValue>& items() const { return items_; }
    void push_back(RealtimeValue value);

    // Null past the end, so a short content never reads out of bounds. Out of line: inlined, GCC 12
    // reports the guarded read past the end of a list of known size as an array-bounds error.
    const RealtimeValue* item(size_t index) const;
    // The element at index when it holds a T, else fallback.
    template <class T> T get(size_t index, const T& fallback) const;
    // True when the list holds exactly these element types in this order; receivers use it to
    // ignore contents of the wrong shape.
    template <class... Ts> bool hasShape() const;

    bool operator==(const RealtimeList& other) const;

  private:
    std::vector<RealtimeValue> items_;
};

// A value of an event or a room/player property. Reads never convert between types: an int read
// as a float gives the fallback, so every implementation of the service agrees on what a receiver
// sees.
class RealtimeValue {
  public:
    using Storage = std::variant<int32_t, float, double, bool, std::string, eng::Vec3, RealtimeList>;

    template <class T>
    static constexpr bool holds =
        std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
        std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, eng::Vec3> ||
        std::is_same_v<T, RealtimeList>;

    RealtimeValue() : storage_(int32_t{0}) {}
    RealtimeValue(int32_t value) : storage_(value) {}
    RealtimeValue(float value) : storage_(value) {}
    RealtimeValue(double value) : storage_(value) {}
    // A template so that pointers and numbers never turn into booleans by accident.
    template <std::same_as<bool> B> RealtimeValue(B value) : storage_(bool{value}) {}
    RealtimeValue(std::string value) : storage_(std::move(value)) {}
    RealtimeValue(const char* value) : storage_(std::string(value)) {}
    RealtimeValue(eng::Vec3 value) : storage_(value) {}
    RealtimeValue(RealtimeList value) : storage_(std::move(value)) {}

    template <class T> bool is() const {
        static_assert(holds<T>, "not a realtime value type");
        return std::holds_alternative<T>(storage_);
    }

    // Null when the value holds another type.
    template <class T> const T* get() const {
        static_assert(holds<T>, "not a realtime value type");
        return std::get_if<T>(&storage_);
    }

    template <class T> T as(const T& fallback) const {
        const T* value = get<T>();
        return value ? *value : fallback;
    }

    const Storage& storage() const { return storage_; }

    bool operator==(const RealtimeValue& other) const { return storage_ == other.storage_; }

  private:
    Storage storage_;
};

// Text keys to values; std::less<> lets lookups take string views without a copy.
using RealtimeTable = std::map<std::string, RealtimeValue, std::less<>>;

// The value under key when it holds a T, else fallback.
template <class T> T tableValue(const RealtimeTable& table, std::string_view key, const T& fallback) {
    auto found = table.find(key);
    return found == table.end() ? fallback : found->second.as<T>(fallback);
}

// Merges changes into table: given keys are added or replaced, the others stay.
void mergeInto(RealtimeTable& table, const RealtimeTable& changes);

// Readable forms for logs and test messages: 3, 8.5f (float), 8.5 (double), True, "text",
// (1, 2, 3), [1, "a"], {key: value}.
std::string toText(const RealtimeValue& value);
std::string toText(const RealtimeList& list);
std::string toText(const RealtimeTable& table);

inline RealtimeList::RealtimeList(std::initializer_list<RealtimeValue> items) : items_(items) {}
inline RealtimeList::RealtimeList(std::vector<RealtimeValue> items) : items_(std::move(items)) {}

inline size_t RealtimeList::size() const {
    return items_.size();
}
inline bool RealtimeList::empty() const {
    return items_.empty();
}

inline void RealtimeList::push_back(RealtimeValue value) {
    items_.push_back(std::move(value));
}

template <class T> T RealtimeList::get(size_t index, const T& fallback) const {
    const RealtimeValue* value = item(index);
    return value ? value->as<T>(fallback) : fallback;
}

template <class... Ts> bool RealtimeList::hasShape() const {
    if (items_.size() != sizeof...(Ts)) {
        return false;
    }
    size_t index = 0;
    return (item(index++)->is<Ts>() && ...);
}

inline bool RealtimeList::operator==(const RealtimeList& other) const {
    return items_ == other.items_;
}
