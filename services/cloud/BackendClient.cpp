/*
 * Sends JSON calls to the back-end and turns each outcome into either a parsed answer or a
 * BackendError. The address, ticket and fallback are shared by all calls and have no lock of their
 * own. If the back-end is not reached, the first such call uses up the fallback and is sent again
 * to the address it returns.
 */
#include "services/cloud/BackendClient.h"

#include "engine/core/Log.h"
#include "services/backend/BackendApi.h"
#include "services/http/AsyncHttp.h"

void BackendClient::setAddress(std::string baseUrl) {
    address_ = std::move(baseUrl);
}
const std::string& BackendClient::address() {
    return address_;
}
void BackendClient::setFallback(Fallback fallback) {
    fallback_ = std::move(fallback);
}
void BackendClient::setTicket(std::string ticket) {
    ticket_ = std::move(ticket);
}
bool BackendClient::hasTicket() {
    return !ticket_.empty();
}

void BackendClient::reset() {
    ticket_.clear();
    fallback_ = {};
}

void BackendClient::call(const char* path, nlohmann::json body, Done done) {
    // Invalid UTF-8 in a string is replaced rather than making dump throw.
    send(path, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), std::move(done), true);
}

void BackendClient::send(const std::string& path, std::string body, Done done, bool mayFallBack) {
    AsyncHttp::Request request;
    request.baseUrl = address_;
    request.path = path;
    // Copied, because the handler below keeps the body for a second attempt.
    request.body = body;
    if (!ticket_.empty()) {
        request.headers.emplace(backend::api::TicketHeader, ticket_);
    }
    AsyncHttp::send(std::move(request), [path, body = std::move(body), done = std::move(done),
                                         mayFallBack](const AsyncHttp::Answer& answer) mutable {
        if (!answer.reached && mayFallBack && fallback_) {
            Fallback fallback = std::move(fallback_);
            // Cleared before the call, so the fallback runs at most once until it is set again.
            fallback_ = {};
            std::string local = fallback();
            if (!local.empty()) {
                address_ = local;
                // Passing false means a second failure is reported instead of retried.
                send(path, std::move(body), std::move(done), false);
                return;
            }
        }
        BackendError error;
        error.call = path;
        if (!answer.reached) {
            error.errorMessage = "the game server cannot be reached";
            error.error = "ServiceUnavailable";
            eng::Log::warning(answer.failure);
            done(nullptr, &error);
            return;
        }
        // Parsing without exceptions gives a discarded value for bad JSON, which is not an object
        // and so ends as InvalidAnswer.
        auto parsed = nlohmann::json::parse(answer.body, nullptr, false);
        if (answer.status == 200 && parsed.is_object()) {
            done(&parsed, nullptr);
            return;
        }
        error.httpStatus = answer.status;
        if (parsed.is_object() && parsed.contains("errorMessage") && parsed["errorMessage"].is_string()) {
            error.error = parsed.value("error", "");
            error.errorMessage = parsed["errorMessage"].get<std::string>();
        } else {
            error.error = "InvalidAnswer";
            error.errorMessage = "the game server gave an answer that cannot be read";
        }
        done(nullptr, &error);
    });
}
