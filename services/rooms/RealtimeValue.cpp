/*
 * Gives realtime values their bounds-checked list access, table merge and readable text. A value's
 * text comes from visiting its variant with one overload per stored type. A list inside a value
 * leads back into toText, so nested lists print at their full depth.
 */
#include "services/rooms/RealtimeValue.h"

#include "engine/core/Text.h"

const RealtimeValue* RealtimeList::item(size_t index) const {
    return index < items_.size() ? &items_[index] : nullptr;
}

void mergeInto(RealtimeTable& table, const RealtimeTable& changes) {
    for (const auto& [key, value] : changes) {
        // Replaces the value of a key already there, which insert would keep: {a: 1} with {a: 2,
        // b: 3} gives {a: 2, b: 3}.
        table.insert_or_assign(key, value);
    }
}

namespace {

struct ValueText {
    std::string operator()(int32_t value) const { return eng::toText(value); }
    std::string operator()(float value) const { return eng::cat(value, "f"); }
    std::string operator()(double value) const { return eng::toText(value); }
    std::string operator()(bool value) const { return eng::toText(value); }
    std::string operator()(const std::string& value) const { return eng::cat("\"", value, "\""); }
    std::string operator()(eng::Vec3 value) const {
        return eng::cat("(", value.x, ", ", value.y, ", ", value.z, ")");
    }
    std::string operator()(const RealtimeList& value) const { return toText(value); }
};

} // namespace

std::string toText(const RealtimeValue& value) {
    return std::visit(ValueText{}, value.storage());
}

std::string toText(const RealtimeList& list) {
    std::string out = "[";
    for (const RealtimeValue& item : list.items()) {
        // Longer than the opening bracket means an item came before, so an empty list gives [].
        if (out.size() > 1) {
            out += ", ";
        }
        out += toText(item);
    }
    return out + "]";
}

std::string toText(const RealtimeTable& table) {
    std::string out = "{";
    for (const auto& [key, value] : table) {
        if (out.size() > 1) {
            out += ", ";
        }
        out += key + ": " + toText(value);
    }
    return out + "}";
}
