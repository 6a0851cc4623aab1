/*
 * Builds the log line for a failed call, leaving out status and code when httpStatus is 0.
 */
#include "services/cloud/BackendError.h"

std::string BackendError::GenerateErrorReport() const {
    std::string report = call.empty() ? std::string("back-end call") : call;
    if (httpStatus == 0) {
        return report + ": " + errorMessage;
    }
    return report + ": HTTP " + std::to_string(httpStatus) + " " + error + ": " + errorMessage;
}
