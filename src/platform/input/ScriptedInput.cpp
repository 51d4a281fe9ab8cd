/*
 * Builds a list of input events sorted by frame and replays it into an Input. The builders stamp
 * events with cursor_ and pass them to Add, while Feed walks the list with next_ and counts its
 * own calls in frame_. The two counters are independent, so a script can be written ahead of, or
 * during, playback.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

namespace platform {

ScriptedInput& ScriptedInput::Add(Event e) {
    // Insert after every event of the same frame; events already fed stay where they are.
    auto it = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e.frame,
                               [](uint64_t f, const Event& x) { return f < x.frame; });
    // An event older than those already fed lands at next_, the front of the waiting ones, so the
    // next Feed sends it.
    events_.insert(it, std::move(e));
    return *this;
}

ScriptedInput& ScriptedInput::Down(glm::vec2 pos) { return Add({cursor_, Kind::PointerDown, pos, Key::A, {}}); }
ScriptedInput& ScriptedInput::Move(glm::vec2 pos) { return Add({cursor_, Kind::PointerMove, pos, Key::A, {}}); }
ScriptedInput& ScriptedInput::Up(glm::vec2 pos) { return Add({cursor_, Kind::PointerUp, pos, Key::A, {}}); }
ScriptedInput& ScriptedInput::KeyDown(Key key) { return Add({cursor_, Kind::KeyDown, {}, key, {}}); }
ScriptedInput& ScriptedInput::KeyUp(Key key) { return Add({cursor_, Kind::KeyUp, {}, key, {}}); }
ScriptedInput& ScriptedInput::Text(std::string utf8) { return Add({cursor_, Kind::Text, {}, Key::A, std::move(utf8)}); }

ScriptedInput& ScriptedInput::Tap(glm::vec2 pos) {
    Down(pos);
    ++cursor_;
    Up(pos);
    ++cursor_;
    return *this;
}

ScriptedInput& ScriptedInput::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    // Zero or negative counts become one move, which also keeps the division below valid.
    frames = std::max(1, frames);
    Down(from);
    for (int i = 1; i <= frames; ++i) {
        ++cursor_;
        // Going from x = 0 to x = 100 in 4 frames gives moves at 25, 50, 75 and 100, then the up
        // one frame later.
        Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    }
    ++cursor_;
    Up(to);
    ++cursor_;
    return *this;
}

ScriptedInput& ScriptedInput::KeyPress(Key key) {
    KeyDown(key);
    ++cursor_;
    KeyUp(key);
    ++cursor_;
    return *this;
}

void ScriptedInput::Feed(Input& input) {
    // Events added late for a frame already past go out now rather than never.
    while (next_ < events_.size() && events_[next_].frame <= frame_) {
        const Event& e = events_[next_++];
        switch (e.kind) {
            case Kind::PointerDown: input.PushPointerDown(e.pos); break;
            case Kind::PointerMove: input.PushPointerMove(e.pos); break;
            case Kind::PointerUp: input.PushPointerUp(e.pos); break;
            case Kind::KeyDown: input.PushKeyDown(e.key); break;
            case Kind::KeyUp: input.PushKeyUp(e.key); break;
            case Kind::Text: input.PushText(e.text); break;
        }
    }
    ++frame_;
    // A long bot run keeps adding events: drop the ones already fed now and then.
    if (next_ >= 256 && next_ * 2 >= events_.size()) {
        // With 256 events fed, a list of 512 is trimmed but one of 600 waits, so each erase moves
        // no more events than it drops.
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(next_));
        next_ = 0;
    }
}

// The cursor and the frame count keep their values, so events added next still start at the old
// cursor.
void ScriptedInput::Clear() {
    events_.clear();
    next_ = 0;
}

}  // namespace platform
