#pragma once

#include "engine/app/CommandLine.h"

// Points the back-end client and the social SDK where the options say, with the back-end inside
// the game as the fallback of the default address; and shuts them down at the end of a run.
namespace CloudServices {

inline constexpr const char* defaultAddress = "http://127.0.0.1:8420";
inline constexpr int defaultPort = 8420;

// False, with the reason, for an address or sign-in mode that cannot be used.
bool configure(const eng::CommandLine& options, std::string& error);
void shutdown();

} // namespace CloudServices
