#pragma once

#include <string>

// Counters and balances of the profile (coins, tokens, wins, levels bought, tournament level).
// They stay inside 0..INT_MAX: a payment never wraps a balance negative, and a deduction never
// takes it below 0. Every writer of such a key goes through here.
class StoredCounter {
  public:
    // The stored count; a negative value (from a damaged or edited store) reads as 0 with a warning.
    static int read(const std::string& key);
    // Adds `amount` (negative to take away), stopping at 0 and INT_MAX; stores and returns the result.
    static int add(const std::string& key, long long amount);
    // Takes `amount` when the balance covers it and returns true; otherwise changes nothing.
    static bool spend(const std::string& key, int amount);

    // The arithmetic alone, for counts kept in memory.
    static int saturatingAdd(int value, long long amount);
};
