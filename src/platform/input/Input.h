#pragma once
// Pointer, touch and keyboard state, sampled once per frame.
//
// A backend (the SDL window, ScriptedInput in tests and the autoplay bot) pushes raw events at any time
// between frames; BeginFrame, called first in every frame, applies everything queued since the last frame
// in order and derives the per-frame state that game code queries during the frame. Because a whole
// frame's events are applied together, a press and a release inside one frame are both visible: the
// button reads "went down" and "went up" in that frame and "held" is false afterwards.
//
// There is one pointer: the mouse on the desktop, the first finger on a phone. It is reported both as
// mouse button 0 and as touch 0. Screen coordinates are pixels with the origin at the bottom-left and y
// up, the same orientation as the UI.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Key.h"

namespace platform {

class Input;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the last frame
    TouchPhase phase = TouchPhase::Ended;
};

enum class PointerEventType { Down, Move, Up };

struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    glm::vec2 position{0.0f};
};

// Something that pushes events into an Input right before each frame is sampled (ScriptedInput).
class InputFeeder {
public:
    virtual ~InputFeeder();
    // Pushes the events due in the frame that is about to be sampled.
    virtual void Feed(Input& input) = 0;
    Input* attachedTo() const { return attached_; }

private:
    friend class Input;
    Input* attached_ = nullptr;
};

class Input {
public:
    static constexpr int kDefaultScreenWidth = 540;
    static constexpr int kDefaultScreenHeight = 960;

    Input() = default;
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // ---- raw events (backend side) ----
    void PushPointerDown(glm::vec2 screenPos);
    void PushPointerMove(glm::vec2 screenPos);
    void PushPointerUp(glm::vec2 screenPos);
    void PushKeyDown(Key key);
    void PushKeyUp(Key key);
    // Typed text (UTF-8), delivered to the focused input field.
    void PushText(std::string utf8);
    // Window size in pixels; values below 1 are raised to 1.
    void SetScreenSize(int width, int height);

    // A feeder runs at the start of every BeginFrame until it is detached or destroyed.
    void Attach(InputFeeder& feeder);
    void Detach(InputFeeder& feeder);

    // Applies the queued events and computes this frame's state.
    void BeginFrame();

    // ---- per-frame state (game side) ----
    bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
    // z is always 0; kept three-dimensional so it can feed camera conversions directly.
    glm::vec3 mousePosition() const { return glm::vec3(position_, 0.0f); }

    // 1 while the finger is down and in the frame it lifts (phase Ended), else 0.
    int touchCount() const { return touchCount_; }
    // Touch 0 is the pointer; an index without a touch returns an Ended touch at the last position.
    Touch GetTouch(int index) const;

    bool GetKeyDown(Key key) const { return Read(keyDown_, key); }
    bool GetKey(Key key) const { return Read(keyHeld_, key); }
    bool GetKeyUp(Key key) const { return Read(keyUp_, key); }
    bool anyKeyDown() const;

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // This frame's pointer events in the order they happened (the UI replays them for hit testing), and
    // the text typed during the frame.
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    const std::string& textThisFrame() const { return frameText_; }
    // Number of BeginFrame calls so far.
    uint64_t frame() const { return frame_; }

private:
    struct KeyEvent {
        Key key;
        bool down;
    };
    static bool Read(const std::array<bool, kKeyCount>& keys, Key key) {
        const size_t i = static_cast<size_t>(key);
        return i < kKeyCount && keys[i];
    }

    std::vector<PointerEvent> pending_;
    std::vector<KeyEvent> pendingKeys_;
    std::string pendingText_;
    std::vector<InputFeeder*> feeders_;

    std::vector<PointerEvent> frameEvents_;
    std::string frameText_;
    glm::vec2 position_{0.0f};
    glm::vec2 lastFramePosition_{0.0f};
    glm::vec2 touchDelta_{0.0f};
    bool down_ = false, held_ = false, up_ = false;
    int touchCount_ = 0;
    TouchPhase phase_ = TouchPhase::Ended;
    std::array<bool, kKeyCount> keyDown_{}, keyHeld_{}, keyUp_{};
    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;
    uint64_t frame_ = 0;
};

}  // namespace platform
