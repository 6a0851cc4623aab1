/*
 * Writes JSON answers and reads JSON requests for the HTTP handlers. The readers send the 400
 * themselves through fail, so a handler that gets none must return without touching the response
 * again.
 */
#include "services/backend/JsonReplies.h"

#include <httplib.h>

namespace backend::replies {

// The default dump throws on invalid UTF-8, so the body's texts must be well formed.
void ok(httplib::Response& res, const nlohmann::json& body) {
    res.status = 200;
    res.set_content(body.dump(), "application/json");
}

void fail(httplib::Response& res, int status, const std::string& code, const std::string& message) {
    res.status = status;
    nlohmann::json body{{"code", status}, {"error", code}, {"errorMessage", message}};
    // Replacement of bad bytes keeps the answer valid JSON whatever the message quotes.
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

// Arrays, numbers and a bare null parse well but are refused, which lets textField look up names
// in the result.
std::optional<nlohmann::json> objectBody(const httplib::Request& req, httplib::Response& res) {
    nlohmann::json body;
    try {
        body = nlohmann::json::parse(req.body);
    } catch (const nlohmann::json::parse_error& e) {
        fail(res, 400, "InvalidJson", std::string("the request is not valid JSON: ") + e.what());
        return std::nullopt;
    }
    if (!body.is_object()) {
        fail(res, 400, "InvalidJson", "the request must be a JSON object");
        return std::nullopt;
    }
    return body;
}

// A missing field, null and a number get the same answer; an empty text passes.
std::optional<std::string> textField(const nlohmann::json& body, const char* name, httplib::Response& res) {
    auto it = body.find(name);
    if (it == body.end() || !it->is_string()) {
        fail(res, 400, "InvalidParameter", std::string("'") + name + "' must be a text");
        return std::nullopt;
    }
    return it->get<std::string>();
}

} // namespace backend::replies
