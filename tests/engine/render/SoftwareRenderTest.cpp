/*
 * Draws small scenes into an offscreen picture of 160 x 120 pixels and checks the colours read
 * back from it. A test builds its scene with addCamera and addMesh, has it drawn, then looks up
 * single pixels or the bounds of all pixels that match a condition. The picture read last is kept
 * in `frame`, so after a change to the scene a test must call redraw(), or empty `frame` before it
 * calls draw() again. Screen size, toasts and game objects live outside the renderer, which is why
 * the fixture and the loops reset them.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Toast.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace eng;

namespace {

// Channels are widened from bytes to int, so that differences can go negative and printing shows
// numbers instead of characters.
struct Pixel {
    int r, g, b, a;
};

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

constexpr Vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1},
    kBlack{0, 0, 0, 1};

// Compares red, green and blue but leaves alpha out. The tolerance is in steps of 255: a colour
// part of 0.5 expects 127.5, so with the default of 3 the values 125 to 130 pass.
bool near(Pixel p, Vec4 colour, int tolerance = 3) {
    auto close = [&](int value, float expected) { return std::abs(value - expected * 255) <= tolerance; };
    return close(p.r, colour.x) && close(p.g, colour.y) && close(p.b, colour.z);
}

// Pictures are split down the middle: left half `left`, right half `right`.
std::shared_ptr<Texture> halves(Vec4 left, Vec4 right) {
    Image image(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Columns 0 to 3 take the left colour and 4 to 7 the right one. The rows are all
            // alike, so a test using this picture says nothing about which way up it is drawn.
            Vec4 c = x < 4 ? left : right;
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(c.x * 255);
            p[1] = static_cast<std::uint8_t>(c.y * 255);
            p[2] = static_cast<std::uint8_t>(c.z * 255);
            p[3] = 255;
        }
    }
    return std::make_shared<Texture>(std::move(image), "halves");
}

// 160 x 120 pixels; the orthographic camera at (0, 0, -10) shows 12 pixels per world unit with the
// world origin at pixel (80, 60) counted from the bottom-left.
class SoftwareRender : public ::testing::Test {
  protected:
    static constexpr int kWidth = 160, kHeight = 120;

    void SetUp() override {
        // SDL reads this variable when its video part starts, so it has to be set before the
        // renderer is created. The dummy driver needs no display, and the final 1 replaces a value
        // already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Screen::setSize(kWidth, kHeight);
        Toast::clear();
        std::string error;
        renderer = SdlRenderer::createOffscreen(kWidth, kHeight, error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // `renderer` without checking it for null.
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override {
        Toast::clear();
        // The size is shared state that outlives the fixture, and one test leaves it at 320 x 240.
        Screen::setSize(1280, 720);
    }

    Camera* addCamera(bool orthographic, Vec4 clear = kBlue) {
        auto* object = GameObject::create("Main Camera", "MainCamera");
        object->transform().setPosition({0, 0, -10});
        auto* camera = object->addComponent<Camera>();
        camera->orthographic = orthographic;
        // Half the height of the view in world units: 120 rows show 10 units, which gives the 12
        // pixels a unit that the orthographic tests count with.
        camera->orthographicSize = 5;
        camera->clearColour = clear;
        return camera;
    }

    MeshRenderer* addMesh(Mesh shape, Vec3 position, Vec3 scale, Vec4 colour) {
        auto* object = GameObject::create("Mesh");
        object->transform().setPosition(position);
        object->transform().setLocalScale(scale);
        auto* mesh = object->addComponent<MeshRenderer>();
        mesh->mesh = shape;
        mesh->material.colour = colour;
        return mesh;
    }

    // Draws afresh but reads the picture back only if `frame` is empty. A second call in one test
    // would return a pixel of the earlier picture, hence the `frame = {}` at the end of the loops
    // that use it.
    Pixel draw(int x, int yFromBottom) {
        renderer->draw();
        return at(x, yFromBottom);
    }

    // Reads the picture back once and answers later calls from the copy, which keeps boxOf's 19200
    // lookups cheap. It does not draw by itself.
    Pixel at(int x, int yFromBottom) {
        if (!frame.width || frame.width != kWidth) {
            frame = renderer->readPixels();
        }
        // Image rows run from the top, so the row is turned over: a y of 60 from the bottom is row
        // 119 - 60 = 59.
        const std::uint8_t* p = frame.pixel(x, kHeight - 1 - yFromBottom);
        return {p[0], p[1], p[2], p[3]};
    }

    void redraw() {
        renderer->draw();
        frame = renderer->readPixels();
    }

    // Starts inside out, so that the first matching pixel sets all four edges. The edges are
    // inclusive, which makes the width maxX - minX + 1; with a count of 0 they keep their starting
    // values and mean nothing.
    struct Box {
        int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
        int count = 0;
    };
    // Pixels (counted from the bottom-left) for which `lit` holds.
    Box boxOf(const std::function<bool(Pixel)>& lit) {
        Box box;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (lit(at(x, y))) {
                    box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x),
                           std::max(box.maxY, y), box.count + 1};
                }
            }
        }
        return box;
    }

    // Declared before the renderer and therefore destroyed after it.
    Engine engine;
    std::unique_ptr<SdlRenderer> renderer;
    Image frame;
};

// Each shape is probed just inside and just outside its edge, leaving out the edge pixel itself,
// where rounding could decide.
TEST_F(SoftwareRender, PrimitivesCoverTheirUnitShapes) {
    addCamera(true);
    addMesh(Mesh::Quad, {0, 0, 0}, {2, 2, 1}, kRed);
    addMesh(Mesh::Disc, {-4, 0, 0}, {4, 4, 1}, kGreen);
    addMesh(Mesh::Sphere, {4, 2.5f, 0}, {3, 3, 3}, kWhite);
    addMesh(Mesh::Box, {4, -2.5f, 0}, {2, 2, 2}, kWhite);
    redraw();
    // Quad: 2 x 2 units around the origin.
    EXPECT_TRUE(near(at(80, 60), kRed)) << at(80, 60);
    // The quad reaches 12 pixels from the centre, covering columns 68 to 91, so 91 is its last
    // column and 93 is background.
    EXPECT_TRUE(near(at(80 + 11, 60 + 11), kRed)) << at(91, 71);
    EXPECT_TRUE(near(at(80 + 13, 60), kBlue)) << at(93, 60);
    // Disc of diameter 4: inside near its rim, outside at the corner of its square.
    EXPECT_TRUE(near(at(32 + 22, 60), kGreen)) << at(54, 60);
    // The disc's centre is at 80 - 4 * 12 = 32 and its radius is 24 pixels. A point 20 across and
    // 20 up is about 28 away: outside the disc, though within its square.
    EXPECT_TRUE(near(at(32 + 20, 60 + 20), kBlue)) << at(52, 80);
    // Sphere: lit (some shade of white) in the middle, round at the corner of its square.
    Pixel sphere = at(128, 90);
    EXPECT_GT(sphere.r, 100);
    // A white sphere may be shaded but not tinted, so red and blue must match.
    EXPECT_EQ(sphere.r, sphere.b);
    EXPECT_TRUE(near(at(128 + 16, 90 + 16), kBlue)) << at(144, 106);
    // Box: its front face fills its square.
    EXPECT_GT(at(128 + 10, 30 + 10).r, 100);
    EXPECT_TRUE(near(at(128 + 14, 30), kBlue)) << at(142, 30);
}

TEST_F(SoftwareRender, NearerRenderersCoverFartherOnesWhateverTheirOrder) {
    for (bool nearCreatedFirst : {true, false}) {
        SCOPED_TRACE(nearCreatedFirst ? "near first" : "far first");
        // Both passes run in one test, so the objects of the first must go before the second
        // builds its own.
        World::destroyAll(true);
        addCamera(false);
        if (nearCreatedFirst) {
            addMesh(Mesh::Quad, {0, 0, -1}, {1, 1, 1}, kRed);
            addMesh(Mesh::Quad, {0, 0, 1}, {4, 4, 1}, kGreen);
        } else {
            addMesh(Mesh::Quad, {0, 0, 1}, {4, 4, 1}, kGreen);
            addMesh(Mesh::Quad, {0, 0, -1}, {1, 1, 1}, kRed);
        }
        EXPECT_TRUE(near(draw(80, 60), kRed)) << at(80, 60);
        frame = {};
    }
}

TEST_F(SoftwareRender, SameDepthDrawsInCreationOrder) {
    addCamera(true);
    addMesh(Mesh::Quad, {0, 0, 0}, {4, 4, 1}, kGreen);
    // Both shapes lie at z = 0, so depth cannot decide. The disc is made later and must end up on
    // top; the other order would hide it behind the larger green quad.
    addMesh(Mesh::Disc, {0, 0, 0}, {1, 1, 1}, kRed);
    EXPECT_TRUE(near(draw(80, 60), kRed)) << at(80, 60);
}

TEST_F(SoftwareRender, UnitsOnThePitchStayVisibleUnderATiltedCamera) {
    auto* camera = addCamera(false);
    // Seen from here the pitch's centre is about 24.4 units deep and the two pieces about 26.9.
    // Sorting by the depth of centres alone would therefore paint the pitch over them.
    camera->transform().setPosition({0, -14, -20});
    camera->transform().setEulerAngles({-35, 0, 0});
    addMesh(Mesh::Quad, {0, 0, 0}, {24, 14, 1}, kGreen);
    // Far up the pitch these are deeper than the pitch's centre, yet they stand on it.
    auto* unit = addMesh(Mesh::Disc, {-6, 5, -0.5f}, {1.4f, 1.4f, 1}, kRed);
    auto* ball = addMesh(Mesh::Sphere, {6, 5, -0.5f}, {1, 1, 1}, kWhite);
    redraw();
    for (auto* thing : {unit, ball}) {
        // Screen and picture have the same size here, so the screen point can be used directly as
        // a pixel counted from the bottom-left.
        Vec3 onScreen = camera->worldToScreenPoint(thing->transform().position());
        Pixel seen = at(static_cast<int>(onScreen.x), static_cast<int>(onScreen.y));
        // Red is enough to tell: the disc and the ball both have it, while the green pitch and the
        // blue background have none.
        EXPECT_GT(seen.r, 150) << seen;
    }
}

TEST_F(SoftwareRender, AlphaBlendsOverWhatIsBehind) {
    addCamera(true);
    addMesh(Mesh::Quad, {0, 0, 1}, {4, 4, 1}, kWhite);
    // Half red over white keeps red at 255 and leaves half of the white's green and blue: 0.5 *
    // 255 = 127.5.
    addMesh(Mesh::Quad, {0, 0, 0}, {2, 2, 1}, {1, 0, 0, 0.5f});
    Pixel blended = draw(80, 60);
    EXPECT_NEAR(blended.r, 255, 3);
    EXPECT_NEAR(blended.g, 128, 3);
    EXPECT_NEAR(blended.b, 128, 3);
}

TEST_F(SoftwareRender, HiddenThingsAreNotDrawn) {
    struct Case {
        const char* name;
        std::function<void(MeshRenderer&)> hide;
    };
    const Case cases[] = {
        {"switched-off renderer", [](MeshRenderer& r) { r.enabled = false; }},
        {"inactive object", [](MeshRenderer& r) { r.gameObject().setActive(false); }},
        {"quad seen from behind",
         [](MeshRenderer& r) {
             // A quad has one visible side, and half a turn about y points it away from the
             // camera.
             r.transform().setEulerAngles({0, 180, 0});
         }},
        {"mirrored through z (inside out)",
         [](MeshRenderer& r) {
             // The quad is flat, so a negative z scale leaves its outline and place unchanged and
             // reverses only the side it shows.
             r.transform().setLocalScale({2, 2, -1});
         }},
        {"behind the camera",
         [](MeshRenderer& r) {
             // The camera stands at z = -10 and looks towards larger z, so -12 is two units behind
             // it.
             r.transform().setPosition({0, 0, -12});
         }},
        {"beyond the far plane",
         [](MeshRenderer& r) {
             r.transform().setPosition({0, 0, 2000});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World::destroyAll(true);
        addCamera(false);
        // Left alone, this quad would cover the probed centre pixel, so blue there means that the
        // hiding worked.
        auto* quad = addMesh(Mesh::Quad, {0, 0, 0}, {2, 2, 1}, kRed);
        c.hide(*quad);
        EXPECT_TRUE(near(draw(80, 60), kBlue)) << at(80, 60);
        frame = {};
    }
}

// What is drawn follows objects as they come, go, and switch on and off, for the world and the screen
// alike (the renderer keeps lists of what it draws instead of searching every object).
TEST_F(SoftwareRender, DrawnThingsFollowTheirObjects) {
    addCamera(true, kBlue);
    auto* quad = addMesh(Mesh::Quad, {0, 0, 0}, {2, 2, 1}, kRed);
    auto* panel = GameObject::create("Panel");
    auto* image = panel->addComponent<UIImage>();
    image->size = {10, 10};
    // Anchor and pivot at zero put the panel's lower left corner on the screen's, so it covers
    // pixels 0 to 9 both ways and holds the probe at (5, 5), well away from the quad.
    image->anchor = {0, 0};
    image->pivot = {0, 0};
    image->colour = kGreen;
    struct Step {
        const char* name;
        std::function<void()> act;
        Vec4 world;  // at the quad
        Vec4 screen; // at the panel
    };
    // The steps build on each other: each one starts from what the step before it left behind, so
    // their order matters.
    const Step steps[] = {
        {"both shown", [] {}, kRed, kGreen},
        {"both switched off",
         [&] {
             quad->gameObject().setActive(false);
             panel->setActive(false);
         },
         kBlue, kBlue},
        {"both back on",
         [&] {
             quad->gameObject().setActive(true);
             panel->setActive(true);
         },
         kRed, kGreen},
        {"a renderer and a screen element added to objects that exist",
         [&] {
             auto* late = panel->addComponent<UIImage>();
             late->size = {10, 10};
             late->anchor = {0, 0};
             late->pivot = {0, 0};
             late->colour = kWhite;
             // The higher order puts the white image over the green one that sits on the same
             // object at the same place.
             late->order = 1;
             auto* cover = addMesh(Mesh::Quad, {0, 0, -1}, {1, 1, 1}, kBlack);
             // As a child of the quad the black cover must go when the quad is destroyed in the
             // last step; if it stayed, the centre would not turn blue.
             cover->gameObject().transform().setParent(&quad->transform());
         },
         kBlack, kWhite},
        {"both destroyed",
         [&] {
             GameObject::destroy(&quad->gameObject());
             GameObject::destroy(panel);
             engine.runFrame(1.0f / 30);
         },
         kBlue, kBlue},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        redraw();
        EXPECT_TRUE(near(at(80, 60), step.world)) << at(80, 60);
        EXPECT_TRUE(near(at(5, 5), step.screen)) << at(5, 5);
    }
}

// A renderer is projected again exactly when something its triangles depend on changed, or its
// placement moved some point of it by more than a tenth of a pixel since it was last projected.
TEST_F(SoftwareRender, TrianglesAreReusedUntilTheirRendererOrCameraChanges) {
    Camera* camera = addCamera(true, kBlue);
    auto* still = addMesh(Mesh::Quad, {-3, 0, 0}, {2, 2, 1}, kGreen);
    auto* quad = addMesh(Mesh::Quad, {0, 0, 0}, {2, 2, 1}, kRed);
    auto custom = std::make_shared<MeshData>(MeshLibrary::rectangle({-0.5f, -0.5f}, {0.5f, 0.5f}));
    auto* shaped = addMesh(Mesh::Quad, {3, 0, 0}, {2, 2, 1}, kWhite);
    shaped->customMesh = custom;
    redraw();
    // One projection for each of the three renderers. The table below counts from this state.
    ASSERT_EQ(renderer->projections().misses(), 3u);
    // 12 pixels a unit: hundredths of a pixel sideways
    const auto creep = [&](int hundredths) {
        // One hundredth of a pixel is 0.01 / 12, about 0.00083 world units.
        quad->transform().setPosition(quad->transform().position() + Vec3{0.01f / 12 * hundredths, 0, 0});
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        std::uint64_t projected; // renderers projected afresh by the draw
        std::pair<int, int> pixel;
        Vec4 colour;
    };
    // Each step goes on from the placements and colours left by the one before, and the crept
    // distance carries over as well.
    const Step steps[] = {
        {"nothing changed", [] {}, 0, {80, 60}, kRed},
        {"crept by a hundredth of a pixel", [&] { creep(1); }, 0, {80, 60}, kRed},
        {"crept on, frame by frame, past a tenth of a pixel",
         [&] {
             // With the hundredth from the previous step this makes 0.11 pixels since the last
             // projection. Movement is measured from that projection and not from the last draw,
             // so the small moves add up and cause exactly one new projection.
             for (int step = 0; step < 10; ++step) {
                 creep(1);
                 redraw();
             }
         },
         1,
         {80, 60},
         kRed},
        {"moved",
         [&] {
             // Two units up is 24 pixels, far past the tenth of a pixel that is let through.
             quad->transform().setPosition({0, 2, 0});
         },
         1,
         {80, 60 + 24},
         kRed},
        {"moved back by its parent",
         [&] {
             auto* holder = GameObject::create("Holder");
             quad->transform().setParent(&holder->transform());
             // The quad's own position is left alone and only its parent moves, so the check must
             // go by the placement in the world. The 2 units up and 2 down cancel out at pixel
             // (80, 60).
             holder->transform().setPosition({0, -2, 0});
         },
         1,
         {80, 60},
         kRed},
        {"recoloured", [&] { quad->material.colour = kWhite; }, 1, {80, 60}, kWhite},
        {"custom mesh changed in place",
         [&] {
             *custom = MeshLibrary::rectangle({-0.5f, 0.5f}, {0.5f, 1.5f});
             // The mesh is changed behind the same pointer, so its revision is raised along with
             // it. The new rectangle lies 0.5 to 1.5 up, doubled by the scale to 1 to 3 units,
             // which puts its centre 2 * 12 = 24 pixels higher.
             ++custom->revision;
         },
         1,
         {80 + 36, 60 + 24},
         kWhite},
        {"camera moved",
         [&] {
             // A camera move concerns all three renderers. One unit to the right shifts the
             // picture 12 pixels left, so the green quad at x = -3 shows at 80 - 12 - 36 = 32.
             camera->transform().setPosition({1, 0, -10});
         },
         3,
         {80 - 12 - 36, 60},
         kGreen},
        {"screen resized", [&] { Screen::setSize(kWidth * 2, kHeight * 2); }, 3, {80 - 12 - 36, 60}, kGreen},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Taken before the step acts, so projections made by draws inside the step count too. The
        // last step doubles the screen size but not the offscreen picture, so everything is
        // projected again and green stays at column 32.
        const std::uint64_t before = renderer->projections().misses();
        step.act();
        redraw();
        EXPECT_EQ(renderer->projections().misses() - before, step.projected);
        EXPECT_TRUE(near(at(step.pixel.first, step.pixel.second), step.colour))
            << at(step.pixel.first, step.pixel.second);
    }
    GameObject::destroy(&still->gameObject());
    engine.runFrame(1.0f / 30);
    redraw();
    // Only the two renderers still being drawn may keep an entry after the next draw.
    EXPECT_EQ(renderer->projections().size(), 2u) << "what is no longer drawn is forgotten";
}

TEST_F(SoftwareRender, SolidsAndMirroredFlatsShowFromAnySide) {
    struct Case {
        const char* name;
        Mesh mesh;
        Vec3 euler;
        Vec3 scale;
    };
    // Mirroring reverses the winding of triangles, which must not be taken for a view from behind:
    // the quad mirrored in x still faces the camera, unlike one turned by 180 degrees.
    const Case cases[] = {
        {"box turned", Mesh::Box, {30, 40, 10}, {2, 2, 2}},
        {"box upside down", Mesh::Box, {180, 0, 0}, {2, 2, 2}},
        {"box mirrored", Mesh::Box, {0, 0, 0}, {-2, 2, 2}},
        {"sphere turned", Mesh::Sphere, {0, 200, 0}, {2, 2, 2}},
        {"quad mirrored in x", Mesh::Quad, {0, 0, 0}, {-2, 2, 1}},
        {"disc spun in its plane", Mesh::Disc, {0, 0, 75}, {2, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World::destroyAll(true);
        addCamera(false);
        auto* mesh = addMesh(c.mesh, {0, 0, 0}, c.scale, kRed);
        mesh->transform().setEulerAngles(c.euler);
        Pixel centre = draw(80, 60);
        EXPECT_GT(centre.r, 100) << centre;
        // The background is pure blue and the shapes have none, so any blue here would mean the
        // background shows through.
        EXPECT_EQ(centre.b, 0) << centre;
        frame = {};
    }
}

TEST_F(SoftwareRender, FloorThroughTheCameraPlaneIsClippedNotExploded) {
    auto* camera = addCamera(false);
    // At the origin the camera stands above the middle of the floor, which reaches from z = -100
    // to 100. The corners behind the camera have no valid place on the screen, so the quad must be
    // cut before it is projected.
    camera->transform().setPosition({0, 0, 0});
    // A floor 200 units deep that starts far behind the camera.
    auto* floor = addMesh(Mesh::Quad, {0, -2, 0}, {200, 200, 1}, kGreen);
    floor->transform().setEulerAngles({90, 0, 0}); // facing up
    redraw();
    EXPECT_TRUE(near(at(80, 5), kGreen)) << at(80, 5);
    EXPECT_TRUE(near(at(5, 5), kGreen)) << at(5, 5);
    EXPECT_TRUE(near(at(80, 115), kBlue)) << at(80, 115);
    // The horizon is the middle row: the lower half is floor, the upper half sky.
    EXPECT_TRUE(near(at(80, 57), kGreen)) << at(80, 57);
    // The floor ends 100 units ahead and 2 below the eye, so its far edge falls slightly under the
    // middle row. The probes at 57 and 62 stay clear of that edge.
    EXPECT_TRUE(near(at(80, 62), kBlue)) << at(80, 62);
}

TEST_F(SoftwareRender, TexturesFollowOffsetScaleAndChanges) {
    addCamera(true, kBlack);
    auto* quad = addMesh(Mesh::Quad, {0, 0, 0}, {8, 8, 1}, kWhite);
    auto redGreen = halves(kRed, kGreen);
    quad->material.texture = redGreen;
    // The quad is 96 pixels wide, from column 32 to 128, so these columns, 56 and 104, sit at 0.25
    // and 0.75 across the picture.
    const int left = 80 - 24, right = 80 + 24; // a quarter of the quad in from each side

    redraw();
    EXPECT_TRUE(near(at(left, 60), kRed)) << at(left, 60);
    EXPECT_TRUE(near(at(right, 60), kGreen)) << at(right, 60);

    // The left probe moves from 0.25 to 0.75, which is green; the right one goes from 0.75 to 1.25
    // and wraps to 0.25, which is red.
    quad->material.textureOffset = {0.5f, 0}; // the picture wraps round
    redraw();
    EXPECT_TRUE(near(at(left, 60), kGreen)) << at(left, 60);
    EXPECT_TRUE(near(at(right, 60), kRed)) << at(right, 60);

    quad->material.textureOffset = {0, 0};
    // Column 44 is 0.125 across and reads the picture at 0.25, red. Column 92 is 0.625 across and
    // reads it at 1.25, which wraps to 0.25, red again.
    quad->material.textureScale = {2, 1}; // twice across: red, green, red, green
    redraw();
    EXPECT_TRUE(near(at(80 - 36, 60), kRed)) << at(44, 60);
    EXPECT_TRUE(near(at(80 - 12, 60), kGreen)) << at(68, 60);
    EXPECT_TRUE(near(at(80 + 12, 60), kRed)) << at(92, 60);
    EXPECT_TRUE(near(at(80 + 36, 60), kGreen)) << at(116, 60);

    quad->material.textureScale = {1, 1};
    quad->material.colour = {0.5f, 1, 1, 1}; // tints the picture
    redraw();
    // The tint multiplies the picture: full red times 0.5 is 127.5.
    EXPECT_NEAR(at(left, 60).r, 128, 3);

    quad->material.colour = kWhite;
    redGreen->setImage(halves(kBlue, kWhite)->image()); // new pixels, same texture: uploaded again
    redraw();
    EXPECT_TRUE(near(at(left, 60), kBlue)) << at(left, 60);
    EXPECT_TRUE(near(at(right, 60), kWhite)) << at(right, 60);

    quad->material.texture = halves(kGreen, kRed); // another texture swapped in
    redraw();
    EXPECT_TRUE(near(at(left, 60), kGreen)) << at(left, 60);
    // The material already points to another texture, so this gives up the test's last reference.
    // The count is checked after one more draw.
    redGreen.reset();
    redraw();
    EXPECT_EQ(renderer->textures().size(), 1u); // the dropped texture's copy was freed
}

TEST_F(SoftwareRender, CustomMeshIsDrawnInPlaceOfThePrimitive) {
    addCamera(true, kBlack);
    auto* quad = addMesh(Mesh::Quad, {0, 0, 0}, {1, 1, 1}, kWhite);
    // a 4 x 2 rectangle of our own in place of the unit quad
    quad->customMesh = std::make_shared<MeshData>(MeshLibrary::rectangle({-2, -1}, {2, 1}));
    // The picture spans the whole custom rectangle, columns 56 to 104, so its colours change at
    // column 80.
    quad->material.texture = halves(kRed, kGreen);
    redraw();
    EXPECT_TRUE(near(at(80 - 12, 60), kRed)) << at(68, 60);
    EXPECT_TRUE(near(at(80 + 12, 60), kGreen)) << at(92, 60);
    Box covered = boxOf([](Pixel p) { return p.r > 128 || p.g > 128; });
    // 4 x 2 units at 12 pixels each; the unit quad would have covered just 12 x 12.
    EXPECT_NEAR(covered.maxX - covered.minX + 1, 48, 1);
    EXPECT_NEAR(covered.maxY - covered.minY + 1, 24, 1);
}

TEST_F(SoftwareRender, TextSitsOnItsAnchor) {
    struct Case {
        TextAnchor anchor;
        std::function<void(const Box&)> check;
    };
    const int cx = 80, cy = 60;
    // The anchor names the point of the text that lies on the object's position, here the centre
    // pixel. With UpperLeft the letters must therefore run right and down from (80, 60), with
    // LowerRight left and up.
    const Case cases[] = {
        {TextAnchor::MiddleCenter,
         [&](const Box& b) {
             EXPECT_NEAR((b.minX + b.maxX) / 2.0, cx, 3);
             EXPECT_NEAR((b.minY + b.maxY) / 2.0, cy, 6);
         }},
        {TextAnchor::UpperLeft,
         [&](const Box& b) {
             EXPECT_GE(b.minX, cx - 1);
             EXPECT_LE(b.maxY, cy + 1);
             EXPECT_LE(b.minX, cx + 6);
         }},
        {TextAnchor::LowerRight,
         [&](const Box& b) {
             EXPECT_LE(b.maxX, cx + 1);
             EXPECT_GE(b.minY, cy - 1);
             EXPECT_GE(b.maxX, cx - 6);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        World::destroyAll(true);
        addCamera(true, kBlack);
        auto* object = GameObject::create("Label");
        auto* text = object->addComponent<TextMesh>();
        text->text = "HH";
        text->characterSize = 3; // 36 pixels a line
        text->anchor = c.anchor;
        text->material.colour = kWhite;
        redraw();
        Box lit = boxOf([](Pixel p) { return p.r > 128; });
        // Without enough lit pixels the edges of the box would prove nothing, so the test stops
        // here.
        ASSERT_GT(lit.count, 50);
        // Capital letters fill most of a line's height.
        EXPECT_GE(lit.maxY - lit.minY, 20);
        EXPECT_LE(lit.maxY - lit.minY, 36);
        c.check(lit);
    }
    EXPECT_GE(renderer->texts().size(), 1u);
}

TEST_F(SoftwareRender, ATextWiderThanItsRoomShrinksWholeIntoIt) {
    addCamera(true, kBlack);
    auto* text = GameObject::create("Name")->addComponent<TextMesh>();
    text->characterSize = 1.5f; // 18 pixels a line, 12 a world unit
    text->material.colour = kWhite;
    // Reuses one text object, so the same component has to follow changes of its text and room. A
    // width of 0 sets no limit.
    const auto lit = [&](const char* shown, float maxWidth) {
        text->text = shown;
        text->maxWidth = maxWidth;
        redraw();
        return boxOf([](Pixel p) { return p.r > 128; });
    };
    const Box free = lit("HHHHHHHHHHHH", 0);
    const Box fitted = lit("HHHHHHHHHHHH", 6);
    ASSERT_GT(free.maxX - free.minX, 100) << "the case needs a text wider than its room";
    // The room is 6 * 12 = 72 pixels, with one more allowed for rounding.
    EXPECT_LE(fitted.maxX - fitted.minX, 73);
    EXPECT_GE(fitted.maxX - fitted.minX, 60) << "shrunk to its room, not further";
    EXPECT_LT(fitted.maxY - fitted.minY, free.maxY - free.minY) << "smaller, not cut";
    const Box shortFree = lit("HH", 0);
    const Box shortRoomy = lit("HH", 6);
    EXPECT_EQ(shortRoomy.maxX - shortRoomy.minX, shortFree.maxX - shortFree.minX)
        << "a text with room keeps its size";
    EXPECT_EQ(shortRoomy.maxY - shortRoomy.minY, shortFree.maxY - shortFree.minY);
}

TEST_F(SoftwareRender, TextTakesTheMaterialColourAndTheTransformScale) {
    addCamera(true, kBlack);
    auto* object = GameObject::create("Label");
    auto* text = object->addComponent<TextMesh>();
    text->text = "H";
    text->characterSize = 2;
    text->material.colour = kGreen;
    redraw();
    Box small = boxOf([](Pixel p) { return p.g > 128; });
    object->transform().setLocalScale({2, 2, 1});
    redraw();
    Box large = boxOf([](Pixel p) { return p.g > 128; });
    // Green letters on black must add no red anywhere, even at their softened edges.
    EXPECT_EQ(boxOf([](Pixel p) { return p.r > 60; }).count, 0);
    // Both heights are rounded to whole pixels, and doubling the small one doubles its rounding
    // too, hence the slack of 3.
    EXPECT_NEAR(large.maxY - large.minY, 2 * (small.maxY - small.minY), 3);
}

TEST_F(SoftwareRender, ScreenUiLiesOverTheWorld) {
    addCamera(true);
    // Fills the whole view and lies nearer than the objects of other tests, so whatever is not red
    // must be screen UI.
    addMesh(Mesh::Quad, {0, 0, -5}, {100, 100, 1}, kRed);
    auto* panel = GameObject::create("Panel");
    auto* image = panel->addComponent<UIImage>();
    image->size = {20, 10};
    image->anchor = {0, 0};
    image->pivot = {0, 0};
    // The panel covers columns 5 to 24 and rows 5 to 14, so column 15 is inside it and column 30
    // is not.
    image->offset = {5, 5};
    image->colour = kGreen;
    auto* label = GameObject::create("Score")->addComponent<UIText>();
    label->text = "8";
    label->fontSize = 24;
    label->anchor = {1, 1};
    label->pivot = {1, 1};
    // Anchor and pivot are both the upper right corner, so the label ends 4 pixels short of the
    // right and top edges, at 156 and 116.
    label->offset = {-4, -4};
    label->colour = kWhite;
    redraw();
    EXPECT_TRUE(near(at(15, 10), kGreen)) << at(15, 10);
    EXPECT_TRUE(near(at(30, 10), kRed)) << at(30, 10);
    // High green and blue together pick out the white digit: the panel has no blue, and the quad
    // has neither.
    Box text = boxOf([](Pixel p) { return p.g > 128 && p.b > 128; });
    ASSERT_GT(text.count, 10);
    EXPECT_GE(text.minX, kWidth - 4 - 24);
    EXPECT_LE(text.maxX, kWidth - 4);
    EXPECT_GE(text.minY, kHeight - 4 - 30);

    // The pivot is the lower left corner, so the panel now covers columns 5 to 44. Growing about
    // its middle would give -5 to 35 and miss the probe at 40.
    panel->transform().setLocalScale({2, 1, 1}); // grows about the pivot
    image->texture = halves(kBlue, kBlue);
    // The colour tints the texture, so the green used before would turn the blue picture black.
    image->colour = kWhite;
    redraw();
    EXPECT_TRUE(near(at(40, 10), kBlue)) << at(40, 10);
    EXPECT_TRUE(near(at(48, 10), kRed)) << at(48, 10);
}

TEST_F(SoftwareRender, ToastIsDrawnAtItsEdgeOverEverything) {
    for (ToastPosition position : {ToastPosition::Top, ToastPosition::Bottom}) {
        SCOPED_TRACE(position == ToastPosition::Top ? "top" : "bottom");
        World::destroyAll(true);
        addCamera(true, kBlue);
        // A screen image in the same blue as the background: whatever differs from blue must be
        // the toast, and it has to be drawn over other screen elements to be seen.
        auto* cover = GameObject::create("Cover")->addComponent<UIImage>();
        cover->size = {kWidth, kHeight};
        cover->colour = kBlue;
        Toast::show("Rematch request sent", 2, position);
        redraw();
        Box marked = boxOf([](Pixel p) { return !near(p, kBlue, 8); });
        ASSERT_GT(marked.count, 100);
        if (position == ToastPosition::Top) {
            // Rows count from the bottom, so the lowest marked pixel above the middle means the
            // whole toast is in the upper half.
            EXPECT_GT(marked.minY, kHeight / 2);
        } else {
            EXPECT_LT(marked.maxY, kHeight / 2);
        }
        EXPECT_NEAR((marked.minX + marked.maxX) / 2.0, kWidth / 2.0, 3);
    }
}

TEST_F(SoftwareRender, CamerasDrawInDepthOrderAndMayKeepWhatIsThere) {
    for (auto flags : {Camera::ClearFlags::SolidColour, Camera::ClearFlags::Nothing}) {
        World::destroyAll(true);
        // Created first but given the higher depth, so drawing in creation order would end with
        // the other camera's red in both passes.
        auto* second = addCamera(true, kGreen);
        second->depth = 1;
        second->clearFlags = flags;
        addCamera(true, kRed)->depth = 0;
        Pixel background = draw(5, 5);
        // The camera of depth 0 fills the picture with red first. The second one then either
        // leaves that red or clears it to its own green.
        EXPECT_TRUE(near(background, flags == Camera::ClearFlags::Nothing ? kRed : kGreen)) << background;
        frame = {};
    }
}

} // namespace
