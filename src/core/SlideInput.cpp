/*
 * Turns mouse button 0 and the pointer position into press, drag and release events, and loads the
 * drag calls wired in data. Loading resolves type and method names to function pointers, so a drag
 * does no lookup; a method must therefore be registered before data naming it is read. In play,
 * Update chooses between Press, Drag and Release from the button edges and the pressed flag.
 */
#include "core/SlideInput.h"

#include "core/UIManager.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace game {

std::unordered_map<DragMethods::Key, DragMethods::Fn, DragMethods::KeyHash>& DragMethods::Table() {
    // Built on first use, so registration does not depend on static initialisation order.
    static std::unordered_map<Key, Fn, KeyHash> table;
    return table;
}

const DragMethods::Fn* DragMethods::Find(std::type_index type, const std::string& method) {
    const auto& t = Table();
    auto it = t.find(Key{type, method});
    // The pointer stays valid as the table grows, because an unordered_map does not move its
    // elements; DragCall keeps it.
    return it == t.end() ? nullptr : &it->second;
}

void DragEvent::Invoke(glm::vec2 value) const {
    for (const DragCall& call : calls) {
        platform::Component* c = call.target.Get();
        if (!c || !call.fn) continue;  // the target was destroyed: nothing to call
        (*call.fn)(c, value);
    }
    // A listener may add listeners; the new ones wait for the next drag.
    const auto current = listeners;
    for (const auto& fn : current) fn(value);
}

void SlideInput::Describe(platform::FieldList<SlideInput>& f) {
    f.Add("slideCoefficient", &SlideInput::slideCoefficient)
        .Add("slidePressedPos", &SlideInput::slidePressedPos)
        .Add("slideReleasedPos", &SlideInput::slideReleasedPos)
        .Add("moveMagnitudeX", &SlideInput::moveMagnitudeX)
        .Add("moveMagnitudeY", &SlideInput::moveMagnitudeY)
        .Add("pressed", &SlideInput::pressed)
        .Add("onMouseDown", &SlideInput::onMouseDown)
        .Add("onMouseDrag", &SlideInput::onMouseDrag)
        .Add("onMouseUp", &SlideInput::onMouseUp);
}

// The flag is a described field, so loaded data could have set it.
void SlideInput::Start() { pressed = false; }

glm::vec3 SlideInput::CentreRelativePointer() const {
    const platform::Input& in = engine().input();
    const glm::vec3 p = in.mousePosition();
    return glm::vec3(p.x - static_cast<float>(in.screenWidth() / 2), p.y - static_cast<float>(in.screenHeight() / 2),
                     p.z);
}

void SlideInput::Update() {
    if (!UIManager::IsGame()) return;
    const platform::Input& in = engine().input();
    const bool down = in.GetMouseButtonDown(0);
    const bool held = in.GetMouseButton(0);
    const bool up = in.GetMouseButtonUp(0);
    if (down && !pressed) {
        Press();
        // A tap that went down and up within this frame must not leave the steering pressed, or the next
        // touch would steer from this stale point.
        if (up && !held) Release();
    } else if (down && up && held && pressed) {
        // Lifted and put down again within this frame: the new touch measures from its own point.
        Release();
        Press();
    } else if (held && pressed) {
        // Reached only when the press came in an earlier frame, so a press frame sends no drag
        // value.
        Drag();
    } else if (up && pressed) {
        Release();
    }
}

void SlideInput::Press() {
    pressed = true;
    slidePressedPos = CentreRelativePointer();
    // Set before the event, so its handlers see zero displacement.
    slideReleasedPos = slidePressedPos;
    onMouseDown.Invoke();
}

void SlideInput::Drag() {
    const platform::Input& in = engine().input();
    slideReleasedPos = CentreRelativePointer();
    // The centre offset cancels out here. With slideCoefficient.x 10 and a width of 1000, moving
    // from -100 to 150 gives 250 * (10 / 1000) = 2.5.
    moveMagnitudeX = (slideReleasedPos.x - slidePressedPos.x) * (slideCoefficient.x / static_cast<float>(in.screenWidth()));
    moveMagnitudeY =
        (slideReleasedPos.y - slidePressedPos.y) * (slideCoefficient.y / static_cast<float>(in.screenHeight()));
    onMouseDrag.Invoke(glm::vec2(moveMagnitudeX, moveMagnitudeY));
}

void SlideInput::Release() {
    pressed = false;
    // Only the fields return to zero; onMouseDrag gets no closing zero value.
    moveMagnitudeX = 0.0f;
    moveMagnitudeY = 0.0f;
    onMouseUp.Invoke();
}

}  // namespace game

namespace platform {

bool FieldCodec<game::DragEvent>::Read(const DataValue& v, game::DragEvent& out, LoadContext& ctx) {
    if (!v.IsArray()) return ctx.Fail(std::string("array of ") + kEventCallShape, v);
    // Sized once, so no element moves while the loop fills it. If loading fails, entries not yet
    // reached keep a null fn, which Invoke skips.
    out.calls.assign(v.Size(), {});
    for (size_t i = 0; i < v.Size(); ++i) {
        LoadContext::PathScope scope(ctx, i);
        EventCallParts call;
        if (!ReadEventCallParts(v[i], call, ctx)) return false;
        const game::DragMethods::Fn* fn = game::DragMethods::Find(call.type->type, call.method);
        if (!fn)
            return ctx.FailMessage("expected a method of " + call.type->name + " taking a drag value, found \"" +
                                   call.method + "\"");
        out.calls[i].method = call.method;
        out.calls[i].fn = fn;
        // The type that selected the method also goes to the target reader, since the registered
        // wrapper casts to it unchecked.
        if (!ReadEventTarget(*call.target, *call.type, out.calls[i].target, ctx)) return false;
    }
    return true;
}

}  // namespace platform
