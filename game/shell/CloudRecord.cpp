/*
 * Translates the player's economy between preferences and the JSON record kept in the cloud. The
 * tables below pair record fields with preference keys and serve writing and reading alike, so
 * both directions stay in step. Shop entries use the preference key itself as the field name.
 */
#include "game/shell/CloudRecord.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/pitch/FormationManager.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/TeamsManager.h"

#include <charconv>
#include <limits>
#include <optional>
#include <utility>

namespace CloudRecord {

namespace {

using eng::PlayerPrefs;

// The left names are stored in cloud records; after a rename, toPrefs would no longer find the
// values saved under the old name.
const std::pair<const char*, const char*> kStatistics[] = {
    {"normalWins", prefkeys::PlayerNormalWins},
    {"tournamentWins", prefkeys::PlayerTournamentWins},
    {"tournamentCup", prefkeys::PlayerTournamentCup},
    {"money", prefkeys::PlayerMoney},
};
const std::pair<const char*, const char*> kTokens[] = {
    {"powerToken", prefkeys::PlayerPowerToken},
    {"timeToken", prefkeys::PlayerTimeToken},
    {"aimToken", prefkeys::PlayerAimToken},
};
const std::pair<const char*, std::string (*)(int)> kUpgrades[] = {
    {"-PowerUp", prefkeys::teamPowerUp},
    {"-TimeUp", prefkeys::teamTimeUp},
    {"-AimUp", prefkeys::teamAimUp},
};

// Decimal text (as uploads write it) or a whole JSON number, as a 32-bit integer.
std::optional<int> number(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // Read as 64 bits so that the range is tested before narrowing: 3000000000 is refused, not
        // wrapped.
        auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            return static_cast<int>(v);
        }
        return std::nullopt;
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const auto& text = value.get_ref<const std::string&>();
    int out = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be a number: "12a" stops before the end, and " 5" or a value too large
    // sets an error code.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return out;
}

// An absent field leaves the preference as it is. So does one that is not a number, but its name
// is added to the comma-separated list for the caller's warning.
void restore(const nlohmann::json& record, const std::string& field, const std::string& key,
             std::string& skipped) {
    auto it = record.find(field);
    if (it == record.end()) {
        return;
    }
    if (auto value = number(*it)) {
        PlayerPrefs::setInt(key, *value);
    } else {
        skipped += (skipped.empty() ? "" : ", ") + field;
    }
}

} // namespace

// Holds no shop or upgrade fields, so reading it back leaves those preferences untouched.
nlohmann::ordered_json initial() {
    nlohmann::ordered_json record;
    for (const auto& [field, key] : kStatistics) {
        record[field] = "0";
    }
    for (const auto& [field, key] : kTokens) {
        record[field] = "0";
    }
    return record;
}

nlohmann::ordered_json fromPrefs() {
    nlohmann::ordered_json record;
    auto text = [](const std::string& key) { return std::to_string(PlayerPrefs::getInt(key)); };
    for (const auto& [field, key] : kStatistics) {
        record[field] = text(key);
    }
    for (const auto& [field, key] : kTokens) {
        record[field] = text(key);
    }
    for (int i = 0; i < FormationManager::formations; ++i) {
        record[prefkeys::shopFormation(i)] = text(prefkeys::shopFormation(i));
    }
    for (int i = 0; i < TeamsManager::teams; ++i) {
        record[prefkeys::shopTeam(i)] = text(prefkeys::shopTeam(i));
    }
    for (int i = 0; i < stadiumCount; ++i) {
        record[prefkeys::shopStadium(i)] = text(prefkeys::shopStadium(i));
    }
    // Only the team chosen for upgrading is written, for instance as "3-PowerUp" for team 3. These
    // values are JSON numbers while the other fields are text, so number() has to accept both.
    int team = PlayerPrefs::getInt(prefkeys::TeamIdToUpgrade);
    for (const auto& [suffix, key] : kUpgrades) {
        record[std::to_string(team) + suffix] = PlayerPrefs::getInt(key(team));
    }
    return record;
}

// Overwrites only preferences whose field is present and numeric, and appends to skipped without
// clearing it.
void toPrefs(const nlohmann::json& record, std::string& skipped) {
    for (const auto& [field, key] : kStatistics) {
        restore(record, field, key, skipped);
    }
    // The field powerToken stands for the whole group: a record without it leaves all three token
    // preferences alone, and the other two are not looked at.
    if (record.contains("powerToken")) {
        for (const auto& [field, key] : kTokens) {
            restore(record, field, key, skipped);
        }
    }
    for (int i = 0; i < FormationManager::formations; ++i) {
        restore(record, prefkeys::shopFormation(i), prefkeys::shopFormation(i), skipped);
    }
    for (int i = 0; i < TeamsManager::teams; ++i) {
        restore(record, prefkeys::shopTeam(i), prefkeys::shopTeam(i), skipped);
    }
    for (int i = 0; i < stadiumCount; ++i) {
        restore(record, prefkeys::shopStadium(i), prefkeys::shopStadium(i), skipped);
    }
    // Looks for the upgrades of each team, since the record names the team only within the field.
    for (int t = 0; t < TeamsManager::teams; ++t) {
        for (const auto& [suffix, key] : kUpgrades) {
            restore(record, std::to_string(t) + suffix, key(t), skipped);
        }
    }
}

} // namespace CloudRecord
