#pragma once

#include <nlohmann/json.hpp>

#include <string>

// The economy record "data" of the cloud profile: built from the preference store in its fixed
// field order, and written back over the local keys it holds.
namespace CloudRecord {

inline constexpr int stadiumCount = 10;

// The record of a fresh account: the seven economy fields, each "0".
nlohmann::ordered_json initial();
// The whole record from the local keys; upgrade levels only of the team in "TeamIdToUpgrade".
nlohmann::ordered_json fromPrefs();
// Writes the keys the record holds. Fields that are missing keep the local value; fields that
// are not numbers are skipped and named in `skipped`.
void toPrefs(const nlohmann::json& record, std::string& skipped);

} // namespace CloudRecord
