#include "game/pitch/ConfigController.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/MatchFixture.h"

#include <set>

using eng::GameObject;
using eng::PlayerPrefs;
using Side = ConfigController::Side;
using Type = eng::InputEvent::Type;

namespace {

std::string notInBuildList(const std::string& scene) {
    return "Scene '" + scene + "' couldn't be loaded because it is not in the build list";
}

} // namespace

// The set-up screen driven through taps, as a player's finger would.
class ConfigControllerTest : public MatchFixture {
  protected:
    ConfigController& open() {
        EXPECT_TRUE(eng::SceneManager::loadNow("Config-c#"));
        frames(1);
        return *GameObject::find("ConfigController")->getComponent<ConfigController>();
    }

    // Press and release over the object, then let its press animation finish so the gate is open.
    void tap(const std::string& name, int times = 1) {
        for (int i = 0; i < times; ++i) {
            auto* object = GameObject::find(name);
            ASSERT_NE(object, nullptr) << name;
            eng::Vec3 p = eng::Camera::main()->worldToScreenPoint(object->transform().position());
            const eng::InputEvent down{Type::PointerDown, 0, {p.x, p.y}};
            engine_->runFrame(kFrame, {&down, 1});
            const eng::InputEvent up{Type::PointerUp, 0, {p.x, p.y}};
            engine_->runFrame(kFrame, {&up, 1});
            frames(12);
        }
    }

    static float startAlpha() {
        return GameObject::find("Btn-Start")->getComponent<eng::MeshRenderer>()->material.colour.w;
    }
    static bool startCollider() {
        return GameObject::find("Btn-Start")->getComponent<eng::Collider>()->enabled;
    }
};

TEST_F(ConfigControllerTest, TwoPlayerStartWritesExactlyWhatWasPicked) {
    PlayerPrefs::setInt(prefkeys::GameMode, 1);
    PlayerPrefs::setInt(prefkeys::shopTeam(1), 1);
    PlayerPrefs::setInt(prefkeys::shopTeam(3), 1);
    PlayerPrefs::setInt(prefkeys::shopFormation(1), 1);
    PlayerPrefs::setInt(prefkeys::shopFormation(2), 1);
    PlayerPrefs::setInt(prefkeys::shopStadium(4), 1);
    auto& c = open();
    EXPECT_TRUE(GameObject::find("p2-TBR")); // both sides, the duration and the stadium are offered
    EXPECT_TRUE(GameObject::find("FieldBtnRight"));

    tap("p1-FBR", 2); // formation 2
    tap("p1-LBR");    // clubs: back to the category's first team, the formation kept
    EXPECT_EQ(c.p1TeamsOfSelectedCategory.front(), 1);
    EXPECT_EQ(c.teamId(Side::One), 1);
    EXPECT_EQ(c.p1FormationCounter, 2);
    EXPECT_EQ(c.p1CategoryLabel->text, "Clubs");
    tap("p1-TBR"); // team 3
    EXPECT_EQ(c.teamId(Side::One), 3);

    tap("p2-LBL"); // nationals wraps back to fantasy
    EXPECT_EQ(c.p2CategoryLabel->text, "Fantasy");
    tap("p2-TBL"); // from the first team of the category to its last
    EXPECT_EQ(c.teamId(Side::Two), 45);
    tap("durationBtnLeft"); // wraps to the longest
    EXPECT_EQ(c.gameTimeLabel->text, "5 Min");
    tap("FieldBtnRight", 4); // past the locked 2 and 3 to the bought 4
    EXPECT_TRUE(c.startEnabled());

    tap("Btn-Start");
    EXPECT_TRUE(GameObject::find("LoadingPlane"));
    // the loading plane fades in over the screen
    float shown =
        GameObject::find("LoadingPlane-Shade")->getComponent<eng::MeshRenderer>()->material.colour.w;
    EXPECT_GT(shown, 0.2f);
    EXPECT_LT(shown, 1.0f);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerFlag), 3);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerFormation), 2);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::Player2Flag), 45);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::OpponentFlag), 45);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::Player2Formation), 0);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::OpponentFormation), 0);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::GameTime), 2);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::GameStadium), 4);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Config-c#"); // the match follows half a second later
    seconds(0.5);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Game-c#");
}

TEST_F(ConfigControllerTest, LockedFormationOrStadiumKeepsStartFromActingUntilOwned) {
    PlayerPrefs::setInt(prefkeys::GameMode, 1);
    auto& c = open();
    EXPECT_TRUE(startCollider());
    EXPECT_FLOAT_EQ(startAlpha(), 1);

    tap("p2-FBR"); // formation 1 is not owned
    EXPECT_TRUE(c.p2FormationLock->activeSelf());
    EXPECT_FALSE(startCollider());
    EXPECT_FLOAT_EQ(startAlpha(), 0.3f);
    tap("Btn-Start");
    EXPECT_FALSE(PlayerPrefs::hasKey(prefkeys::GameTime));
    tap("p2-FBL"); // back to an owned formation
    EXPECT_TRUE(startCollider());
    EXPECT_FLOAT_EQ(startAlpha(), 1);

    tap("FieldBtnRight", 2); // stadium 2: free, yet not owned until taken in the shop
    EXPECT_TRUE(c.soccerFieldLock->activeSelf());
    EXPECT_TRUE(eng::Log::contains("Stadium (2) state is: 0"));
    tap("Btn-Start");
    EXPECT_FALSE(PlayerPrefs::hasKey(prefkeys::GameStadium));

    PlayerPrefs::setInt(prefkeys::shopStadium(2), 1); // taken in the shop
    tap("FieldBtnLeft");
    tap("FieldBtnRight");
    EXPECT_FALSE(c.soccerFieldLock->activeSelf());
    EXPECT_TRUE(eng::Log::contains("Player has already purchased this stadium!"));
    tap("Btn-Start");
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::GameStadium), 2);
}

TEST_F(ConfigControllerTest, AgainstTheComputerOnlyPlayerOnesTeamIsOfferedAndTheComputerDrawsAnother) {
    std::set<int> drawn;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        eng::Random::seed(seed);
        auto& c = open();
        for (const char* hidden :
             {"P2-TeamSel", "P2-FormationSel", "P2-CategorySel", "TimeSel", "FieldSelection"}) {
            EXPECT_EQ(GameObject::find(hidden), nullptr) << hidden;
        }
        EXPECT_EQ(c.p1TeamSel->transform().localPosition(), (eng::Vec3{0, 5.5f, -1}));
        EXPECT_EQ(c.p1FormationSel->transform().localPosition(), (eng::Vec3{0, -6.4f, -1}));
        EXPECT_EQ(c.p1CategorySel->transform().localPosition(), (eng::Vec3{0, 0.1f, -1}));
        EXPECT_GE(c.p2TeamCounter, 1);
        EXPECT_LT(c.p2TeamCounter, static_cast<int>(c.p2TeamsOfSelectedCategory.size()));
        drawn.insert(c.teamId(Side::Two));
        EXPECT_EQ(c.p2FormationCounter, 0);
    }
    EXPECT_GT(drawn.size(), 2u);
    EXPECT_EQ(ConfigController::getTeamIdFromCategory(99, {4, 7}), 4);
    EXPECT_EQ(ConfigController::getTeamIdFromCategory(-1, {4, 7}), 4);
}

TEST_F(ConfigControllerTest, StartLeadsWhereTheModeGoes) {
    struct Case {
        std::vector<std::pair<const char*, int>> prefs;
        const char* next;
    };
    const Case cases[] = {
        {{{prefkeys::GameMode, 0}, {prefkeys::IsLeague, 1}}, "LeagueSelection"},
        {{{prefkeys::GameMode, 0}, {prefkeys::IsCrazyMode, 1}}, "Game-c#"},
        {{{prefkeys::GameMode, 0}, {prefkeys::IsTournament, 1}}, "Tournament-c#"},
        {{{prefkeys::GameMode, 3}, {prefkeys::IsOnline, 1}}, "Login-c#"},
    };
    for (const Case& test : cases) {
        PlayerPrefs::deleteAll();
        eng::Log::clear();
        for (auto [key, value] : test.prefs) {
            PlayerPrefs::setInt(key, value);
        }
        open();
        tap("Btn-Start");
        seconds(0.6);
        bool reached = eng::SceneManager::activeSceneName() == test.next ||
                       eng::Log::contains(notInBuildList(test.next));
        EXPECT_TRUE(reached) << test.next;
    }

    // online and tournament set-ups choose only player 1's team, under their own heading
    PlayerPrefs::deleteAll();
    PlayerPrefs::setInt(prefkeys::GameMode, 3);
    PlayerPrefs::setInt(prefkeys::IsOnline, 1);
    auto& online = open();
    EXPECT_EQ(online.p1LabelText->getComponent<eng::TextMesh>()->text, "Select your team");
    EXPECT_EQ(GameObject::find("P2-TeamSel"), nullptr);

    // a tournament under way goes straight back to its bracket
    PlayerPrefs::deleteAll();
    eng::Log::clear();
    PlayerPrefs::setInt(prefkeys::IsTournament, 1);
    PlayerPrefs::setInt(prefkeys::TorunamentLevel, 1);
    EXPECT_TRUE(eng::SceneManager::loadNow("Config-c#"));
    frames(1); // the set-up screen hands over to the bracket at once
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Tournament-c#");

    // the back key leaves for the menu
    PlayerPrefs::deleteAll();
    eng::Log::clear();
    open();
    const eng::InputEvent back{Type::KeyDown, 0, {}, eng::Key::Escape};
    engine_->runFrame(kFrame, {&back, 1});
    frames(1);
    EXPECT_TRUE(eng::Log::contains(notInBuildList("Menu-c#")));
}
