#pragma once

#include <cstddef>

// The back-end's HTTP API as both sides speak it: paths, header and limits. Requests and answers
// are JSON objects; docs/backend-api.md describes every field.
namespace backend::api {

inline constexpr const char* LoginWithCustomId = "/api/login/custom-id";
inline constexpr const char* LoginWithSocialToken = "/api/login/social";
inline constexpr const char* UpdateUserData = "/api/user-data/update";
inline constexpr const char* GetUserData = "/api/user-data/get";
inline constexpr const char* UpdateStatistics = "/api/statistics/update";
inline constexpr const char* UpdateDisplayName = "/api/display-name/update";
inline constexpr const char* GetLeaderboard = "/api/leaderboard/get";
inline constexpr const char* Health = "/api/health";

// The social-network stand-in hosted by the same server.
inline constexpr const char* SocialSignIn = "/social/signin";
inline constexpr const char* SocialSignUp = "/social/signup";
inline constexpr const char* SocialToken = "/social/token";
inline constexpr const char* SocialGraphMe = "/social/graph/me";
inline constexpr const char* SocialPicture = "/social/picture/";

inline constexpr const char* TicketHeader = "X-Session-Ticket";

inline constexpr std::size_t maxRequestBytes = 64 * 1024;
inline constexpr std::size_t minCustomIdLength = 8;
inline constexpr std::size_t maxCustomIdLength = 128;
inline constexpr std::size_t minDisplayNameLength = 3;
inline constexpr std::size_t maxDisplayNameLength = 25;
inline constexpr std::size_t maxUserDataKeyLength = 64;
inline constexpr std::size_t maxUserDataValueBytes = 16 * 1024;
inline constexpr std::size_t maxUserDataEntries = 32; // per player, stored
inline constexpr std::size_t maxStatisticNameLength = 32;
inline constexpr int maxLeaderboardEntries = 100;

} // namespace backend::api
