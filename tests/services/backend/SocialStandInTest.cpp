/*
 * Tests the social sign-in that the back-end serves itself, in the steps a game client takes. A
 * form post answers with a redirect carrying a code, the code is exchanged for an access token,
 * and the token either logs the player in to the back-end or reads the profile. The signIn helper
 * covers the first step and the tests do the rest through the fixture's post or a client of their
 * own.
 */
#include "tests/services/backend/BackendFixture.h"

using nlohmann::json;

namespace {

class SocialStandInTest : public BackendFixture {
  protected:
    // The sign-in form as a browser posts it; the redirect's code, or the status when refused.
    std::pair<int, std::string> signIn(const char* page, const std::string& fields) {
        // The client does not follow redirects unless told to, so the 302 and its Location header
        // can be read here and nothing has to listen on port 5999.
        httplib::Client client(server_->url());
        auto result = client.Post(page, fields + "&redirect_uri=http://127.0.0.1:5999/callback&state=abc123",
                                  "application/x-www-form-urlencoded");
        if (!result || result->status != 302) {
            // Status 0 stands for no answer at all, which keeps it apart from a refusal by the
            // server.
            return {result ? result->status : 0, ""};
        }
        std::string location = result->get_header_value("Location");
        EXPECT_EQ(location.rfind("http://127.0.0.1:5999/callback?code=", 0), 0u) << location;
        EXPECT_NE(location.find("&state=abc123"), std::string::npos);
        // Takes what lies between "code=" and the next "&": from "callback?code=XYZ&state=abc123"
        // it returns "XYZ".
        auto start = location.find("code=") + 5;
        return {302, location.substr(start, location.find('&') - start)};
    }
};

TEST_P(SocialStandInTest, SignInGivesATokenTheBackEndChecksItself) {
    auto [status, code] = signIn("/social/signup", "username=mia&first_name=Mia&password=secret1");
    ASSERT_EQ(status, 302);
    auto token = post("/social/token", {{"code", code}});
    ASSERT_EQ(token.status, 200);
    EXPECT_EQ(post("/social/token", {{"code", code}}).status, 401); // codes are used once

    std::string access = token.body["accessToken"];
    auto first = post("/api/login/social", {{"titleId", "brassfield"}, {"accessToken", access}});
    ASSERT_EQ(first.status, 200);
    EXPECT_TRUE(first.body["newlyCreated"]);
    // Signing in again gives a new code and a new token, yet must lead to the same player, so the
    // player hangs on the social user and not on the token.
    auto again = signIn("/social/signin", "username=mia&password=secret1");
    auto second =
        post("/api/login/social",
             {{"titleId", "brassfield"},
              {"accessToken", post("/social/token", {{"code", again.second}}).body["accessToken"]}});
    EXPECT_FALSE(second.body["newlyCreated"]);
    EXPECT_EQ(second.body["playerId"], first.body["playerId"]);

    // A made-up token or a user id alone is not an identity.
    EXPECT_EQ(post("/api/login/social", {{"titleId", "brassfield"}, {"accessToken", "1"}}).status, 401);
    // Three hours later the same token that logged in above is refused, so it has expired by then.
    clock_ += 3 * 3600;
    EXPECT_EQ(post("/api/login/social", {{"titleId", "brassfield"}, {"accessToken", access}}).status, 401);
}

TEST_P(SocialStandInTest, GraphAnswersTheFirstNameAndAPicture) {
    // %C3%A9 is é in UTF-8 as a form encodes it. The name has to come back decoded, as "Noé".
    auto code = signIn("/social/signup", "username=noah&first_name=No%C3%A9&password=secret2").second;
    std::string access = post("/social/token", {{"code", code}}).body["accessToken"];
    httplib::Client client(server_->url());
    httplib::Headers auth{{"Authorization", "Bearer " + access}};
    auto name = client.Get("/social/graph/me?fields=first_name", auth);
    ASSERT_TRUE(name);
    EXPECT_EQ(json::parse(name->body)["first_name"], "Noé");
    auto picture = client.Get("/social/graph/me?fields=picture.width(200).height(200)", auth);
    std::string url = json::parse(picture->body)["picture"]["data"]["url"];
    ASSERT_EQ(url.rfind(server_->url(), 0), 0u) << url;
    // The picture address is absolute, while Get wants a path, so the server's own url is cut off
    // the front.
    auto png = client.Get(url.substr(server_->url().size()));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    // A PNG file starts with a byte that is not text, followed by the letters PNG, so the
    // comparison starts at index 1.
    EXPECT_EQ(png->body.substr(1, 3), "PNG");
    EXPECT_EQ(client.Get("/social/graph/me?fields=first_name")->status, 401);
}

TEST_P(SocialStandInTest, RefusesWrongPasswordsTakenNamesAndForeignRedirects) {
    ASSERT_EQ(signIn("/social/signup", "username=zoe&first_name=Zoe&password=secret3").first, 302);
    // A wrong password and an unknown name get the same 401, so the status does not tell whether
    // the name exists.
    EXPECT_EQ(signIn("/social/signin", "username=zoe&password=wrong!").first, 401);
    EXPECT_EQ(signIn("/social/signin", "username=nobody&password=secret3").first, 401);
    EXPECT_EQ(signIn("/social/signup", "username=zoe&first_name=Zed&password=secret4").first, 400);
    httplib::Client client(server_->url());
    for (const char* target :
         {"http://evil.example/cb", "http://127.0.0.1.evil.example:80/cb", "javascript:alert(1)"}) {
        auto page = client.Get(std::string("/social/signin?state=abc&redirect_uri=") + target);
        ASSERT_TRUE(page);
        // The refusal comes when the form is requested, before a password could be typed in.
        EXPECT_EQ(page->status, 400) << target;
    }
    auto page = client.Get("/social/signin?state=abc&redirect_uri=http://127.0.0.1:5999/cb");
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Sign in"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stores, SocialStandInTest, ::testing::Values("sqlite", "postgresql"), storeName);

} // namespace
