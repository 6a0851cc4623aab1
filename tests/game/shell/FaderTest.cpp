/*
 * Runs a Fader on a plain quad in fixed frames of a thirtieth of a second and follows the alpha of
 * its material, first for the fade that starts by itself, then for one started by hand.
 */
#include "game/shell/Fader.h"

#include "engine/app/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/scenes/SceneKit.h"

#include <gtest/gtest.h>

TEST(FaderTest, FadesInFromClearToOpaqueWhiteInAboutEightTenthsOfASecond) {
    eng::Engine engine;
    auto* plane = scenekit::quad("LoadingPlane", {0, 0, 0}, {10, 10, 1}, {0.2f, 0.2f, 0.2f, 1});
    auto* fader = plane->addComponent<Fader>();
    auto& colour = plane->getComponent<eng::MeshRenderer>()->material.colour;
    engine.runFrame(1.0f / 30);
    EXPECT_EQ(colour.x, 1);
    EXPECT_LT(colour.w, 0.05f);
    float previous = colour.w;
    // Counts the frame already run. 0.8 seconds is 24 frames, so 22 to 26 pass, and 60 ends a fade
    // that never finishes.
    int frames = 1;
    for (; colour.w < 1 && frames < 60; ++frames) {
        engine.runFrame(1.0f / 30);
        EXPECT_GE(colour.w + 1e-6f, previous);
        previous = colour.w;
    }
    EXPECT_EQ(colour.w, 1);
    EXPECT_NEAR(frames / 30.0f, 0.8f, 2.0f / 30);
    // a screen that starts the fade itself begins again from clear and also ends opaque
    fader->startRoutine(fader->fadeToImage());
    // No frame has run since the start, so startRoutine() itself must reset the alpha.
    EXPECT_LT(colour.w, 0.1f);
    for (int i = 0; i < 30; ++i) {
        engine.runFrame(1.0f / 30);
    }
    EXPECT_EQ(colour, (eng::Vec4{1, 1, 1, 1}));
}
