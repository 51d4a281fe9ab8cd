#pragma once
// A timed list of input events, for tests and the autoplay bot. Attach it to an Input and it pushes the
// events due in each frame right before that frame is sampled, through the same calls a window backend
// uses, so scripted presses take exactly the path of a real finger.
//
// Frames count from the first frame sampled after Attach (frame 0). Builders add events at the cursor
// frame (AtFrame sets it, Wait moves it); the gesture helpers Tap, Drag and KeyPress also move the cursor
// past the gesture, so they chain:
//     ScriptedInput script;
//     script.AtFrame(2).Tap({270, 480}).Wait(10).Drag({270, 300}, {400, 300}, 20);
//     engine.input().Attach(script);
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

namespace platform {

class ScriptedInput final : public InputFeeder {
public:
    ScriptedInput& AtFrame(uint64_t frame) {
        cursor_ = frame;
        return *this;
    }
    ScriptedInput& Wait(uint64_t frames) {
        cursor_ += frames;
        return *this;
    }

    // Single events at the cursor frame.
    ScriptedInput& Down(glm::vec2 pos);
    ScriptedInput& Move(glm::vec2 pos);
    ScriptedInput& Up(glm::vec2 pos);
    ScriptedInput& KeyDown(Key key);
    ScriptedInput& KeyUp(Key key);
    ScriptedInput& Text(std::string utf8);

    // Down at the cursor frame, up in the next one; the cursor moves two frames on.
    ScriptedInput& Tap(glm::vec2 pos);
    // Down at `from`, then one move per frame for `frames` frames ending at `to`, then up at `to` in the
    // frame after; the cursor moves past the up.
    ScriptedInput& Drag(glm::vec2 from, glm::vec2 to, int frames);
    // Key down at the cursor frame, up in the next one; the cursor moves two frames on.
    ScriptedInput& KeyPress(Key key);

    void Feed(Input& input) override;

    uint64_t cursor() const { return cursor_; }
    // Frames fed so far (the number of the next frame to be fed).
    uint64_t frame() const { return frame_; }
    bool Done() const { return next_ >= events_.size(); }
    void Clear();

private:
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };
    struct Event {
        uint64_t frame;
        Kind kind;
        glm::vec2 pos{0.0f};
        Key key = Key::A;
        std::string text;
    };
    ScriptedInput& Add(Event e);

    std::vector<Event> events_;  // sorted by frame; same-frame events keep the order they were added
    size_t next_ = 0;
    uint64_t cursor_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace platform
