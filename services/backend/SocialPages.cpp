/*
 * Serves a small sign-in site that lets a game on the same machine learn who the player is. The
 * browser opens the sign-in page with a redirect address and a state, and the forms carry both
 * along, so the server remembers nothing in between. A successful sign-in or sign-up redirects
 * back with a short-lived code, the token route swaps that code once for an access token, and the
 * profile route answers to the token. Codes and tokens are stored only as SHA-256 digests, so each
 * incoming one is hashed before it is looked up.
 */
#include "services/backend/SocialPages.h"

#include "services/backend/AvatarPicture.h"
#include "services/backend/BackendApi.h"
#include "services/backend/Crypto.h"
#include "services/backend/FieldRules.h"
#include "services/backend/JsonReplies.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

namespace backend {

namespace {

using nlohmann::json;

// Two minutes are enough for the redirect and the exchange that follows it.
constexpr std::int64_t kCodeSeconds = 120;
// Also sent to the client as expiresIn, so both sides agree on the lifetime.
constexpr std::int64_t kTokenSeconds = 2 * 3600;

// Quotes are replaced as well, because the results also go into quoted attributes. Each input
// character is handled once, so the & of an inserted entity is not escaped again.
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// Codes go only to this machine, so a page cannot be used to send them elsewhere.
bool loopbackRedirect(const std::string& uri) {
    // Accepts at most 199 characters.
    if (uri.size() >= 200) {
        return false;
    }
    std::size_t at = std::string::npos;
    // Each prefix ends with the colon, so a port must follow and a longer host name that merely
    // begins with localhost does not match.
    for (const char* host : {"http://127.0.0.1:", "http://localhost:", "http://[::1]:"}) {
        if (uri.rfind(host, 0) == 0) {
            at = std::strlen(host);
        }
    }
    if (at == std::string::npos) {
        return false;
    }
    std::size_t digits = 0;
    while (at < uri.size() && std::isdigit(static_cast<unsigned char>(uri[at]))) {
        ++at;
        ++digits;
    }
    if (digits < 1 || digits > 5 || (at < uri.size() && uri[at] != '/')) {
        return false;
    }
    // No ? or # gets through, so finish and the cancel link can append their own query with a
    // plain ?.
    return std::all_of(uri.begin() + static_cast<std::ptrdiff_t>(at), uri.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '/' || c == '_' || c == '.' || c == '-';
    });
}

// Letters and digits only, so the state can go into a URL without encoding.
bool validState(const std::string& state) {
    return !state.empty() && state.size() <= 128 &&
           std::all_of(state.begin(), state.end(), [](unsigned char c) { return std::isalnum(c); });
}

// Takes raw texts and escapes them itself; callers must not escape first. An empty message leaves
// out the error paragraph.
std::string page(const std::string& redirect, const std::string& state, const std::string& message) {
    std::string r = escapeHtml(redirect), s = escapeHtml(state);
    // Both forms need these fields, since each POST is checked for them again.
    std::string hidden = "<input type=hidden name=redirect_uri value=\"" + r +
                         "\"><input type=hidden name=state value=\"" + s + "\">";
    return "<!doctype html><html><head><meta charset=utf-8><title>Sign in</title><style>"
           "body{font-family:sans-serif;background:#1d3b2a;color:#f4f4f4;display:flex;justify-content:center}"
           "form{background:#2b5a3f;padding:1.5em 2em;margin:1em;border-radius:10px;width:18em}"
           "input{display:block;width:100%;margin:.4em 0 .9em;padding:.4em;box-sizing:border-box}"
           "button{padding:.5em 1.5em}.e{color:#ffb3a7}</style></head><body><div>"
           "<h1>Sign in to play Brassfield</h1>" +
           (message.empty() ? "" : "<p class=e>" + escapeHtml(message) + "</p>") +
           "<form method=post action=\"" + std::string(api::SocialSignIn) + "\">" + hidden +
           "<label>User name<input name=username autofocus></label>"
           "<label>Password<input name=password type=password></label><button>Sign in</button></form>"
           "<form method=post action=\"" +
           std::string(api::SocialSignUp) + "\">" + hidden +
           "<h2>New here?</h2><label>User name<input name=username></label>"
           "<label>First name<input name=first_name></label>"
           "<label>Password<input name=password type=password></label><button>Create account</button></form>"
           "<p><a style=\"color:#f4f4f4\" href=\"" +
           r + "?error=cancelled&amp;state=" + s +
           "\">Cancel and go back to the game</a></p></div></body></html>";
}

std::string bearer(const httplib::Request& req) {
    std::string header = req.get_header_value("Authorization");
    // 7 is the length of the prefix with its space. The prefix must match in upper and lower case;
    // without it the result is empty.
    return header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string{};
}

} // namespace

// The handlers keep a reference to store, so it must outlive the server's use of them. now and
// publicUrl are copied. An empty now means the system clock, in seconds since 1970.
void installSocialPages(httplib::Server& http, BackendStore& store, std::string publicUrl,
                        std::function<std::int64_t()> now) {
    auto clock = [now] {
        return now ? now()
                   : std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    };
    // On failure it has already answered, and the caller just returns. The answer is plain text
    // rather than a redirect, because the address is the very thing that was refused.
    auto checkFlow = [](const httplib::Request& req, httplib::Response& res) {
        std::string redirect = req.get_param_value("redirect_uri"), state = req.get_param_value("state");
        if (!loopbackRedirect(redirect) || !validState(state)) {
            res.status = 400;
            res.set_content("The sign-in link is not valid: it must come back to this machine.",
                            "text/plain");
            return false;
        }
        return true;
    };
    // Needs a request that passed checkFlow, since it puts both parameters into the address
    // unchanged. The code is 16 random bytes, so 32 hex digits, and needs no encoding either.
    auto finish = [&store, clock](const httplib::Request& req, httplib::Response& res, std::int64_t account) {
        std::string code = crypto::randomHex(16);
        store.addSocialCode(crypto::sha256Hex(code), account, clock() + kCodeSeconds);
        res.set_redirect(req.get_param_value("redirect_uri") + "?code=" + code +
                         "&state=" + req.get_param_value("state"));
    };

    http.Get(api::SocialSignIn, [checkFlow](const httplib::Request& req, httplib::Response& res) {
        if (checkFlow(req, res)) {
            res.set_content(page(req.get_param_value("redirect_uri"), req.get_param_value("state"), ""),
                            "text/html");
        }
    });
    http.Post(
        api::SocialSignIn, [&store, checkFlow, finish](const httplib::Request& req, httplib::Response& res) {
            if (!checkFlow(req, res)) {
                return;
            }
            auto account = store.socialAccountByName(req.get_param_value("username"));
            // The missing account is tested first, as the salt and the hash are read from it. Both
            // cases show the same message.
            if (!account ||
                !crypto::sameSecret(crypto::passwordHash(req.get_param_value("password"), account->salt),
                                    account->passwordHash)) {
                res.status = 401;
                res.set_content(page(req.get_param_value("redirect_uri"), req.get_param_value("state"),
                                     "That user name and password do not match."),
                                "text/html");
                return;
            }
            finish(req, res, account->id);
        });
    http.Post(api::SocialSignUp, [&store, checkFlow, finish](const httplib::Request& req,
                                                             httplib::Response& res) {
        if (!checkFlow(req, res)) {
            return;
        }
        std::string username = req.get_param_value("username"), firstName = req.get_param_value("first_name");
        std::string password = req.get_param_value("password"), error;
        std::size_t length = 0;
        // The first broken rule wins, and a still empty error afterwards means that all passed.
        // The first name is counted in code points, the password in bytes.
        if (!rules::entryName(username, 32, error)) {
            error = "User name: " + error;
        } else if (!rules::utf8(firstName, &length) || length < 1 || length > 25) {
            error = "Your first name must be 1 to 25 characters long.";
        } else if (password.size() < 6) {
            error = "Choose a password of at least 6 characters.";
        }
        if (error.empty()) {
            std::string salt = crypto::randomHex(16);
            // The leading 0 only fills the id field; the store returns the real one. No earlier
            // lookup is made for the name: the insert itself reports a taken one by returning
            // none.
            auto id =
                store.addSocialAccount({0, username, crypto::passwordHash(password, salt), salt, firstName});
            if (id) {
                finish(req, res, *id);
                return;
            }
            error = "That user name is taken.";
        }
        res.status = 400;
        res.set_content(page(req.get_param_value("redirect_uri"), req.get_param_value("state"), error),
                        "text/html");
    });
    http.Post(api::SocialToken, [&store, clock](const httplib::Request& req, httplib::Response& res) {
        auto body = replies::objectBody(req, res);
        if (!body) {
            return;
        }
        auto code = replies::textField(*body, "code", res);
        if (!code) {
            return;
        }
        // The code is gone after this call, so sending the same one again ends in the 401 below.
        auto account = store.takeSocialCode(crypto::sha256Hex(*code), clock());
        if (!account) {
            replies::fail(res, 401, "InvalidCode",
                          "the sign-in code is not valid, was used already or has expired");
            return;
        }
        std::string token = crypto::randomHex(32);
        store.addSocialToken(crypto::sha256Hex(token), *account, clock() + kTokenSeconds);
        replies::ok(
            res,
            {{"accessToken", token}, {"userId", std::to_string(*account)}, {"expiresIn", kTokenSeconds}});
    });
    http.Get(api::SocialGraphMe,
             [&store, clock, publicUrl](const httplib::Request& req, httplib::Response& res) {
                 // The store checks the token's expiry; the account is looked up only if a token
                 // was found.
                 auto account = store.socialTokenAccount(crypto::sha256Hex(bearer(req)), clock());
                 auto details = account ? store.socialAccount(*account) : std::nullopt;
                 if (!details) {
                     replies::fail(res, 401, "InvalidToken", "the access token is not valid or has expired");
                     return;
                 }
                 std::string fields = req.get_param_value("fields");
                 json answer{{"id", std::to_string(details->id)}};
                 // A plain substring search, so fields=id,first_name gives the name and
                 // picture.width(200) still counts as picture. The id is sent whatever was asked
                 // for.
                 if (fields.find("first_name") != std::string::npos) {
                     answer["first_name"] = details->firstName;
                 }
                 if (fields.find("picture") != std::string::npos) {
                     answer["picture"] = {
                         {"data",
                          {{"url", publicUrl + api::SocialPicture + std::to_string(details->id) + ".png"},
                           {"width", 200},
                           {"height", 200}}}};
                 }
                 replies::ok(res, answer);
             });
    // At most 18 digits are matched, and 999999999999999999 fits into 64 bits, so stoll can't
    // overflow. Longer numbers don't match the route. No token is needed here, so an image tag can
    // load the picture.
    http.Get(std::string(api::SocialPicture) + R"(([0-9]{1,18})\.png)",
             [&store](const httplib::Request& req, httplib::Response& res) {
                 auto details = store.socialAccount(std::stoll(req.matches[1].str()));
                 if (!details) {
                     replies::fail(res, 404, "NotFound", "no such picture");
                     return;
                 }
                 // Drawn from the user name on each request; 200 must agree with the width and
                 // height given in the profile answer.
                 auto png = avatarPng(details->username, 200);
                 res.set_content(std::string(png.begin(), png.end()), "image/png");
             });
}

} // namespace backend
