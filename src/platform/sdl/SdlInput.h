#pragma once
// Desktop input: turns SDL events into the engine's Input events.
//
// The left mouse button and the first finger are the one main pointer (SDL's window coordinates are
// scaled to drawable pixels and flipped so y points up, as the UI expects); mouse events that SDL makes
// up from touches are ignored so a touch is not seen twice. Keys the game knows are mapped to
// platform::Key, typed text goes to the focused input field. The left and right arrows (and A, D) steer
// like a finger would: KeySteering presses a virtual pointer at the screen centre and drags it sideways
// while a key is held, through the same pointer path as the mouse. When D is reserved for something else
// (a developer key), only the arrows and A steer.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"
#include "platform/input/Key.h"

union SDL_Event;
struct SDL_TouchFingerEvent;

namespace platform::sdl {

// The engine key for an SDL key code (SDL_Keycode); nullopt for keys the game does not use.
std::optional<Key> KeyFromSdl(int32_t sdlKeycode);

// The keyboard's drag: pure logic, fed key states and ticked once per frame.
class KeySteering {
public:
    // How fast a held key drags the virtual pointer, in screen widths per second: crossing from the
    // middle of the road to its edge takes about half a second.
    static constexpr float kScreenWidthsPerSecond = 0.6f;
    enum class Side { Left, Right };

    void SetKey(Side side, bool down);
    // The pointer events for this frame. While the real pointer is pressed the keys do nothing.
    std::vector<PointerEvent> Tick(float dt, glm::vec2 screenSize, bool realPointerPressed);
    // The real pointer takes over: the release of the virtual press, if there was one.
    std::optional<PointerEvent> Cancel();
    // Both keys up, the virtual press forgotten (focus lost); the release, if a press was held.
    std::optional<PointerEvent> Reset();

    bool active() const { return active_; }
    glm::vec2 position() const { return position_; }

private:
    bool left_ = false, right_ = false;
    bool active_ = false;
    glm::vec2 position_{0.0f};
};

class SdlInput {
public:
    explicit SdlInput(Input& input) : input_(input) {}

    // Window size in screen coordinates and the drawable size in pixels (they differ on high-DPI displays).
    void SetWindowSize(int windowW, int windowH, int drawableW, int drawableH);
    // Feeds one SDL event; false when it is not an input event.
    bool Handle(const SDL_Event& event);
    // Call once per frame before Engine::RunFrame: advances the keyboard steering.
    void BeginFrame(float dt);
    // Lets go of everything held (the window lost focus): the pointer is released, held keys go up.
    void ReleaseAll();
    // While disabled (the autoplay bot has the pointer) pointer and keys are ignored.
    void SetEnabled(bool enabled);
    // Whether D steers right (true by default); the key reaches the game either way.
    void SetSteerWithD(bool on) { steerWithD_ = on; }

    // The pixel position (origin bottom-left, y up) of window coordinates.
    glm::vec2 ToScreen(float windowX, float windowY) const;
    glm::vec2 FingerToScreen(const SDL_TouchFingerEvent& finger) const;

private:
    enum class Owner { None, Mouse, Finger };
    void PointerDown(glm::vec2 p, Owner owner);
    void SteeringKey(int32_t sdlKeycode, bool down);

    Input& input_;
    KeySteering steering_;
    Owner owner_ = Owner::None;
    int64_t finger_ = 0;
    std::array<bool, kKeyCount> held_{};
    bool enabled_ = true;
    bool steerWithD_ = true;
    glm::vec2 window_{static_cast<float>(Input::kDefaultScreenWidth), static_cast<float>(Input::kDefaultScreenHeight)};
    glm::vec2 drawable_ = window_;
};

}  // namespace platform::sdl
