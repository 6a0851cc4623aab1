/*
 * Parses short text scripts and checks both the error text and the input events that come out. A
 * script is parsed once, then eventsUntil is asked with rising times, and each call hands out what
 * has come due since the call before, so the order of the calls matters. The drag test also needs
 * a live engine, a camera and a named object, because its pointer positions are worked out from
 * the scene.
 */
#include "engine/input/ScriptedInput.h"
#include "engine/app/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

namespace {

using Type = eng::InputEvent::Type;

TEST(ScriptedInput, MalformedLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"1 down 10", "line 1: down expects X Y or world X Y"},
        {"\n-1 key P", "line 2: '-1' is not a time in seconds"},
        {"0.5 jump", "line 1: unknown action 'jump'"},
        {"2 drag PlayerUnit-1 3 4", "line 1: drag expects NAME X Y HOLD-SECONDS"},
        {"2 drag PlayerUnit-1 3 4 -1", "line 1: drag expects NAME X Y HOLD-SECONDS"},
        {"2", "line 1: missing action"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(eng::ScriptedInput::parse(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_TRUE(eng::ScriptedInput::parse("# only a comment\n\n1 key P # and a trailing one\n", error))
        << error;
}

TEST(ScriptedInput, ActionsRunInTimeOrderAndKeysReleaseOnTheNextFrame) {
    std::string error;
    // The key line comes first in the text but last in time; the two actions at 0.1 keep their
    // written order.
    auto script = eng::ScriptedInput::parse("0.2 key P\n0.1 down 10 20\n0.1 up 30 40\n", error);
    ASSERT_TRUE(script);
    auto first = script->eventsUntil(0.15);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].type, Type::PointerDown);
    EXPECT_EQ(first[1].type, Type::PointerUp);
    EXPECT_EQ(first[1].position, (eng::Vec2{30, 40}));
    auto second = script->eventsUntil(0.2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].type, Type::KeyDown);
    EXPECT_EQ(second[0].key, eng::Key::P);
    // The release has no script line of its own: it comes with the call after the one that
    // returned the key press.
    auto third = script->eventsUntil(0.25);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].type, Type::KeyUp);
    EXPECT_TRUE(script->finished());
}

TEST(ScriptedInput, DragPressesOnTheObjectMovesToTheWorldPointHoldsAndReleases) {
    eng::Engine engine;
    auto* cameraObject = eng::GameObject::create("Camera", "MainCamera");
    cameraObject->transform().setPosition({0, 0, -20});
    auto* camera = cameraObject->addComponent<eng::Camera>();
    auto* unit = eng::GameObject::create("Unit");
    unit->transform().setPosition({2, 1, -0.5f});

    std::string error;
    auto script = eng::ScriptedInput::parse("1 drag Unit -3 1 0.5\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->eventsUntil(0.99).empty());
    auto press = script->eventsUntil(1.0);
    ASSERT_EQ(press.size(), 1u);
    EXPECT_EQ(press[0].type, Type::PointerDown);
    eng::Vec3 unitOnScreen = camera->worldToScreenPoint({2, 1, -0.5f});
    EXPECT_NEAR(press[0].position.x, unitOnScreen.x, 0.01);
    EXPECT_NEAR(press[0].position.y, unitOnScreen.y, 0.01);

    unit->transform().setPosition({5, 5, -0.5f}); // the path was fixed at the press
    auto moves = script->eventsUntil(1.2);
    ASSERT_EQ(moves.size(), 6u);
    eng::Vec3 target = camera->worldToScreenPoint({-3, 1, -0.5f});
    EXPECT_NEAR(moves.back().position.x, target.x, 0.01);
    EXPECT_NEAR(moves.back().position.y, target.y, 0.01);
    EXPECT_TRUE(script->eventsUntil(1.69).empty()) << "held for half a second";
    // The press at 1, the moves up to 1.2 and a hold of 0.5 put the release at 1.7.
    auto release = script->eventsUntil(1.7);
    ASSERT_EQ(release.size(), 1u);
    EXPECT_EQ(release[0].type, Type::PointerUp);
    EXPECT_TRUE(script->finished());
}

} // namespace
