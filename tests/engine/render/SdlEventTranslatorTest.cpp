/*
 * Feeds hand-made SDL events to SdlEventTranslator and checks the InputEvent that comes out, or
 * that none does. The small builders fill the fields of the event that matter to a test. The
 * translator remembers which pointers are down, so the order of calls within a test matters: the
 * same event can be accepted or dropped depending on what came before.
 */
#include "engine/app/SdlEventTranslator.h"

#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// One more than a round number each way, so the last pixel is 100 across and 50 down. Flipping y
// is then 50 - y, and a touch at 0.5 lands exactly on 50.
const Vec2 kWindow{101, 51};

// which names the mouse device; SDL_TOUCH_MOUSEID there marks an event that SDL made up from a
// touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL gives touch positions as fractions of the window from 0 to 1, with y growing downwards,
// unlike the pixel positions of the mouse.
SDL_Event touch(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    event.key.repeat = repeat;
    return event;
}

TEST(SdlEventTranslator, MouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
    SdlEventTranslator translator;
    auto down = translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 0), kWindow);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEvent::Type::PointerDown);
    EXPECT_EQ(down->finger, 0);
    // Row 0 is the top in SDL, so it comes out as 50 - 0 = 50.
    EXPECT_EQ(down->position, (Vec2{10, 50}));
    auto move = translator.translate(mouseMove(100, 50), kWindow);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, InputEvent::Type::PointerMove);
    EXPECT_EQ(move->position, (Vec2{100, 0}));
    auto up = translator.translate(mouseButton(SDL_MOUSEBUTTONUP, 100, 50), kWindow);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEvent::Type::PointerUp);

    // Only the left button counts as a pointer.
    EXPECT_FALSE(translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), kWindow));
    EXPECT_FALSE(translator.translate(mouseButton(SDL_MOUSEBUTTONUP, 1, 1), kWindow)); // not held
    // Mouse events made from a touch are dropped, as the finger event for the same touch would
    // otherwise be counted twice.
    EXPECT_FALSE(translator.translate(
        mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kWindow));
    EXPECT_FALSE(translator.translate(mouseMove(1, 1, SDL_TOUCH_MOUSEID), kWindow));
}

TEST(SdlEventTranslator, FirstTouchDrivesFingerZeroAndOthersTakeTheNextFree) {
    SdlEventTranslator translator;
    auto first = translator.translate(touch(SDL_FINGERDOWN, 700, 0.5f, 0.0f), kWindow);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->finger, 0);
    // 0.5 * 100 = 50 across; y = 0 is the top edge, which is 50 from the bottom.
    EXPECT_EQ(first->position, (Vec2{50, 50}));
    EXPECT_EQ(translator.translate(touch(SDL_FINGERDOWN, 900, 1, 1), kWindow)->finger, 1);
    // The mouse cannot press or move finger 0 while a touch holds it.
    EXPECT_FALSE(translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 3, 3), kWindow));
    EXPECT_FALSE(translator.translate(mouseMove(3, 3), kWindow));

    auto moved = translator.translate(touch(SDL_FINGERMOTION, 900, 0, 1), kWindow);
    EXPECT_EQ(moved->finger, 1);
    EXPECT_EQ(moved->position, (Vec2{0, 0}));
    // Lifting touch 700 frees finger 0 while 900 keeps finger 1. The next touch, 901, therefore
    // takes 0, and 902 has to skip both and take 2.
    auto lifted = translator.translate(touch(SDL_FINGERUP, 700, 0.5f, 0.5f), kWindow);
    EXPECT_EQ(lifted->type, InputEvent::Type::PointerUp);
    EXPECT_EQ(lifted->finger, 0);
    EXPECT_EQ(translator.translate(touch(SDL_FINGERDOWN, 901, 0, 0), kWindow)->finger, 0);
    EXPECT_EQ(translator.translate(touch(SDL_FINGERDOWN, 902, 0, 0), kWindow)->finger, 2);
    EXPECT_FALSE(translator.translate(touch(SDL_FINGERUP, 12345, 0, 0), kWindow)); // never went down
}

// The mirror of the case above: here the mouse holds finger 0 first, so the first touch may not
// take it.
TEST(SdlEventTranslator, TouchesWhileTheMouseIsHeldStartAtOne) {
    SdlEventTranslator translator;
    ASSERT_TRUE(translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), kWindow));
    EXPECT_EQ(translator.translate(touch(SDL_FINGERDOWN, 5, 0, 0), kWindow)->finger, 1);
}

TEST(SdlEventTranslator, KeysTheGameKnowsAndOthers) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    // The Android back button and Escape give the same key. A key with no entry of its own still
    // produces events, as Key::Other.
    const Case cases[] = {{SDLK_p, Key::P},         {SDLK_r, Key::R},           {SDLK_w, Key::W},
                          {SDLK_l, Key::L},         {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape},
                          {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Return}, {SDLK_F11, Key::F11},
                          {SDLK_a, Key::Other}};
    SdlEventTranslator translator;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto down = translator.translate(key(SDL_KEYDOWN, c.code), kWindow);
        ASSERT_TRUE(down);
        EXPECT_EQ(down->type, InputEvent::Type::KeyDown);
        EXPECT_EQ(down->key, c.key);
        // The key is still down from the press above; a repeat must not look like a second press.
        EXPECT_FALSE(translator.translate(key(SDL_KEYDOWN, c.code, 1), kWindow)); // auto-repeat
        auto up = translator.translate(key(SDL_KEYUP, c.code), kWindow);
        ASSERT_TRUE(up);
        EXPECT_EQ(up->type, InputEvent::Type::KeyUp);
        EXPECT_EQ(up->key, c.key);
    }
}

} // namespace
