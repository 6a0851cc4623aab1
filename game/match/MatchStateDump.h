#pragma once

#include <nlohmann/json.hpp>

// The state a headless run reports: {"scene", "match": every static field of the match controller,
// "prefs": every stored key}.
nlohmann::json matchStateJson();
nlohmann::json stateDump();
