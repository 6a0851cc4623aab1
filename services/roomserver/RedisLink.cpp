/*
 * Wraps a blocking hiredis connection that opens itself when first needed. command passes through
 * ensureConnected, sends one request and copies the answer into a Reply; run builds on command to
 * call a Lua script by digest. A lost connection goes through drop, which frees the context and
 * sets the time before which no new attempt is made. An error answered by Redis only sets
 * lastError_ and leaves the connection open.
 */
#include "services/roomserver/RedisLink.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <chrono>

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000.
timeval timeoutOf(int ms) {
    return timeval{ms / 1000, (ms % 1000) * 1000};
}

// The whole text must be a number, so "6379x" and "" fail. out can hold the parsed value even when
// the range check fails, so use it only after true.
bool parseNumber(const std::string& text, int low, int high, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= low &&
           out <= high;
}

// Copies everything, nested lists included, so the result outlives the hiredis reply. A type
// without a case, such as nil, which is also what a script's false becomes, stays Kind::Nil.
RedisLink::Reply convert(const redisReply& reply) {
    RedisLink::Reply out;
    switch (reply.type) {
    case REDIS_REPLY_INTEGER:
        out.kind = RedisLink::Reply::Kind::Integer;
        out.integer = reply.integer;
        break;
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
        out.kind = RedisLink::Reply::Kind::Text;
        out.text.assign(reply.str, reply.len);
        break;
    case REDIS_REPLY_ARRAY:
        out.kind = RedisLink::Reply::Kind::List;
        for (size_t i = 0; i < reply.elements; ++i) {
            out.items.push_back(convert(*reply.element[i]));
        }
        break;
    default: break;
    }
    return out;
}

} // namespace

std::optional<RedisLink::Endpoint> RedisLink::parseUrl(const std::string& url, std::string& error) {
    const std::string scheme = "redis://";
    if (url.rfind(scheme, 0) != 0) {
        error = "the Redis address must start with redis://";
        return std::nullopt;
    }
    Endpoint endpoint;
    std::string rest = url.substr(scheme.size());
    // Split off first and at the last @, so a password may itself contain @, / or a colon. A user
    // name before the first colon is discarded.
    if (auto at = rest.rfind('@'); at != std::string::npos) {
        std::string credentials = rest.substr(0, at);
        auto colon = credentials.find(':');
        endpoint.password = colon == std::string::npos ? credentials : credentials.substr(colon + 1);
        rest = rest.substr(at + 1);
    }
    // The database goes before the port is read, or "6380/2" would not parse as a number. A slash
    // with nothing after it is refused.
    if (auto slash = rest.find('/'); slash != std::string::npos) {
        if (!parseNumber(rest.substr(slash + 1), 0, 15, endpoint.database)) {
            error = "the Redis database must be a number from 0 to 15";
            return std::nullopt;
        }
        rest = rest.substr(0, slash);
    }
    if (auto colon = rest.rfind(':'); colon != std::string::npos) {
        if (!parseNumber(rest.substr(colon + 1), 1, 65535, endpoint.port)) {
            error = "the Redis port must be a number from 1 to 65535";
            return std::nullopt;
        }
        rest = rest.substr(0, colon);
    }
    if (rest.empty()) {
        error = "the Redis address names no host";
        return std::nullopt;
    }
    endpoint.host = rest;
    return endpoint;
}

RedisLink::RedisLink(Endpoint endpoint, int timeoutMs)
    : endpoint_(std::move(endpoint)), timeoutMs_(timeoutMs) {}

RedisLink::~RedisLink() {
    if (context_) {
        redisFree(context_);
    }
}

// Also called with no context, when connecting gave none or command has already dropped it; the
// reason and the one-second pause are set either way.
void RedisLink::drop(const std::string& why) {
    lastError_ = why;
    if (context_) {
        redisFree(context_);
        context_ = nullptr;
    }
    retryAt_ = steadySeconds() + 1;
}

bool RedisLink::ensureConnected() {
    if (context_) {
        return true;
    }
    if (steadySeconds() < retryAt_) {
        return false; // lastError_ still says why
    }
    context_ = redisConnectWithTimeout(endpoint_.host.c_str(), endpoint_.port, timeoutOf(timeoutMs_));
    if (!context_ || context_->err) {
        drop("cannot reach Redis at " + endpoint_.host + ":" + std::to_string(endpoint_.port) +
             (context_ ? std::string(": ") + context_->errstr : std::string()));
        return false;
    }
    // The time-out given at connect covers connecting only; this one covers each later command.
    redisSetTimeout(context_, timeoutOf(timeoutMs_));
    // command calls ensureConnected again, but context_ is already set, so that inner call returns
    // true at once and does not recurse further.
    if (!endpoint_.password.empty() && !command({"AUTH", endpoint_.password})) {
        drop("Redis refused the password: " + lastError_);
        return false;
    }
    if (endpoint_.database != 0 && !command({"SELECT", std::to_string(endpoint_.database)})) {
        drop("Redis refused the database: " + lastError_);
        return false;
    }
    return true;
}

std::optional<RedisLink::Reply> RedisLink::command(const std::vector<std::string>& args) {
    if (!ensureConnected()) {
        return std::nullopt;
    }
    // Lengths travel with the pointers, so arguments may contain zero bytes. The pointers borrow
    // from args, which outlives this blocking call.
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& arg : args) {
        argv.push_back(arg.data());
        lengths.push_back(arg.size());
    }
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    // No reply means the context is broken and cannot be used again. The message is built before
    // drop frees the errstr it reads.
    if (!reply) {
        drop(std::string("the connection to Redis failed: ") + context_->errstr);
        return std::nullopt;
    }
    std::optional<Reply> out;
    if (reply->type == REDIS_REPLY_ERROR) {
        lastError_.assign(reply->str, reply->len);
    } else {
        out = convert(*reply);
    }
    freeReplyObject(reply);
    return out;
}

// The first use loads the script and then runs it; later uses send only the digest.
std::optional<RedisLink::Reply> RedisLink::run(Script& script, const std::vector<std::string>& args) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (script.digest.empty()) {
            auto loaded = command({"SCRIPT", "LOAD", script.source});
            if (!loaded) {
                return std::nullopt;
            }
            script.digest = loaded->text;
        }
        // The "0" says that no keys follow, so the script finds all of args in ARGV.
        std::vector<std::string> call{"EVALSHA", script.digest, "0"};
        call.insert(call.end(), args.begin(), args.end());
        if (auto reply = command(call)) {
            return reply;
        }
        // NOSCRIPT means Redis has forgotten the script and ran nothing, so loading it and trying
        // once more is harmless. Other failures are not repeated: a connection may break after the
        // script took effect, and a second run would apply it twice.
        if (lastError_.rfind("NOSCRIPT", 0) != 0) {
            return std::nullopt;
        }
        script.digest.clear();
    }
    return std::nullopt;
}
