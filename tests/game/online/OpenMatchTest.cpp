/*
 * Covers the stored ticket that lets a player return to an interrupted online match, first through
 * OpenMatch directly and then through the menu that offers it. The ticket lives in the prefs with
 * an end time, and a separate returning flag tells the lobby that the player is going back.
 * Forgetting the match clears both.
 */
#include "game/online/OpenMatch.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>

class OpenMatchTest : public TempPrefs {};

TEST_F(OpenMatchTest, AMatchIsRememberedUntilItIsOverOrItsTimeHasPassed) {
    const SeatTicket ticket{"room-4", 2, "00112233445566778899aabbccddeeff", 30};
    EXPECT_FALSE(OpenMatch::stored());
    OpenMatch::remember(ticket, 180);
    EXPECT_EQ(OpenMatch::stored(), ticket);

    OpenMatch::setReturning(true);
    EXPECT_TRUE(OpenMatch::returning());
    OpenMatch::forget();
    EXPECT_FALSE(OpenMatch::stored());
    EXPECT_FALSE(OpenMatch::returning());

    // A match whose clock, grace and margin have all run out is not offered, and is dropped.
    OpenMatch::remember(ticket, -1000);
    // Expiry has to remove the stored data too, so the pref key is checked as well as the answer.
    EXPECT_FALSE(OpenMatch::stored());
    EXPECT_FALSE(eng::PlayerPrefs::hasKey(prefkeys::OpenMatchSecret));

    // A damaged time reads as passed.
    OpenMatch::remember(ticket, 180);
    // Overwrites the good time just stored, so the unreadable text is the only reason to refuse
    // the ticket.
    eng::PlayerPrefs::setString(prefkeys::OpenMatchUntil, "soon");
    EXPECT_FALSE(OpenMatch::stored());
}

class OpenMatchMenuTest : public ScreenFixture {
  protected:
    void openMenuWithAMatchStored() {
        // Stored before the menu loads, so the offer is there when the menu comes up.
        OpenMatch::remember({"room-4", 2, "00112233445566778899aabbccddeeff", 30}, 180);
        ASSERT_TRUE(eng::SceneManager::loadNow("Menu-c#"));
        frames(40); // the menu's tap gate opens
    }
};

TEST_F(OpenMatchMenuTest, TheMenuOffersTheOpenMatchAndReturningGoesBackOnline) {
    openMenuWithAMatchStored();
    ASSERT_NE(eng::GameObject::find("OpenMatchPlane"), nullptr) << "offered";
    // Set to 1 beforehand so that the 0 expected at the end proves that returning switches league
    // play off.
    eng::PlayerPrefs::setInt(prefkeys::IsLeague, 1);
    // An empty scene takes the lobby's place, so no lobby code runs and the returning flag can
    // still be read afterwards.
    eng::SceneManager::registerScene("Login-c#", 3, [] {});
    tap("ReturnToMatchBtn");
    frames(5);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Login-c#");
    EXPECT_TRUE(OpenMatch::returning());
    EXPECT_EQ(eng::PlayerPrefs::getInt(prefkeys::GameMode), 3);
    EXPECT_EQ(eng::PlayerPrefs::getInt(prefkeys::IsOnline), 1);
    EXPECT_EQ(eng::PlayerPrefs::getInt(prefkeys::IsLeague), 0);
}

TEST_F(OpenMatchMenuTest, LeavingTheMatchForgetsItAndNothingIsOfferedWithoutOne) {
    openMenuWithAMatchStored();
    tap("ForgetMatchBtn");
    frames(2);
    EXPECT_EQ(eng::GameObject::find("OpenMatchPlane"), nullptr);
    EXPECT_FALSE(OpenMatch::stored());
    // Loading the menu again shows that the offer stays away and was not merely hidden by the tap.
    ASSERT_TRUE(eng::SceneManager::loadNow("Menu-c#"));
    frames(2);
    EXPECT_EQ(eng::GameObject::find("OpenMatchPlane"), nullptr);
}
