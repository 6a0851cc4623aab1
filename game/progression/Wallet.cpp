/*
 * Each payment or grant reads the balance, works out the new one, stores it and hands back both
 * values, so a caller can show the change without reading the store again.
 */
#include "game/progression/Wallet.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <limits>

int Wallet::saturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Addition overflows only when both terms have the same sign, so the sign of b tells which
        // end was passed.
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    return sum;
}

std::optional<Wallet::Change> Wallet::pay(const std::string& key, int price) {
    const int balance = eng::PlayerPrefs::getInt(key);
    if (price < 0 || balance < price) {
        return std::nullopt;
    }
    const Change change{balance, balance - price};
    eng::PlayerPrefs::setInt(key, change.after);
    return change;
}

Wallet::Change Wallet::grant(const std::string& key, int amount) {
    const int balance = eng::PlayerPrefs::getInt(key);
    if (amount < 0) {
        eng::Log::error("A negative grant to \"" + key + "\" is ignored");
        // Equal values tell the caller that nothing changed.
        return {balance, balance};
    }
    const Change change{balance, saturatingAdd(balance, amount)};
    eng::PlayerPrefs::setInt(key, change.after);
    return change;
}
