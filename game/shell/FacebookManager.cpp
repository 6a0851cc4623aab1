/*
 * Runs a chain of asynchronous social-network calls: initialise, sign in, fetch the first name,
 * fetch the picture address. Each step starts the next from its own callback and carries the
 * listener along in a ListenerRef. Results are written to the BackendManager singleton on the way,
 * and the chain ends in one success, cancel or error call if the listener is still there.
 */
#include "game/shell/FacebookManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/BackendManager.h"
#include "game/shell/interfaces/ListenerRef.h"
#include "services/social/SocialSdk.h"

namespace {

using Brassfield::Scripts::interfaces::IFacebookLogin;
using Brassfield::Scripts::interfaces::ListenerRef;
using eng::Log;
using nlohmann::json;

// The reference is tested at the moment of reporting, because the callback runs later than the
// call that captured it.
void fail(const ListenerRef<IFacebookLogin>& listener, const std::string& text) {
    if (listener) {
        listener->FacebookError(text);
    }
}

} // namespace

void FacebookManager::GetFacebookToken(IFacebookLogin* listener) {
    // Once the SDK is initialised the sign-in is always requested again; only the first
    // initialisation below can skip it for a user who is already logged in.
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        Login(listener);
        return;
    }
    SocialSdk::Init([listener = ListenerRef<IFacebookLogin>(listener)] {
        SocialSdk::ActivateApp();
        if (SocialSdk::IsLoggedIn()) {
            GetPlayerName(listener.get());
        } else {
            Login(listener.get());
        }
    });
}

void FacebookManager::Login(IFacebookLogin* listener) {
    SocialSdk::LogInWithReadPermissions(
        {"public_profile", "email"},
        [listener = ListenerRef<IFacebookLogin>(listener)](const SocialSdk::LoginResult& result) {
            // Cancelling is tested before the error text, so a result that carries both is
            // reported as a cancel.
            if (result.cancelled) {
                if (listener) {
                    listener->FacebookCancel();
                }
                return;
            }
            if (!result.error.empty()) {
                fail(listener, result.error);
                return;
            }
            // The user id is stored before the name is requested, so it stays set even if a later
            // step fails.
            BackendManager::GetInstanse().facebookId = SocialSdk::currentAccessToken().userId;
            GetPlayerName(listener.get());
        });
}

void FacebookManager::GetPlayerName(IFacebookLogin* listener) {
    SocialSdk::API("me?fields=first_name", [listener = ListenerRef<IFacebookLogin>(listener)](
                                               const SocialSdk::GraphResult& result) {
        // The type test comes first because value() throws on JSON that is not an object. A
        // missing or unusable name becomes null and is caught by the string test below.
        const json& name = result.resultDictionary.is_object()
                               ? result.resultDictionary.value("first_name", json())
                               : json();
        if (!result.error.empty() || !name.is_string()) {
            // Without a name the login cannot finish; the screen must not wait forever.
            Log::info(result.error.empty() ? "first name missing in the answer" : result.error);
            fail(listener, "Facebook Name error");
            return;
        }
        // The name is kept twice: in the preferences, which outlast the run, and in the login
        // state for this session.
        eng::PlayerPrefs::setString(prefkeys::PlayerName, name.get<std::string>());
        BackendManager::GetInstanse().playerName = name.get<std::string>();
        GetProfilePicture(listener.get());
    });
}

void FacebookManager::GetProfilePicture(IFacebookLogin* listener) {
    SocialSdk::API("/me?fields=picture.width(200).height(200)",
                   [listener = ListenerRef<IFacebookLogin>(listener)](const SocialSdk::GraphResult& result) {
                       if (!result.error.empty()) {
                           Log::info(result.error);
                           fail(listener, "Facebook Picture error");
                           return;
                       }
                       // With exceptions turned off, malformed text gives a discarded value, which
                       // is not an object, so one test covers both bad JSON and an unexpected
                       // shape.
                       json answer = json::parse(result.rawResult, nullptr, false);
                       if (!answer.is_object()) {
                           Log::info("profile pic request result NULL");
                           fail(listener, "Facebook Picture error");
                           return;
                       }
                       Log::info("profile pic request result not null");
                       const json* url = &answer;
                       // Walks down one key at a time: for {"picture":{"data":{"url":"x"}}} the
                       // pointer moves from the whole answer to picture, to data, and ends on "x".
                       // A missing key or a level that is not an object makes it null and ends the
                       // walk.
                       for (const char* step : {"picture", "data", "url"}) {
                           url = url->is_object() && url->contains(step) ? &(*url)[step] : nullptr;
                           if (!url) {
                               break;
                           }
                       }
                       auto& manager = BackendManager::GetInstanse();
                       // A missing picture address does not fail the login: the listener is still
                       // told of success. Only a failed request or an unreadable answer counts as
                       // a picture error.
                       manager.avatarMyUrl = url && url->is_string() ? url->get<std::string>() : "";
                       Log::info("My avatar " + manager.avatarMyUrl);
                       if (listener) {
                           listener->FacebookSuccess();
                       }
                   });
}

std::string FacebookManager::currentAccessToken() {
    return SocialSdk::currentAccessToken().tokenString;
}
