#pragma once

#include <optional>
#include <string>

// Balances in the preference store (coins, tokens). Every purchase goes through here, so the new
// balances are stored the moment it is made, before any animation shows it.
class Wallet {
  public:
    struct Change {
        int before = 0;
        int after = 0;
    };

    // Takes `price` from the balance under `key` when it covers it; none (and nothing written) when
    // it does not. A negative price is refused too.
    static std::optional<Change> pay(const std::string& key, int price);
    // Adds `amount` (not negative) to the balance under `key`, stopping at the largest int.
    static Change grant(const std::string& key, int amount);
    // a + b without wrapping past the ends of int.
    static int saturatingAdd(int a, int b);
};
