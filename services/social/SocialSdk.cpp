/*
 * Signs the player in through the back-end, keeps the access token and answers graph queries with
 * it. LogInWithReadPermissions() follows the mode that configure() set; the browser and account
 * ways both check the back-end's health, obtain a code and pass it to exchange(), which fills
 * token_. API() then sends that token as a bearer header. Results arrive through callbacks, and
 * the state is static, so the whole program shares one sign-in.
 */
#include "services/social/SocialSdk.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"
#include "services/backend/BackendApi.h"
#include "services/cloud/BackendClient.h"
#include "services/http/AsyncHttp.h"
#include "services/social/LoopbackReceiver.h"

#include <httplib.h>

namespace {

using nlohmann::json;

// Percent-encodes a form value byte by byte, so an '&' in a password becomes "%26" and cannot end
// its field. The bytes are read as unsigned because isalnum() and the digit lookup need values
// from 0 to 255: 0xC3 gives digits 12 and 3, "%C3".
std::string formEncode(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0xF]);
        }
    }
    return out;
}

// The code in a redirect to the loopback address: "...?code=C&state=S".
std::string codeOf(const std::string& location) {
    // For "?code=AB&state=S", at is 1 and end is 8, so the length is 8 - 1 - 5 = 2, "AB". Without
    // an '&' the rest of the text is taken.
    auto at = location.find("code=");
    if (at == std::string::npos) {
        return {};
    }
    auto end = location.find('&', at);
    return location.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
}

} // namespace

bool SocialSdk::configure(const std::string& mode) {
    if (mode.empty() || mode == "browser") {
        mode_ = Mode::Browser;
    } else if (mode == "cancel") {
        mode_ = Mode::Cancel;
    } else if (mode == "timeout") {
        mode_ = Mode::Timeout;
    } else if (mode.rfind("fail:", 0) == 0) {
        // The text after the 5 characters of "fail:" becomes the error that the sign-in reports.
        mode_ = Mode::Fail;
        detail_ = mode.substr(5);
    } else if (mode.rfind("account:", 0) == 0 && mode.find(':', 8) != std::string::npos) {
        mode_ = Mode::Account;
        // The search starts behind the 8 characters of "account:". For "account:ann:p:q" colon is
        // 11, so the user is the 3 characters "ann" and the password "p:q": a password may hold
        // colons, a user name may not.
        auto colon = mode.find(':', 8);
        detail_ = mode.substr(8, colon - 8);
        password_ = mode.substr(colon + 1);
    } else {
        // Unknown text leaves the earlier mode and account as they were.
        return false;
    }
    return true;
}

// The mode and the account details stay, so a sign-in after a reset goes the same way as before.
void SocialSdk::reset() {
    initialized_ = false;
    token_ = {};
    LoopbackReceiver::stop();
}

void SocialSdk::Init(std::function<void()> done) {
    // The stand-in needs no set-up of its own, but the answer still comes between frames like the SDK's.
    eng::ServiceQueue::post([done = std::move(done)] {
        // Set before the callback, so IsInitialized() is already true inside it. Until the queue
        // runs this task it stays false.
        initialized_ = true;
        if (done) {
            done();
        }
    });
}

void SocialSdk::ActivateApp() {
    eng::Log::debug("social network: app activated");
}

void SocialSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                         std::function<void(const LoginResult&)> done) {
    std::string list;
    for (const auto& p : permissions) {
        // {"a", "b"} becomes "a,b". The list goes to the log and has no effect on which way the
        // sign-in takes.
        list += (list.empty() ? "" : ",") + p;
    }
    eng::Log::debug("social network: sign-in asked with " + list);
    // Cancel and Fail post their result, so the caller has returned before its callback runs. A
    // cancelled sign-in carries no error text, which is how it differs from a failed one.
    switch (mode_) {
    case Mode::Cancel: eng::ServiceQueue::post([done] { done({true, ""}); }); return;
    case Mode::Fail: eng::ServiceQueue::post([done, text = detail_] { done({false, text}); }); return;
    case Mode::Timeout: return; // never answers
    case Mode::Account: signInAsAccount(std::move(done)); return;
    case Mode::Browser: signInWithBrowser(std::move(done)); return;
    }
}

// Both sign-in ways end here. token_ is stored before done is called, so IsLoggedIn() and
// currentAccessToken() are up to date inside the callback.
void SocialSdk::exchange(const std::string& code, std::function<void(const LoginResult&)> done) {
    BackendClient::call(backend::api::SocialToken, {{"code", code}},
                        [done = std::move(done)](const json* answer, const BackendError* error) {
                            // A failed call leaves the earlier token in place.
                            if (error) {
                                done({false, error->errorMessage});
                                return;
                            }
                            // A field missing from the answer reads as "". An empty token
                            // overwrites the old one and is reported as a failure, while a default
                            // LoginResult means success.
                            token_ = {answer->value("accessToken", ""), answer->value("userId", "")};
                            done(token_.tokenString.empty() ? LoginResult{false, "the sign-in gave no token"}
                                                            : LoginResult{});
                        });
}

// As the sign-in page does it, without a browser: post the account's credentials, take the code
// from the redirect.
void SocialSdk::signInAsAccount(std::function<void(const LoginResult&)> done) {
    // The health call brings up the back-end inside the game when none answers.
    BackendClient::call(backend::api::Health, json::object(), [done](const json*, const BackendError* error) {
        if (error) {
            done({false, error->errorMessage});
            return;
        }
        // Built inside the callback, so no credentials are sent unless the health call succeeded.
        AsyncHttp::Request request;
        request.baseUrl = BackendClient::address();
        request.path = backend::api::SocialSignIn;
        request.contentType = "application/x-www-form-urlencoded";
        // The redirect address is just a form field the sign-in page expects. Nothing has to
        // listen on port 1, as the code is taken from answer.location.
        request.body = "username=" + formEncode(detail_) + "&password=" + formEncode(password_) +
                       "&redirect_uri=" + formEncode("http://127.0.0.1:1/callback") + "&state=automation";
        AsyncHttp::send(std::move(request), [done](const AsyncHttp::Answer& answer) {
            std::string code = codeOf(answer.location);
            // Success needs both a 302 and a code in its redirect; another status, or a redirect
            // without a code, counts as refused. When no answer came at all, the transport's own
            // failure text is passed on.
            if (!answer.reached || answer.status != 302 || code.empty()) {
                done({false, answer.reached ? "the social network refused the sign-in" : answer.failure});
                return;
            }
            exchange(code, done);
        });
    });
}

void SocialSdk::signInWithBrowser(std::function<void(const LoginResult&)> done) {
    // The health call comes first, as in signInAsAccount(), so the browser is not opened on a
    // back-end that does not answer.
    BackendClient::call(backend::api::Health, json::object(), [done](const json*, const BackendError* error) {
        if (error) {
            done({false, error->errorMessage});
            return;
        }
        std::string failure;
        bool started = LoopbackReceiver::start(
            BackendClient::address() + backend::api::SocialSignIn,
            [done](const std::string& code, const std::string& problem) {
                // The listener reports a cancellation as the problem text "cancelled"; here it
                // turns into the cancelled flag with an empty error. Other problems keep their
                // text.
                if (code.empty()) {
                    done({problem == LoopbackReceiver::cancelled,
                          problem == LoopbackReceiver::cancelled ? "" : problem});
                    return;
                }
                exchange(code, done);
            },
            failure);
        if (!started) {
            // start() does not call its callback when it returns false, so the failure is reported
            // here. The text is copied because failure is gone by the time the task runs.
            eng::ServiceQueue::post([done, failure] { done({false, failure}); });
        }
    });
}

void SocialSdk::API(const std::string& path, std::function<void(const GraphResult&)> done) {
    // "/me?fields=first_name" and "me?fields=first_name" are the same query: the slash goes first,
    // then the 2 characters of "me", and "?fields=first_name" is added to the back-end's own path.
    std::string relative = path.rfind('/', 0) == 0 ? path.substr(1) : path;
    if (relative.rfind("me", 0) != 0) {
        eng::ServiceQueue::post([done, path] { done({"unknown graph path " + path, json(), ""}); });
        return;
    }
    AsyncHttp::Request request;
    request.method = "GET";
    request.baseUrl = BackendClient::address();
    request.path = std::string(backend::api::SocialGraphMe) + relative.substr(2);
    request.headers.emplace("Authorization", "Bearer " + token_.tokenString);
    AsyncHttp::send(std::move(request), [done](const AsyncHttp::Answer& answer) {
        GraphResult result;
        result.rawResult = answer.body;
        // With exceptions turned off, a body that is not JSON gives a discarded value. is_object()
        // is false for it, so the error branch falls back to its fixed text; rawResult holds the
        // body as it came.
        json parsed = json::parse(answer.body, nullptr, false);
        if (!answer.reached) {
            result.error = answer.failure;
        } else if (answer.status != 200) {
            result.error = parsed.is_object() ? parsed.value("errorMessage", "graph query failed")
                                              : "graph query failed";
        } else {
            result.resultDictionary = parsed;
        }
        done(result);
    });
}
