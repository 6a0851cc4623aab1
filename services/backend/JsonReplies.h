#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace backend {

// Answers of the JSON API: errors carry a code and a reason a person can read.
namespace replies {

void ok(httplib::Response& res, const nlohmann::json& body);
void fail(httplib::Response& res, int status, const std::string& code, const std::string& message);
// The request's body as a JSON object, or none after answering 400 with the reason.
std::optional<nlohmann::json> objectBody(const httplib::Request& req, httplib::Response& res);
// A text field of the body; none after answering 400.
std::optional<std::string> textField(const nlohmann::json& body, const char* name, httplib::Response& res);

} // namespace replies
} // namespace backend
