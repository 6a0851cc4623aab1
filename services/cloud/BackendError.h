#pragma once

#include <string>

// A failed call to the game back-end, as listeners receive it.
struct BackendError {
    int httpStatus = 0;       // 0 when the back-end was not reached at all
    std::string error;        // the back-end's code, e.g. "NotAuthenticated"
    std::string errorMessage; // one line a player can read
    std::string call;         // the path that failed

    // Everything known about the failure, for the log.
    std::string GenerateErrorReport() const;
};
