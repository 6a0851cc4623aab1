/*
 * Tests the figure on the menu: one component dresses the standard character at random from lists,
 * the other may replace it with a special team model and show that team's badge. Most tests build
 * the figure by hand and give every choice its own colour or number of parts, so the result shows
 * what was picked. The lists are filled after the components are added, and the choices are made
 * in the frames that follow, so build() has to come before frames(). The last test loads the real
 * menu scene.
 */
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneManager.h"
#include "game/pitch/CppController.h"
#include "game/scenes/MenuCharacterBuilder.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/UnitBuilder.h"
#include "game/shell/MenuCharacterRandomizer.h"
#include "game/shell/MenuCharacterSelector.h"
#include "game/shell/MenuFigurePose.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <set>

using eng::GameObject;
using eng::Material;

namespace {

// The colour of a part, by its path of names below `root`.
eng::Vec4 colourOf(GameObject& root, std::initializer_list<const char*> path) {
    // Once a name is not found the pointer stays null through the rest of the path, so a wrong
    // path fails the test and yields a zero colour instead of crashing.
    const eng::Transform* at = &root.transform();
    for (const char* name : path) {
        at = at ? at->find(name) : nullptr;
    }
    EXPECT_NE(at, nullptr);
    return at ? at->gameObject().getComponent<eng::Renderer>()->material.colour : eng::Vec4{};
}

// The red value is the label that tells one material from another; the other channels are the same
// for all.
Material tint(float r) {
    return scenes::plainMaterial({r, 0.5f, 0.5f, 1});
}

class MenuCharacterTest : public ScreenFixture {
  protected:
    // A standard figure with the randomizer and the selector on its anchor, as the menu has them.
    void build(std::vector<GameObject*> customModels) {
        anchor_ = scenekit::object("MenuCharacter", "Untagged", {3, -2, -1});
        scenes::FigureLook look;
        look.uniform = scenes::uniformMaterials()[0];
        look.face = scenes::faceMaterials()[0];
        look.hairModel = scenes::menuHairModels()[0];
        look.hairColour = scenes::hairColourMaterials()[0];
        figure_ = scenes::buildMenuFigure("MenuPlayer", look, anchor_);
        head_ = &figure_->transform().find("PlayerHead")->gameObject();
        // Sits on the head, so it disappears from view with it, yet the selector is expected to
        // switch it off in its own right.
        cap_ = scenekit::object("Cap_01", "Untagged", {0, 0, 0}, head_);
        // Made without a parent, unlike the rest of the figure, so destroying the anchor does not
        // remove it.
        logo_ = scenekit::disc("GameLogo", {0, 0, 1}, 1, {1, 1, 1, 1});
        randomizer_ = anchor_->addComponent<MenuCharacterRandomizer>();
        randomizer_->modelBody = &figure_->transform().find("PlayerBody")->gameObject();
        randomizer_->modelHair = &head_->transform().find("Hair")->gameObject();
        randomizer_->availableFaces = {tint(0.1f), tint(0.2f), tint(0.3f)};
        randomizer_->availableUniforms = {tint(0.6f), tint(0.7f)};
        randomizer_->availableHairColors = {tint(0.8f), tint(0.9f)};
        // One part against two, so counting the visible parts tells which shape was chosen.
        randomizer_->availableHairModels = {{{eng::Mesh::Sphere, {0, 0.1f, 0}, {0.3f, 0.1f, 0.3f}}},
                                            {{eng::Mesh::Box, {0, 0.15f, 0}, {0.05f, 0.1f, 0.2f}},
                                             {eng::Mesh::Box, {0, 0.2f, 0}, {0.05f, 0.05f, 0.05f}}}};
        selector_ = anchor_->addComponent<MenuCharacterSelector>();
        selector_->playerBody = randomizer_->modelBody;
        selector_->playerHead = head_;
        selector_->gameLogo = logo_;
        // The badge tints run from 0.01 for team 0 to 0.05 for team 4, so the red value gives the
        // team away.
        for (int team = 0; team < 5; ++team) {
            selector_->availableTeamLogos.push_back(tint(0.01f * static_cast<float>(team + 1)));
        }
        selector_->customUnitPrefabs = std::move(customModels);
    }

    // A registered special model of `team`, with an inactive template as the menu keeps it.
    static GameObject* specialModel(const std::string& name, int team) {
        // Captures by value, because the registry keeps the factory after this call has returned.
        eng::Prefabs::Factory factory = [name, team] {
            auto* model = scenekit::disc(name, {0, 0, 0}, 1, {1, 1, 1, 1});
            model->addComponent<CppController>()->teamIndex = team;
            return model;
        };
        // The registered factory is there to make fresh copies, while the inactive object returned
        // here only stands in the selector's list and carries the team number.
        eng::Prefabs::registerPrefab(name, factory);
        GameObject* shelved = factory();
        shelved->setActive(false);
        return shelved;
    }

    // Set anew by each build(). Once a test has destroyed the anchor and the logo, these must not
    // be used until the next build().
    GameObject* anchor_ = nullptr;
    GameObject* figure_ = nullptr;
    GameObject* head_ = nullptr;
    GameObject* cap_ = nullptr;
    GameObject* logo_ = nullptr;
    MenuCharacterRandomizer* randomizer_ = nullptr;
    MenuCharacterSelector* selector_ = nullptr;
};

TEST_F(MenuCharacterTest, TheRandomizerDressesFaceUniformAndHairFromItsListsAndEveryChoiceOccurs) {
    std::set<float> faces, uniforms, hairColours;
    std::set<size_t> hairShapes;
    // The seeds are fixed, so the sets collected below are the same on every run, and a failing
    // round can be repeated from the seed in its trace.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        eng::Random::seed(seed);
        build({});
        frames(1);
        auto& body = *randomizer_->modelBody;
        // Exact comparison of floats works here because the colours are copied from the lists and
        // not calculated.
        const float face = colourOf(body, {"Skin", "Face"}).x;
        EXPECT_EQ(colourOf(body, {"Skin", "LeftArm"}).x, face) << "every skin part wears the face";
        const float uniform = colourOf(body, {"Kit", "Shirt"}).x;
        EXPECT_EQ(colourOf(body, {"Kit", "Shorts"}).x, uniform) << "every kit part wears the uniform";
        const float hairColour = colourOf(*randomizer_->modelHair, {"HairPart-0"}).x;
        size_t shownParts = 0;
        // Counts only active pieces, since a shape with fewer parts may leave unused ones behind
        // as hidden children.
        for (auto* piece : randomizer_->modelHair->transform().children()) {
            shownParts += piece->gameObject().activeSelf();
        }
        faces.insert(face);
        uniforms.insert(uniform);
        hairColours.insert(hairColour);
        hairShapes.insert(shownParts);
        // Clears the round, so that the next figure does not share the scene with one of the same
        // names. The logo needs its own call, as it is not below the anchor.
        eng::GameObject::destroy(anchor_);
        eng::GameObject::destroy(logo_);
        frames(1);
    }
    EXPECT_EQ(faces, (std::set<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(uniforms, (std::set<float>{0.6f, 0.7f}));
    EXPECT_EQ(hairColours, (std::set<float>{0.8f, 0.9f}));
    EXPECT_EQ(hairShapes, (std::set<size_t>{1, 2})) << "both hair shapes, by their number of parts";
}

TEST_F(MenuCharacterTest, WithoutSpecialModelsTheStandardCharacterStaysInItsCap) {
    build({});
    frames(2);
    EXPECT_TRUE(head_->activeInHierarchy());
    EXPECT_TRUE(randomizer_->modelBody->activeInHierarchy());
    EXPECT_TRUE(cap_->activeSelf());
    EXPECT_EQ(GameObject::find("CustomPlayerModel"), nullptr);
    // With no models to choose from, the index stays at 0, which here does not mean that model 0
    // was picked.
    EXPECT_EQ(selector_->randomFlagIndex, 0);
}

TEST_F(MenuCharacterTest, ASpecialModelReplacesTheStandardOneAndBringsItsTeamBadge) {
    std::set<int> chosen;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        eng::Random::seed(seed);
        // The teams 2, 4 and 3 differ from the list positions 0, 1 and 2, so using the index in
        // place of the team shows up: position 0 has to bring the badge of team 2, tint 0.03.
        build({specialModel("ModelA", 2), specialModel("ModelB", 4), specialModel("ModelC", 3)});
        frames(1);
        const int index = selector_->randomFlagIndex;
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        chosen.insert(index);
        // Read from the template in the list, to be compared below with the copy on screen and
        // with the badge.
        const int team = selector_->customUnitPrefabs[static_cast<size_t>(index)]
                             ->getComponent<CppController>()
                             ->teamIndex;

        EXPECT_FALSE(randomizer_->modelBody->activeSelf());
        EXPECT_FALSE(head_->activeSelf());
        EXPECT_FALSE(cap_->activeSelf()) << "the cap goes even though it sits on the hidden head";
        GameObject* copy = GameObject::find("CustomPlayerModel");
        ASSERT_NE(copy, nullptr);
        // The copy hangs on the anchor with no offset or scaling of its own, so the anchor alone
        // decides where it stands and how large it is.
        EXPECT_EQ(copy->transform().parent(), &anchor_->transform());
        EXPECT_EQ(copy->transform().localPosition(), eng::Vec3(0, 0, 0));
        EXPECT_EQ(copy->transform().localScale(), eng::Vec3(1, 1, 1));
        const eng::Vec3 turned = copy->transform().localEulerAngles();
        EXPECT_NEAR(turned.y, 220, 0.01f);
        EXPECT_NE(copy->getComponent<MenuFigurePose>(), nullptr) << "the copy gets the menu pose";
        EXPECT_EQ(copy->getComponent<CppController>()->teamIndex, team) << "a copy of the chosen model";
        EXPECT_EQ(logo_->getComponent<eng::Renderer>()->material.colour.x,
                  0.01f * static_cast<float>(team + 1));
        eng::GameObject::destroy(anchor_);
        eng::GameObject::destroy(logo_);
        frames(1);
    }
    // Over the 20 seeds each of the three models has to turn up, the first and the last included.
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));
}

TEST_F(MenuCharacterTest, TheMenuShowsASpecialModelInThePlaceOfTheStandardOne) {
    ASSERT_TRUE(eng::SceneManager::loadNow("Menu-c#"));
    frames(2);
    GameObject* copy = GameObject::find("CustomPlayerModel");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GameObject::find("Cap_01"), nullptr);
    // The standard head has the same name but is switched off, so the lookup lands on the one that
    // belongs to the copy; the next check proves it by the parent.
    EXPECT_EQ(GameObject::find("PlayerHead")->name(), "PlayerHead") << "the copy's own head";
    EXPECT_EQ(GameObject::find("PlayerHead")->transform().parent()->gameObject().name(), "CustomPlayerModel");
}

} // namespace
