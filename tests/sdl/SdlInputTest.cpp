// SDL events into the engine's input: key mapping, pointer coordinates (high-DPI scale, y flipped),
// the first finger as the pointer, and the arrow keys' virtual drag.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/sdl/SdlInput.h"

namespace platform::sdl {
namespace {

TEST(SdlKeyMapTest, MapsTheKeysTheGameKnows) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    // Return and keypad Enter share Key::Return, so the mapping is many-to-one and cannot be
    // inverted.
    const Case cases[] = {
        {SDLK_a, Key::A},           {SDLK_d, Key::D},         {SDLK_z, Key::Z},
        {SDLK_0, Key::Num0},        {SDLK_9, Key::Num9},      {SDLK_F1, Key::F1},
        {SDLK_F11, Key::F11},       {SDLK_F12, Key::F12},     {SDLK_ESCAPE, Key::Escape},
        {SDLK_SPACE, Key::Space},   {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return},
        {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab}, {SDLK_DELETE, Key::Delete},
        {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right}, {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},     {SDLK_LSHIFT, Key::LeftShift}, {SDLK_RALT, Key::RightAlt},
    };
    for (const Case& c : cases) {
        const auto k = KeyFromSdl(c.sdl);
        ASSERT_TRUE(k) << SDL_GetKeyName(c.sdl);
        EXPECT_EQ(*k, c.key) << SDL_GetKeyName(c.sdl);
    }
    // Keypad 5 gives no key although keypad Enter does, and 0 is SDL's code for an unknown key.
    const SDL_Keycode unknownKeys[] = {SDLK_F13, SDLK_CAPSLOCK, SDLK_KP_5, SDLK_MINUS, 0};
    for (SDL_Keycode unknown : unknownKeys)
        EXPECT_FALSE(KeyFromSdl(unknown)) << SDL_GetKeyName(unknown);
}

TEST(KeySteeringTest, HoldPressesAtTheCentreDragsSidewaysAndReleases) {
    KeySteering s;
    const glm::vec2 screen(540.0f, 960.0f);
    EXPECT_TRUE(s.Tick(0.016f, screen, false).empty()) << "nothing without a key";

    s.SetKey(KeySteering::Side::Right, true);
    // The first tick with a key held only presses, at the centre: 540 / 2 = 270 and 960 / 2 = 480.
    // Its 0.016 s moves nothing; the drag starts with the next tick.
    auto ev = s.Tick(0.016f, screen, false);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].type, PointerEventType::Down);
    EXPECT_EQ(ev[0].position, glm::vec2(270.0f, 480.0f));

    ev = s.Tick(0.5f, screen, false);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].type, PointerEventType::Move);
    // Speed is in screen widths per second, so half a second covers kScreenWidthsPerSecond * 270
    // px. A constant above 1 would put this expected value past the right edge at 540.
    EXPECT_FLOAT_EQ(ev[0].position.x, 270.0f + KeySteering::kScreenWidthsPerSecond * 540.0f * 0.5f);
    EXPECT_FLOAT_EQ(ev[0].position.y, 480.0f);

    // Both keys: the sides cancel, no movement.
    s.SetKey(KeySteering::Side::Left, true);
    EXPECT_TRUE(s.Tick(0.5f, screen, false).empty());
    // Left alone: back past the centre; a long hold stops at the screen edge.
    s.SetKey(KeySteering::Side::Right, false);
    ev = s.Tick(10.0f, screen, false);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_FLOAT_EQ(ev[0].position.x, 0.0f);
    EXPECT_TRUE(s.Tick(1.0f, screen, false).empty()) << "no move events once at the edge";

    s.SetKey(KeySteering::Side::Left, false);
    // SetKey only records the key; the release comes out of the next Tick, and active() is false
    // from then on.
    ev = s.Tick(0.016f, screen, false);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].type, PointerEventType::Up);
    EXPECT_FALSE(s.active());
}

TEST(KeySteeringTest, TheRealPointerWins) {
    KeySteering s;
    const glm::vec2 screen(540.0f, 960.0f);
    s.SetKey(KeySteering::Side::Left, true);
    // The blocked tick keeps the held key, which is why the next tick, with the real pointer up,
    // presses without another SetKey.
    EXPECT_TRUE(s.Tick(0.016f, screen, true).empty()) << "no virtual press while the mouse is down";
    ASSERT_EQ(s.Tick(0.016f, screen, false).size(), 1u);
    // Cancel hands the release straight to the caller, and gives nothing when no press is open.
    // The key stays held, so the tick after it presses again.
    const auto up = s.Cancel();
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, PointerEventType::Up);
    EXPECT_FALSE(s.Cancel()) << "only one release";
    // Reset also forgets the held key: nothing presses again.
    ASSERT_EQ(s.Tick(0.016f, screen, false).size(), 1u);
    EXPECT_TRUE(s.Reset());
    EXPECT_TRUE(s.Tick(0.016f, screen, false).empty());
}

// Events are built by hand and given to sdl, and the results are read from input. Key and pointer
// changes are checked after a Frame call.
class SdlInputTest : public ::testing::Test {
protected:
    // SDL_Event is a union, so the coordinates must go into the member that matches the type. x
    // and y are window units counted from the top-left; button is ignored for motion.
    SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // The steering keys' pointer events have to reach input before input.BeginFrame, since the
    // tests expect the virtual press within the same Frame call. dt sets how far a held key drags.
    void Frame(float dt = 1.0f / 60.0f) {
        sdl.BeginFrame(dt);
        input.BeginFrame();
    }

    // Declared before sdl, which works on it: members are constructed in this order and destroyed
    // in reverse, so input outlives sdl.
    Input input;
    SdlInput sdl{input};
};

TEST_F(SdlInputTest, MouseIsScaledToPixelsWithYUp) {
    sdl.SetWindowSize(540, 960, 1080, 1920);  // a high-DPI display: two pixels per window unit
    EXPECT_EQ(input.screenWidth(), 1080);
    EXPECT_EQ(input.screenHeight(), 1920);
    // The scale is 1080 / 540 = 2, so (100, 200) becomes (200, 400), and flipping y gives 1920 -
    // 400 = 1520.
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(glm::vec2(input.mousePosition()), glm::vec2(200.0f, 1920.0f - 400.0f));
    sdl.Handle(Mouse(SDL_MOUSEMOTION, 150, 200));
    sdl.Handle(Mouse(SDL_MOUSEBUTTONUP, 150, 200));
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 300.0f);
}

TEST_F(SdlInputTest, OtherButtonsAndMouseEventsMadeFromTouchesAreIgnored) {
    sdl.SetWindowSize(540, 960, 540, 960);
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    // SDL also makes mouse events out of touches and marks them with this id. Finger events
    // already drive the pointer, so taking both would count one touch twice.
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Frame();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.pointerEvents().empty());
}

TEST_F(SdlInputTest, TheFirstFingerIsThePointer) {
    sdl.SetWindowSize(540, 960, 540, 960);
    // Touch coordinates are fractions of the window: 0.5 * 540 = 270 across, and 0.25 * 960 = 240
    // from the top, which is 960 - 240 = 720 from the bottom.
    sdl.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    sdl.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger changes nothing
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(glm::vec2(input.mousePosition()), glm::vec2(270.0f, 720.0f));
    sdl.Handle(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    // Finger 8 lifting must not end the press that finger 7 holds, so moves and releases have to
    // be matched by finger id.
    sdl.Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    sdl.Handle(Finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f));
    Frame();
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 405.0f);
    sdl.Handle(Finger(SDL_FINGERUP, 7, 0.75f, 0.25f));
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, KeysTextAndRepeats) {
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, true));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "\xe4\xbd\xa0", sizeof(text.text.text));  // a Chinese character
    sdl.Handle(text);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_EQ(input.textThisFrame(), "\xe4\xbd\xa0");
    // No events come before this frame: the down state lasts one frame, while the held state lasts
    // until the key goes up.
    Frame();
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyDown(Key::Space)) << "a key repeat is not a new press";
    sdl.Handle(KeyEvent(SDL_KEYUP, SDLK_SPACE));
    sdl.Handle(KeyEvent(SDL_KEYUP, SDLK_q));  // an up whose down went to another window
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKeyUp(Key::Q));
}

TEST_F(SdlInputTest, ArrowKeysDragThePointerAndAHoveringMouseDoesNotInterfere) {
    sdl.SetWindowSize(540, 960, 540, 960);
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_d));
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetKeyDown(Key::D)) << "the key still reaches the game";
    EXPECT_EQ(glm::vec2(input.mousePosition()), glm::vec2(270.0f, 480.0f));
    // No button is down, so this move must not pull the drag to (10, 950).
    sdl.Handle(Mouse(SDL_MOUSEMOTION, 10, 10));
    Frame(0.25f);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 270.0f + KeySteering::kScreenWidthsPerSecond * 540.0f * 0.25f);
    // A mouse press takes over from the keys: the virtual press ends, the real one begins.
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 860));
    Frame();
    // 860 from the top is 960 - 860 = 100 from the bottom. D is still held, so steering has to
    // stay off while the mouse is down.
    EXPECT_EQ(glm::vec2(input.mousePosition()), glm::vec2(100.0f, 100.0f));
    EXPECT_TRUE(input.GetMouseButton(0));
    // D goes up first: a key still held once the mouse is free could start another virtual press.
    sdl.Handle(KeyEvent(SDL_KEYUP, SDLK_d));
    sdl.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 860));
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, ADReservedForTheDeveloperStillReachesTheGameButSteersNothing) {
    sdl.SetWindowSize(540, 960, 540, 960);
    sdl.SetSteerWithD(false);
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_d));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::D));
    EXPECT_FALSE(input.GetMouseButton(0)) << "D must not press the steering pointer";
    sdl.Handle(KeyEvent(SDL_KEYUP, SDLK_d));
    for (SDL_Keycode k : {SDLK_RIGHT, SDLK_a, SDLK_LEFT}) {
        sdl.Handle(KeyEvent(SDL_KEYDOWN, k));
        Frame();
        EXPECT_TRUE(input.GetMouseButton(0)) << SDL_GetKeyName(k) << " still steers";
        sdl.Handle(KeyEvent(SDL_KEYUP, k));
        Frame();
        EXPECT_FALSE(input.GetMouseButton(0));
    }
}

TEST_F(SdlInputTest, ReleaseAllAndDisabledInput) {
    sdl.SetWindowSize(540, 960, 540, 960);
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
    Frame();
    ASSERT_TRUE(input.GetMouseButton(0));
    ASSERT_TRUE(input.GetKey(Key::Left));
    sdl.ReleaseAll();  // focus lost mid-drag: nothing stays held
    Frame();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetKey(Key::Left));
    // A second frame gives steering a tick after the release, where a remembered Left key would
    // press at the centre again.
    Frame();
    EXPECT_FALSE(input.GetMouseButton(0)) << "the held arrow must not press again";

    sdl.SetEnabled(false);  // the bot plays
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_RIGHT));
    Frame();
    EXPECT_TRUE(input.pointerEvents().empty());
    EXPECT_FALSE(input.anyKeyDown());
}

}  // namespace
}  // namespace platform::sdl
