/*
 * Keeps each stored count inside 0..INT_MAX by passing its reads and sums through clamps. Both
 * writers start from the clamped read, so a successful write also replaces a damaged negative
 * value.
 */
#include "game/progression/StoredCounter.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <limits>

int StoredCounter::read(const std::string& key) {
    const int value = eng::PlayerPrefs::getInt(key);
    if (value < 0) {
        eng::Log::warning(eng::cat("\"", key, "\" holds ", value, ", below 0; counted as 0"));
        return 0;
    }
    return value;
}

int StoredCounter::add(const std::string& key, long long amount) {
    // A stored -7 counts as 0 here, so adding 5 stores 5.
    const int result = saturatingAdd(read(key), amount);
    eng::PlayerPrefs::setInt(key, result);
    return result;
}

bool StoredCounter::spend(const std::string& key, int amount) {
    const int balance = read(key);
    if (amount < 0 || balance < amount) {
        return false;
    }
    // Cannot go below 0, since 0 <= amount <= balance holds here.
    eng::PlayerPrefs::setInt(key, balance - amount);
    return true;
}

int StoredCounter::saturatingAdd(int value, long long amount) {
    constexpr long long kMax = std::numeric_limits<int>::max();
    // Both terms are clamped first so their sum cannot overflow 64 bits either.
    const long long sum = std::clamp<long long>(value, 0, kMax) + std::clamp<long long>(amount, -kMax, kMax);
    // For example, 5 plus -8 gives -3, which becomes 0.
    return static_cast<int>(std::clamp<long long>(sum, 0, kMax));
}
