/*
 * Logs the player in to the game server and moves the profile between the device's preferences and
 * the cloud. Guest and Facebook logins meet in loggedIn, which stores the player id and ticket
 * before the chain goes on. A new account first uploads a zeroed record; after that both kinds of
 * account run FinishLoginProcess and end in updateUserPrefs, which downloads the record and
 * reports LoginSuccess. Name and login-type uploads run beside this chain and only log their
 * outcome. Listeners are held through the asynchronous calls as a ListenerRef, which is tested
 * before it is used.
 */
#include "game/shell/BackendRequester.h"

#include "engine/core/DeviceIdentifier.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/XpManager.h"
#include "game/shell/BackendManager.h"
#include "game/shell/CloudRecord.h"
#include "game/shell/FacebookManager.h"
#include "game/shell/ServiceSettings.h"
#include "game/shell/interfaces/ListenerRef.h"
#include "services/backend/BackendApi.h"
#include "services/cloud/BackendClient.h"

namespace {

using Brassfield::Scripts::interfaces::ListenerRef;
using eng::Log;
using eng::PlayerPrefs;
using nlohmann::json;
using LoginRef = ListenerRef<Brassfield::Scripts::interfaces::IBackendLogin>;

constexpr const char* kGuest = "Guest";
constexpr const char* kFacebook = "Facebook";

// Only the start of the custom id reaches the log: the id is the guest's password.
std::string redacted(const std::string& id) {
    return id.substr(0, 6) + "… (" + std::to_string(id.size()) + " characters)";
}

// Login failures are reported through here, so the test for a listener that is null or gone stands
// in one place.
void loginError(const LoginRef& listener, const BackendError& error) {
    if (listener) {
        listener->LoginError(error);
    }
}

// Gives a failure found on the device the same shape as a server error, so a listener handles both
// in one way.
BackendError localError(const std::string& call, const std::string& message) {
    BackendError error;
    error.call = call;
    error.error = "ClientError";
    error.errorMessage = message;
    return error;
}

// After a login answer: keep the ticket and the player id, then the new-account or finish step.
void loggedIn(const json& answer, const LoginRef& listener, const std::string& loginMode, const char* newText,
              const char* existingText) {
    // A missing key yields a null json, which fails the string test below just as a value of the
    // wrong type does.
    const json& id = answer.value("playerId", json());
    const json& ticket = answer.value("sessionTicket", json());
    if (!id.is_string() || !ticket.is_string()) {
        loginError(listener, localError(backend::api::LoginWithCustomId,
                                        "the game server's login answer is incomplete"));
        return;
    }
    Log::info(id.get<std::string>());
    // Id and ticket must be stored before the chain goes on: updateUserPrefs asks for the profile
    // by backendId, and updateCloudData refuses to upload without a ticket.
    BackendManager::GetInstanse().backendId = id.get<std::string>();
    BackendClient::setTicket(ticket.get<std::string>());
    // A missing flag counts as an existing account, so the device's counters are not set to zero
    // without a clear sign that the account is new.
    if (answer.value("newlyCreated", false)) {
        Log::info(newText);
        BackendRequester::setInitNewAccountData(listener.get(), loginMode);
    } else {
        Log::info(existingText);
        BackendRequester::FinishLoginProcess(listener.get(), loginMode);
    }
}

// Sends the entries as the player's data, readable as "Public". The callback gets null on success
// and the error otherwise; it is called without a test, so it must not be empty.
void uploadUserData(json entries, std::function<void(const BackendError*)> done) {
    BackendClient::call(backend::api::UpdateUserData,
                        {{"data", std::move(entries)}, {"permission", "Public"}},
                        [done = std::move(done)](const json*, const BackendError* error) { done(error); });
}

// A guest's name is made once and then reused from the preferences. Six numbers of one to four
// digits follow "Player", so it has 12 to 30 characters; updateDisplayName cuts the longer ones to
// 25 for the server, while the device keeps the full name.
std::string guestName() {
    if (PlayerPrefs::hasKey(prefkeys::GuestPlayerName)) {
        return PlayerPrefs::getString(prefkeys::GuestPlayerName);
    }
    std::string name = "Player";
    for (int i = 0; i < 6; ++i) {
        name += std::to_string(eng::Random::range(0, 9999));
    }
    PlayerPrefs::setString(prefkeys::GuestPlayerName, name);
    PlayerPrefs::save();
    return name;
}

} // namespace

// The stored custom id wins over a newly built one, so later logins reach the same account. Only
// when none is stored is it built from the device identifier and kept.
void BackendRequester::LoginAsGuest(IBackendLogin* listener) {
    std::string customId;
    if (PlayerPrefs::hasKey(prefkeys::unique_identifier)) {
        customId = PlayerPrefs::getString(prefkeys::unique_identifier);
    } else {
        std::string device = eng::DeviceIdentifier::get();
        // Without this check the id would be the bare "uid", the same on each device that has no
        // identifier, and those players would share one account.
        if (device.empty()) {
            loginError(listener, localError(backend::api::LoginWithCustomId,
                                            "this device has no identifier to log in with"));
            return;
        }
        customId = device + "uid";
        PlayerPrefs::setString(prefkeys::unique_identifier, customId);
    }
    Log::info("UNIQUE IDENTIFIER: " + redacted(customId));
    BackendClient::call(backend::api::LoginWithCustomId,
                        {{"titleId", ServiceSettings::backendTitleId()}, {"customId", customId}},
                        [listener = LoginRef(listener)](const json* answer, const BackendError* error) {
                            // The error is tested first because the answer is dereferenced without
                            // a test of its own below.
                            if (error) {
                                loginError(listener, *error);
                                return;
                            }
                            loggedIn(*answer, listener, kGuest, "(new account created)",
                                     "(existing guest account)");
                        });
}

// The access token is read when the request is made, so the Facebook login must have come before.
// From loggedIn on, the path is the guest's, but the mode kFacebook makes FinishLoginProcess keep
// the name that BackendManager already has.
void BackendRequester::LoginWithFacebook(IBackendLogin* listener) {
    BackendClient::call(backend::api::LoginWithSocialToken,
                        {{"titleId", ServiceSettings::backendTitleId()},
                         {"accessToken", FacebookManager::currentAccessToken()}},
                        [listener = LoginRef(listener)](const json* answer, const BackendError* error) {
                            if (error) {
                                Log::info("Error logging in player with custom ID:");
                                Log::info(error->errorMessage);
                                loginError(listener, *error);
                                return;
                            }
                            loggedIn(*answer, listener, kFacebook, "(new account)", "(existing account)");
                        });
}

// Zeroes the seven counters on the device, then uploads the matching zero record. The login goes
// on only from the upload's answer, so that the download at the end of the chain finds a record.
void BackendRequester::setInitNewAccountData(IBackendLogin* listener, const std::string& loginMode) {
    for (const char* key : {prefkeys::PlayerNormalWins, prefkeys::PlayerTournamentWins,
                            prefkeys::PlayerTournamentCup, prefkeys::PlayerMoney, prefkeys::PlayerPowerToken,
                            prefkeys::PlayerTimeToken, prefkeys::PlayerAimToken}) {
        PlayerPrefs::setInt(key, 0);
    }
    // The record travels as JSON text inside the entry "data", not as nested JSON; updateUserPrefs
    // expects a string there and parses it.
    uploadUserData({{"data", CloudRecord::initial().dump()}},
                   [listener = LoginRef(listener), loginMode](const BackendError* error) {
                       if (error) {
                           Log::info("Initial data add error " + error->errorMessage);
                           loginError(listener, *error);
                           return;
                       }
                       Log::info("Initial data added");
                       FinishLoginProcess(listener.get(), loginMode);
                   });
}

// Settles the player's name, then starts three requests without waiting between them: display
// name, login data and the profile download. Only the download decides what the listener hears.
void BackendRequester::FinishLoginProcess(IBackendLogin* listener, const std::string& loginMode) {
    auto& manager = BackendManager::GetInstanse();
    if (loginMode == kGuest) {
        // A guest's name replaces whatever the manager held. A Facebook player keeps the manager's
        // name, and the stored one is used only when that is empty.
        manager.playerName = guestName();
    } else if (manager.playerName.empty()) {
        manager.playerName = PlayerPrefs::getString(prefkeys::PlayerName);
    }
    const std::string name = manager.playerName;
    Log::info("player name inserted as  : " + name);
    updateDisplayName(name);

    PlayerPrefs::setString(prefkeys::LoggedType, loginMode);
    PlayerPrefs::setString(prefkeys::PlayerName, name);
    json entries{{"LoggedType", loginMode}, {"PlayerName", name}};
    if (loginMode == kFacebook) {
        entries["FacebookID"] = manager.facebookId;
    }
    uploadUserData(std::move(entries), [](const BackendError* error) {
        Log::info(error ? "Data updated error " + error->errorMessage
                        : std::string("Data updated successfull "));
    });
    updateUserPrefs(listener);
}

// Fetches the profile by backendId and copies its economy record into the preferences. Only a
// failed request counts as a login error; an absent or unreadable record still ends in
// LoginSuccess.
void BackendRequester::updateUserPrefs(IBackendLogin* listener) {
    BackendClient::call(
        backend::api::GetUserData, {{"playerId", BackendManager::GetInstanse().backendId}},
        [listener = LoginRef(listener)](const json* answer, const BackendError* error) {
            if (error) {
                Log::info("Error in update user prefs");
                Log::info(error->errorMessage);
                loginError(listener, *error);
                return;
            }
            const json data = answer->value("data", json::object());
            // The order of the tests matters: value() throws on anything but an object, so
            // is_object has to come before it.
            if (!data.contains("data") || !data["data"].is_object() ||
                !data["data"].value("value", json()).is_string()) {
                // A profile without a record (its first upload failed) keeps what the device has.
                Log::warning("The cloud profile has no economy record; the device's values are kept");
            } else {
                // With exceptions turned off, broken text gives a discarded value instead of a
                // throw; that is not an object, so it ends in the warning below.
                json record = json::parse(data["data"]["value"].get<std::string>(), nullptr, false);
                std::string skipped;
                if (record.is_object()) {
                    CloudRecord::toPrefs(record, skipped);
                } else {
                    Log::warning(
                        "The cloud profile's economy record cannot be read; the device's values are kept");
                }
                if (!skipped.empty()) {
                    Log::warning("Cloud record fields that are not numbers were skipped: " + skipped);
                }
            }
            if (listener) {
                listener->LoginSuccess();
            }
        });
}

// Starts two independent uploads, the economy record and the leaderboard statistic. The listener
// hears only about the first; the outcome of the second is just logged.
void BackendRequester::updateCloudData(IBackendRequest* listener) {
    ListenerRef<IBackendRequest> ref(listener);
    if (!BackendClient::hasTicket()) {
        // Without a login there is no profile to upload to; the device keeps the values.
        BackendError error = localError(backend::api::UpdateUserData, "not logged in to the game server");
        Log::info("Error in update user prefs");
        Log::info(error.errorMessage);
        if (ref) {
            ref->RequestError(error);
        }
        return;
    }
    uploadUserData({{"data", CloudRecord::fromPrefs().dump()}}, [ref](const BackendError* error) {
        if (error) {
            Log::info("Error in update user prefs");
            Log::info(error->errorMessage);
            if (ref) {
                ref->RequestError(*error);
            }
            return;
        }
        Log::info("User data updated in the cloud");
        if (ref) {
            ref->RequestSuccess();
        }
    });
    // The cast drops any fraction, since the statistic is sent as a whole number.
    int xp = static_cast<int>(XpManager::getCurrentLevel().y);
    json statistic{{"statisticName", BackendManager::GetInstanse().leaderboardStatisticName}, {"value", xp}};
    BackendClient::call(backend::api::UpdateStatistics, {{"statistics", json::array({statistic})}},
                        [](const json*, const BackendError* error) {
                            Log::info(error ? "error in updatePlayerStatics : " + error->GenerateErrorReport()
                                            : std::string("player statics updated"));
                        });
}

// Only the copy sent to the server is shortened; the name in the preferences and in BackendManager
// stays whole.
void BackendRequester::updateDisplayName(const std::string& name) {
    BackendClient::call(
        backend::api::UpdateDisplayName, {{"displayName", Truncate(name, maxDisplayNameLength)}},
        [](const json*, const BackendError* error) {
            Log::info(error ? "Title Display name updated error: " + error->GenerateErrorReport()
                            : std::string("Title Display name updated successfully"));
        });
}

// The callback gets either the entries and a null error, or null entries and the error. The list
// lives only during the call, so a receiver that needs it later must copy it.
void BackendRequester::getLeaderboard(const std::string& statistic, int count, LeaderboardDone done) {
    BackendClient::call(
        backend::api::GetLeaderboard,
        {{"statisticName", statistic}, {"startPosition", 0}, {"maxResultsCount", count}},
        [done = std::move(done)](const json* answer, const BackendError* error) {
            if (error) {
                done(nullptr, error);
                return;
            }
            std::vector<LeaderboardEntry> entries;
            for (const auto& item : answer->value("leaderboard", json::array())) {
                // Items that are not objects are left out, so the list can be shorter than the
                // answer. A missing name becomes empty and a missing value 0.
                if (item.is_object()) {
                    entries.push_back({item.value("displayName", ""), item.value("statValue", 0)});
                }
            }
            done(&entries, nullptr);
        });
}

std::string BackendRequester::Truncate(const std::string& value, std::size_t maxLength) {
    // Characters, not bytes: a name is never cut inside a UTF-8 sequence.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A byte of the form 10xxxxxx continues a character; any other byte starts one and is
        // counted. With "añb" and a limit of 2, the count is already 2 when b starts at byte 3, so
        // the first 3 bytes, "añ", are returned.
        if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80 && characters++ == maxLength) {
            return value.substr(0, i);
        }
    }
    return value;
}
