/*
 * Turns queued pointer, key and text events into the state of one frame. The Push methods only
 * append; BeginFrame runs the attached feeders, takes the queues and works out presses, releases,
 * touch phase and movement, which the getters report until the next call. Feeders and Input hold
 * raw pointers to each other, so the destructor of either clears the link on the other side.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace platform {

InputFeeder::~InputFeeder() {
    if (attached_) attached_->Detach(*this);
}

Input::~Input() {
    for (InputFeeder* f : feeders_) f->attached_ = nullptr;
}

void Input::PushPointerDown(glm::vec2 p) { pending_.push_back({PointerEventType::Down, p}); }
void Input::PushPointerMove(glm::vec2 p) { pending_.push_back({PointerEventType::Move, p}); }
void Input::PushPointerUp(glm::vec2 p) { pending_.push_back({PointerEventType::Up, p}); }
void Input::PushKeyDown(Key key) { pendingKeys_.push_back({key, true}); }
void Input::PushKeyUp(Key key) { pendingKeys_.push_back({key, false}); }
void Input::PushText(std::string utf8) { pendingText_ += utf8; }

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void Input::Attach(InputFeeder& feeder) {
    if (feeder.attached_ == this) return;
    // A feeder belongs to one Input at a time, so attaching it here removes it from the previous
    // one.
    if (feeder.attached_) feeder.attached_->Detach(feeder);
    feeder.attached_ = this;
    feeders_.push_back(&feeder);
}

void Input::Detach(InputFeeder& feeder) {
    feeders_.erase(std::remove(feeders_.begin(), feeders_.end(), &feeder), feeders_.end());
    if (feeder.attached_ == this) feeder.attached_ = nullptr;
}

void Input::BeginFrame() {
    ++frame_;
    // A feeder may detach itself (script finished) while it runs.
    const std::vector<InputFeeder*> feeders = feeders_;
    // Feeders run before the queues are taken, so what they push counts in this frame. The
    // attached_ test skips a feeder that an earlier one detached.
    for (InputFeeder* f : feeders)
        if (f->attached_ == this) f->Feed(*this);

    frameEvents_.clear();
    frameEvents_.swap(pending_);
    frameText_.clear();
    frameText_.swap(pendingText_);

    down_ = up_ = false;
    bool moved = false;
    for (const PointerEvent& e : frameEvents_) {
        position_ = e.position;
        switch (e.type) {
            case PointerEventType::Down:
                // A second down without an up (a backend that repeats itself) is just a move.
                if (!held_) {
                    down_ = true;
                    held_ = true;
                } else {
                    moved = true;
                }
                break;
            case PointerEventType::Move:
                if (held_) moved = true;
                break;
            case PointerEventType::Up:
                if (held_) {
                    up_ = true;
                    held_ = false;
                }
                break;
        }
    }

    if (held_) {
        touchCount_ = 1;
        if (down_)
            phase_ = TouchPhase::Began;
        else
            phase_ = moved && position_ != lastFramePosition_ ? TouchPhase::Moved : TouchPhase::Stationary;
    } else if (up_) {
        touchCount_ = 1;
        phase_ = TouchPhase::Ended;
    } else {
        touchCount_ = 0;
        phase_ = TouchPhase::Ended;
    }
    // A new touch starts with no movement, however far it is from the last one. After a release at
    // x = 100, a press at 300 gives 0, and a move to 310 in the next frame gives 10.
    touchDelta_ = (down_ || touchCount_ == 0) ? glm::vec2(0.0f) : position_ - lastFramePosition_;
    lastFramePosition_ = position_;

    keyDown_.fill(false);
    keyUp_.fill(false);
    for (const KeyEvent& k : pendingKeys_) {
        const size_t i = static_cast<size_t>(k.key);
        if (i >= kKeyCount) continue;
        // Comparing with the held state filters out key repeat: down, down, up in one frame sets
        // each flag once and leaves the key not held.
        if (k.down && !keyHeld_[i]) {
            keyDown_[i] = true;
            keyHeld_[i] = true;
        } else if (!k.down && keyHeld_[i]) {
            keyUp_[i] = true;
            keyHeld_[i] = false;
        }
    }
    pendingKeys_.clear();
}

Touch Input::GetTouch(int index) const {
    Touch t;
    t.position = position_;
    if (index != 0 || touchCount_ == 0) return t;
    t.phase = phase_;
    t.deltaPosition = touchDelta_;
    return t;
}

bool Input::anyKeyDown() const {
    // A pointer press counts as a key here.
    return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; }) || down_;
}

}  // namespace platform
