/*
 * Checks how pushed pointer, key and text events become the state that is read once per frame.
 * Events are pushed first, BeginFrame turns them into down, held and up answers, touches, the
 * mouse position and the event list, and the following BeginFrame replaces those answers. A
 * ScriptedInput attached to an Input supplies events by frame number, and either of the two may be
 * destroyed first. One test lets Engine::RunFrame drive the frames instead of calling BeginFrame
 * itself.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"  // the engine configuration holds these by unique_ptr
#include "platform/haptics/Haptics.h"
#include "platform/settings/SettingsStore.h"
#include "platform/input/ScriptedInput.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// The answers of one frame for button 0 and touch 0. Sample and the tests fill it by position, so
// the order of the members must stay as it is.
struct PointerState {
    bool down, held, up;
    int touches;
    TouchPhase phase;
};

// Touch 0 is read even when touchCount() is 0, which relies on a missing touch giving a value
// instead of failing.
PointerState Sample(const Input& in) {
    return {in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0), in.touchCount(),
            in.GetTouch(0).phase};
}

void ExpectState(const Input& in, PointerState want, const char* when) {
    const PointerState s = Sample(in);
    EXPECT_EQ(s.down, want.down) << when;
    EXPECT_EQ(s.held, want.held) << when;
    EXPECT_EQ(s.up, want.up) << when;
    EXPECT_EQ(s.touches, want.touches) << when;
    // Without an expected touch the phase in want is only a filler, so it is not compared.
    if (want.touches > 0) {
        EXPECT_EQ(s.phase, want.phase) << when;
    }
}

TEST(InputTest, PressAndReleaseInOneFrameAreBothSeenAndNothingStaysHeld) {
    Input in;
    in.PushPointerDown({100, 200});
    in.PushPointerUp({110, 210});
    in.BeginFrame();
    // Held describes the end of the frame and is false here, while down and up record that a
    // change happened within it.
    ExpectState(in, {true, false, true, 1, TouchPhase::Ended}, "same frame");
    // The mouse position comes from the last event, while the event list below still has the place
    // of the press.
    EXPECT_EQ(in.mousePosition(), glm::vec3(110, 210, 0));
    ASSERT_EQ(in.pointerEvents().size(), 2u);
    EXPECT_EQ(in.pointerEvents()[0].type, PointerEventType::Down);
    EXPECT_EQ(in.pointerEvents()[0].position, glm::vec2(100, 200));

    in.BeginFrame();
    ExpectState(in, {false, false, false, 0, TouchPhase::Ended}, "next frame");
    EXPECT_TRUE(in.pointerEvents().empty());
}

TEST(InputTest, PointerAndTouchFollowAPressThroughItsPhases) {
    Input in;
    in.PushPointerMove({5, 5});  // hovering moves the mouse but is no touch
    in.BeginFrame();
    ExpectState(in, {false, false, false, 0, TouchPhase::Ended}, "hover");
    EXPECT_EQ(in.mousePosition(), glm::vec3(5, 5, 0));

    in.PushPointerDown({10, 10});
    in.BeginFrame();
    ExpectState(in, {true, true, false, 1, TouchPhase::Began}, "down");

    // No event arrives in this frame, yet BeginFrame must still clear down and turn Began into
    // Stationary.
    in.BeginFrame();
    ExpectState(in, {false, true, false, 1, TouchPhase::Stationary}, "held still");

    in.PushPointerMove({30, 14});
    in.BeginFrame();
    ExpectState(in, {false, true, false, 1, TouchPhase::Moved}, "moved");
    // The delta runs from the previous frame's position: (30, 14) minus (10, 10) is (20, 4).
    EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(20, 4));
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(30, 14));

    in.PushPointerDown({31, 14});  // a repeated down while held is only a move
    in.BeginFrame();
    ExpectState(in, {false, true, false, 1, TouchPhase::Moved}, "repeated down");

    in.PushPointerUp({31, 14});
    in.BeginFrame();
    // The touch still counts in the frame of its release, so that its Ended phase can be read; it
    // is gone one frame later.
    ExpectState(in, {false, false, true, 1, TouchPhase::Ended}, "up");

    in.PushPointerUp({31, 14});  // a stray up without a press reports nothing
    in.BeginFrame();
    ExpectState(in, {false, false, false, 0, TouchPhase::Ended}, "stray up");
    EXPECT_EQ(in.GetTouch(3).phase, TouchPhase::Ended);  // no such touch: a safe value
}

TEST(InputTest, KeysReportDownOnceHeldUntilReleasedAndBothWithinOneFrame) {
    Input in;
    in.PushKeyDown(Key::Space);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Return));

    in.PushKeyDown(Key::Space);  // key repeat from the window: no second "down"
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));

    // Space is held from an earlier frame and F11 is pressed and released within this one, so both
    // kinds of release share a frame.
    in.PushKeyUp(Key::Space);
    in.PushKeyDown(Key::F11);
    in.PushKeyUp(Key::F11);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));
    EXPECT_TRUE(in.GetKeyDown(Key::F11));
    EXPECT_TRUE(in.GetKeyUp(Key::F11));
    EXPECT_FALSE(in.GetKey(Key::F11));

    in.PushKeyDown(Key::Count);  // not a key: ignored, not mistaken for another
    in.BeginFrame();
    EXPECT_FALSE(in.anyKeyDown());
    EXPECT_FALSE(in.GetKeyDown(Key::Count));
    EXPECT_FALSE(in.GetKeyUp(Key::F11));
}

TEST(InputTest, KeyNamesRoundTrip) {
    // Two keys with the same name would fail here, since a name can lead back to only one of them.
    for (size_t i = 0; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
    EXPECT_EQ(KeyName(Key::Num7), "Num7");
    EXPECT_FALSE(KeyFromName("Hyper").has_value());
}

TEST(InputTest, ScreenSizeDefaultsToPortraitAndStaysPositive) {
    Input in;
    EXPECT_EQ(in.screenWidth(), 540);
    EXPECT_EQ(in.screenHeight(), 960);
    // Zero and negative sizes become 1, so a division by the width or height stays possible.
    in.SetScreenSize(0, -4);
    EXPECT_EQ(in.screenWidth(), 1);
    EXPECT_EQ(in.screenHeight(), 1);
}

TEST(InputTest, ScriptedDragMovesOneStepPerFrameThroughTheEngineLoop) {
    Engine engine;
    ScriptedInput script;
    // The four steps are (200 - 100) / 4 = 25 apart in x, and the release takes a frame of its own
    // after the last one.
    script.AtFrame(1).Drag({100, 300}, {200, 300}, 4).KeyPress(Key::Escape);
    engine.input().Attach(script);

    struct Seen {
        bool down, held, up;
        float x;
    };
    std::vector<Seen> seen;
    // Nine frames run past the release in frame 6, so the rest of the script can finish before
    // Done() is checked.
    for (int i = 0; i < 9; ++i) {
        engine.RunFrame(1 / 60.f);
        const Input& in = engine.input();
        seen.push_back({in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0), in.mousePosition().x});
    }
    // frame 0 nothing; 1 down at 100; 2..5 moves to 125, 150, 175, 200; 6 up at 200.
    const std::vector<Seen> want = {{false, false, false, 0},   {true, true, false, 100},  {false, true, false, 125},
                                    {false, true, false, 150},  {false, true, false, 175}, {false, true, false, 200},
                                    {false, false, true, 200},  {false, false, false, 200}, {false, false, false, 200}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(seen[i].down, want[i].down) << "frame " << i;
        EXPECT_EQ(seen[i].held, want[i].held) << "frame " << i;
        EXPECT_EQ(seen[i].up, want[i].up) << "frame " << i;
        EXPECT_FLOAT_EQ(seen[i].x, want[i].x) << "frame " << i;
    }
    EXPECT_TRUE(script.Done());
    // Frames count from 0, so after nine of them the script stands at frame 9.
    EXPECT_EQ(script.frame(), 9u);
}

TEST(InputTest, ScriptedKeysTextAndLateEventsReachTheInput) {
    Input in;
    ScriptedInput script;
    // KeyPress spreads over two frames: Return goes down in frame 0 and up in frame 1, the same
    // frame as the text.
    script.AtFrame(0).KeyPress(Key::Return).AtFrame(1).Text("等级");
    in.Attach(script);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Return));
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::Return));
    EXPECT_EQ(in.textThisFrame(), "等级");

    script.AtFrame(0).Tap({1, 2});  // both frames already past: delivered at once instead of lost
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_TRUE(script.Done());
}

TEST(InputTest, FeederAndInputMayGoInEitherOrder) {
    auto script = std::make_unique<ScriptedInput>();
    {
        // The inner scope destroys the Input while the script lives on, and that must clear the
        // script's attachedTo().
        Input in;
        in.Attach(*script);
        EXPECT_EQ(script->attachedTo(), &in);
    }
    EXPECT_EQ(script->attachedTo(), nullptr);  // the input went first

    Input in;
    {
        ScriptedInput shortLived;
        shortLived.Tap({3, 3});
        in.Attach(shortLived);
    }
    in.BeginFrame();  // the feeder went first: nothing dangles and nothing is fed
    EXPECT_FALSE(in.GetMouseButtonDown(0));
}

}  // namespace
}  // namespace platform
