#pragma once

#include <string>

namespace eng {

enum class StampZone { Utc, Local };

// The time now as "YYYYmmdd-HHMMSS", for file names that sort in the order they were made.
std::string fileStamp(StampZone zone);

} // namespace eng
