#pragma once

#include "services/backend/BackendStore.h"

#include <cstdint>
#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace backend {

// The social-network stand-in: accounts with a first name and a picture, a sign-in page that
// hands a one-use code to a loopback address on this machine, the code-for-token exchange, and
// the graph queries the game makes with that token.
void installSocialPages(httplib::Server& http, BackendStore& store, std::string publicUrl,
                        std::function<std::int64_t()> now);

} // namespace backend
