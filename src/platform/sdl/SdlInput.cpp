/*
 * Turns SDL events into key, text and single-pointer calls on input_, and lets held arrow or
 * letter keys act as a dragging pointer. Handle takes events as they arrive: mouse and finger
 * presses compete for owner_, so one real pointer is followed at a time, while steering keys only
 * set flags in KeySteering. BeginFrame then advances that virtual press by the frame's time and
 * forwards what it yields. A real press ends the virtual one first, and disabling the input
 * releases whatever is still down.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

#include <SDL.h>

namespace platform::sdl {

std::optional<Key> KeyFromSdl(int32_t code) {
    // The offset arithmetic needs Key to list A to Z, Num0 to Num9 and F1 to F12 without gaps, in
    // SDL's order: SDLK_c is SDLK_a + 2, so it becomes Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME:
        case SDLK_AC_HOME: return Key::Home;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return std::nullopt;
    }
}

// ---- KeySteering ----

void KeySteering::SetKey(Side side, bool down) { (side == Side::Left ? left_ : right_) = down; }

// A small state machine giving at most one event per call: Down at the screen centre, then Moves,
// then Up. The tick that presses doesn't move, so a drag starts from the centre on the next one. A
// real pointer only prevents a new press here; ending a running one is left to Cancel.
std::vector<PointerEvent> KeySteering::Tick(float dt, glm::vec2 screenSize, bool realPointerPressed) {
    std::vector<PointerEvent> events;
    const bool held = left_ || right_;
    if (!active_) {
        if (held && !realPointerPressed) {
            active_ = true;
            position_ = screenSize * 0.5f;
            events.push_back({PointerEventType::Down, position_});
        }
        return events;
    }
    if (!held) {
        active_ = false;
        events.push_back({PointerEventType::Up, position_});
        return events;
    }
    // With both keys held the directions cancel to 0, and the press stays down where it is.
    const float direction = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
    if (direction != 0.0f && dt > 0.0f) {
        const float x = std::clamp(position_.x + direction * kScreenWidthsPerSecond * screenSize.x * dt, 0.0f,
                                   screenSize.x);
        // At the screen edge the clamp returns the same x, so holding the key there sends no
        // further Moves.
        if (x != position_.x) {
            position_.x = x;
            events.push_back({PointerEventType::Move, position_});
        }
    }
    return events;
}

// Keeps the key flags, so a key still held starts a new press from the centre once the real
// pointer is up.
std::optional<PointerEvent> KeySteering::Cancel() {
    if (!active_) return std::nullopt;
    active_ = false;
    return PointerEvent{PointerEventType::Up, position_};
}

std::optional<PointerEvent> KeySteering::Reset() {
    left_ = right_ = false;
    return Cancel();
}

// ---- SdlInput ----

void SdlInput::SetWindowSize(int windowW, int windowH, int drawableW, int drawableH) {
    // At least 1, since ToScreen divides by the window size.
    window_ = glm::vec2(std::max(1, windowW), std::max(1, windowH));
    drawable_ = glm::vec2(std::max(1, drawableW), std::max(1, drawableH));
    input_.SetScreenSize(drawableW, drawableH);
}

// Scales window units to drawable pixels and flips y to count from the bottom. With an 800x600
// window and a 1600x1200 drawable, (100, 50) becomes (200, 1100).
glm::vec2 SdlInput::ToScreen(float x, float y) const {
    const glm::vec2 scale = drawable_ / window_;
    return {x * scale.x, drawable_.y - y * scale.y};
}

glm::vec2 SdlInput::FingerToScreen(const SDL_TouchFingerEvent& f) const {
    // Fingers come in fractions of the window, from the top.
    return {f.x * drawable_.x, (1.0f - f.y) * drawable_.y};
}

namespace {
// The main pointer's mouse button: the left one, from a real mouse (a touch also arrives as a mouse
// event, which the finger events already cover).
bool IsMainButton(const SDL_MouseButtonEvent& b) { return b.which != SDL_TOUCH_MOUSEID && b.button == SDL_BUTTON_LEFT; }
}  // namespace

// The virtual press must go up before the real one goes down, or two presses would overlap.
// Callers check that owner_ is None.
void SdlInput::PointerDown(glm::vec2 p, Owner owner) {
    if (auto up = steering_.Cancel()) input_.PushPointerUp(up->position);
    owner_ = owner;
    input_.PushPointerDown(p);
}

void SdlInput::SteeringKey(int32_t code, bool down) {
    if (code == SDLK_LEFT || code == SDLK_a) steering_.SetKey(KeySteering::Side::Left, down);
    if (code == SDLK_RIGHT || (code == SDLK_d && steerWithD_)) steering_.SetKey(KeySteering::Side::Right, down);
}

// Returns true for every event type handled here, even when the event is ignored or input is
// disabled; false means the type isn't one of these.
bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (!enabled_ || !IsMainButton(e.button)) return true;
            if (owner_ == Owner::None) PointerDown(ToScreen(e.button.x, e.button.y), Owner::Mouse);
            return true;
        case SDL_MOUSEMOTION:
            if (!enabled_ || e.motion.which == SDL_TOUCH_MOUSEID) return true;
            // A hovering mouse must not drag the keyboard's virtual press around.
            if (owner_ == Owner::Mouse || (owner_ == Owner::None && !steering_.active()))
                input_.PushPointerMove(ToScreen(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (!enabled_ || !IsMainButton(e.button)) return true;
            if (owner_ == Owner::Mouse) {
                input_.PushPointerUp(ToScreen(e.button.x, e.button.y));
                owner_ = Owner::None;
            }
            return true;
        case SDL_FINGERDOWN:
            if (enabled_ && owner_ == Owner::None) {
                // Later fingers are ignored until this one lifts.
                finger_ = e.tfinger.fingerId;
                PointerDown(FingerToScreen(e.tfinger), Owner::Finger);
            }
            return true;
        case SDL_FINGERMOTION:
            if (enabled_ && owner_ == Owner::Finger && e.tfinger.fingerId == finger_)
                input_.PushPointerMove(FingerToScreen(e.tfinger));
            return true;
        case SDL_FINGERUP:
            if (enabled_ && owner_ == Owner::Finger && e.tfinger.fingerId == finger_) {
                input_.PushPointerUp(FingerToScreen(e.tfinger));
                owner_ = Owner::None;
            }
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!enabled_ || e.key.repeat) return true;
            const bool down = e.type == SDL_KEYDOWN;
            // Runs before the held_ check below; setting the same flag twice is harmless.
            SteeringKey(e.key.keysym.sym, down);
            if (auto key = KeyFromSdl(e.key.keysym.sym)) {
                const size_t i = static_cast<size_t>(*key);
                if (down == held_[i]) return true;  // an up without its down (focus came back mid-press)
                held_[i] = down;
                down ? input_.PushKeyDown(*key) : input_.PushKeyUp(*key);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            if (enabled_) input_.PushText(e.text.text);
            return true;
        default:
            return false;
    }
}

void SdlInput::BeginFrame(float dt) {
    if (!enabled_) return;
    for (const PointerEvent& p : steering_.Tick(dt, drawable_, owner_ != Owner::None)) {
        switch (p.type) {
            case PointerEventType::Down: input_.PushPointerDown(p.position); break;
            case PointerEventType::Move: input_.PushPointerMove(p.position); break;
            case PointerEventType::Up: input_.PushPointerUp(p.position); break;
        }
    }
}

// No event supplies a position here, so the real pointer is released at the last one input_ knows.
void SdlInput::ReleaseAll() {
    if (auto up = steering_.Reset()) input_.PushPointerUp(up->position);
    if (owner_ != Owner::None) {
        input_.PushPointerUp(glm::vec2(input_.mousePosition()));
        owner_ = Owner::None;
    }
    for (size_t i = 0; i < held_.size(); ++i) {
        if (!held_[i]) continue;
        held_[i] = false;
        input_.PushKeyUp(static_cast<Key>(i));
    }
}

// After re-enabling, the late release of a key or button held throughout is dropped, because its
// state was already cleared here.
void SdlInput::SetEnabled(bool enabled) {
    if (!enabled) ReleaseAll();
    enabled_ = enabled;
}

}  // namespace platform::sdl
