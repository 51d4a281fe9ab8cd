/*
 * Turns the frame's pointer and key input into clicks and text on controls, and flattens the
 * enabled canvases into a draw list. Drawing and hit testing share SortedRootCanvases and the same
 * tests for skipping children, but walk canvases and siblings in opposite directions, so what is
 * drawn later is hit first. OnPointerDown stores the control in pressed_, and OnPointerUp clicks
 * it only if the release finds it again. focused_ decides whether keys feed an input field or the
 * shortcuts. Handles are resolved at each use, as their objects may be gone by then.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/WorldText.h"

namespace platform {

void RegisterUiTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Register<Canvas>("Canvas");
    r.Register<RectTransform>("RectTransform");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<WorldText>("WorldText");
    r.Register<Button>("Button");
    r.Register<Toggle>("Toggle");
    r.Register<Slider>("Slider");
    r.Register<InputField>("InputField");
    r.Register<KeyShortcut>("KeyShortcut");
}

namespace {

// A nested canvas whose component is switched off hides its subtree, like a root canvas does.
bool HiddenByCanvas(const GameObject& go) {
    const Canvas* c = go.GetComponent<Canvas>();
    return c && !c->enabled();
}

struct HitNodeResult {
    const Graphic* graphic = nullptr;
    GameObject* object = nullptr;
};

// Searches depth first, last sibling first, and tries the children before this node's own
// graphics, so the first hit is the top-most one. Children are searched even when p lies outside
// this node's rect, so an element that sticks out of its parent can still be pressed.
HitNodeResult HitNode(GameObject& go, const UiFrame& frame, const GroupState& state, glm::vec2 p) {
    const auto& children = go.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& child = *(*it)->gameObject();
        if (!child.activeInHierarchy() || child.destroying() || HiddenByCanvas(child)) continue;
        const UiFrame cf = ChildFrame(frame, child);
        if (!cf.visible()) continue;
        if (HitNodeResult r = HitNode(child, cf, CanvasGroup::Combine(state, child), p); r.object) return r;
    }
    // Checked only after the children, each of which had its own combined state; a node that
    // blocks no rays therefore does not end the search beneath it.
    if (!state.blocksRaycasts) return {};
    for (const auto& c : go.components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->raycastTarget && g->enabled() && frame.canvasRect().Contains(p)) return {g, &go};
    }
    return {};
}

// Appends this node's graphics before descending, so children land later in the list and paint
// over their parent. The order must stay the mirror of HitNode, or presses would go to something
// other than what is seen on top.
void DrawNode(const GameObject& go, const UiFrame& frame, const GroupState& state, const Canvas& canvas,
              std::vector<UiDrawItem>& out) {
    const Selectable* control = go.GetComponent<Selectable>();
    for (const auto& c : go.components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->enabled() || state.alpha <= 0.0f) continue;
        UiDrawItem item;
        item.graphic = g;
        item.canvas = &canvas;
        item.frame = frame;
        item.canvasRect = frame.canvasRect();
        item.screenRect = canvas.worldSpace ? item.canvasRect : CanvasToScreen(canvas, item.canvasRect);
        item.alpha = state.alpha;
        item.worldSpace = canvas.worldSpace;
        // Only a control on this same object tints. With no targetGraphic it tints each graphic
        // here; otherwise just the one that matches.
        if (control && control->isActiveAndEnabled() &&
            (!control->targetGraphic || static_cast<const Graphic*>(control->targetGraphic.Get()) == g))
            item.tint = control->CurrentTint();
        out.push_back(item);
    }
    for (const Transform* t : go.transform().children()) {
        const GameObject& child = *t->gameObject();
        if (!child.activeInHierarchy() || child.destroying() || HiddenByCanvas(child)) continue;
        const UiFrame cf = ChildFrame(frame, child);
        if (!cf.visible()) continue;
        DrawNode(child, cf, CanvasGroup::Combine(state, child), canvas, out);
    }
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {}
UISystem::~UISystem() = default;

void UISystem::AddCanvas(Canvas* canvas) {
    const Handle<Canvas> h(canvas);
    // Adding a canvas twice keeps one entry, so it is not drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    const Handle<Canvas> h(canvas);
    // Also sweeps out handles that have become empty, which keeps the list from collecting dead
    // entries.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Handle<Canvas>& c) { return c == h || !c; }),
                    canvases_.end());
}

// Returns the canvases back to front. Nested canvases are left out because the walk from their
// root reaches them as ordinary children.
std::vector<Canvas*> UISystem::SortedRootCanvases() const {
    std::vector<Canvas*> out;
    for (const Handle<Canvas>& h : canvases_)
        if (Canvas* c = h.Get(); c && c->isActiveAndEnabled() && !c->gameObject()->destroying() && c->isRootCanvas())
            out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->worldSpace != b->worldSpace) return !a->worldSpace;
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        // Creation order settles equal sortOrder values; std::sort is not stable, so without this
        // tie-break overlapping canvases could swap places.
        return a->creationOrder() < b->creationOrder();
    });
    return out;
}

UISystem::HitResult UISystem::HitTest(glm::vec2 screenPos) const {
    const std::vector<Canvas*> canvases = SortedRootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        if (canvas.worldSpace) continue;  // world-space labels take no presses
        // Layout is in canvas units, so pixels are divided by the scale: at factor 2, pixel (200,
        // 100) tests as (100, 50).
        const glm::vec2 p = screenPos / canvas.scaleFactor();
        GameObject& root = *canvas.gameObject();
        const HitNodeResult r = HitNode(root, CanvasFrame(canvas), CanvasGroup::EffectiveState(root), p);
        if (r.object) return {r.graphic, r.object};
    }
    return {};
}

GameObject* UISystem::Hit(glm::vec2 screenPos) const { return HitTest(screenPos).object; }

bool UISystem::PointerOverUI() const { return Hit(glm::vec2(engine_.input().mousePosition())) != nullptr; }

// Climbs from the hit object and returns the first enabled control, even one that is not
// interactable. Callers test that themselves, so a press on a blocked inner control does not pass
// to an outer one.
Selectable* UISystem::SelectableFor(GameObject* go) const {
    const Canvas* root = RootCanvasOf(*go);
    for (Transform* t = &go->transform(); t; t = t->parent()) {
        GameObject* o = t->gameObject();
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
        // Tested after the components, so a control on the root canvas's own object still counts,
        // but nothing above it does.
        if (root && o == root->gameObject()) break;
    }
    return nullptr;
}

void UISystem::ProcessPointer() {
    Input& input = engine_.input();
    pointerDownOnUI_ = false;
    // Cleared only when the previous frame ended with the button up. A press in frame 1 released
    // in frame 3 is thus still reported in frame 3, and is cleared in frame 4.
    if (!wasHeld_) pressStartedOnUI_ = false;

    // Replay the frame's events with the same rules as the input: a repeated down is a move, an up
    // without a down is nothing.
    bool held = wasHeld_;
    // A local copy, so click handlers run from this loop may push new input without disturbing the
    // iteration.
    const std::vector<PointerEvent> events = input.pointerEvents();
    for (const PointerEvent& e : events) {
        if (e.type == PointerEventType::Down && !held) {
            held = true;
            OnPointerDown(e.position);
        } else if (e.type == PointerEventType::Up && held) {
            held = false;
            OnPointerUp(e.position);
        }
    }
    wasHeld_ = input.GetMouseButton(0);

    // Read after the pointer replay, so a press that ended the edit this frame also stops this
    // frame's text from reaching the old field.
    InputField* field = focused_.Get();
    if (field && !field->isActiveAndEnabled()) {
        // Resets the handle directly rather than through SetFocus, so a field that was switched
        // off loses focus without firing onEndEdit.
        focused_.Reset();
        field = nullptr;
    }
    if (field) {
        // Text goes in before Backspace and Return are handled, so characters typed in the same
        // frame as Return are part of what is submitted.
        if (!input.textThisFrame().empty()) field->AppendText(input.textThisFrame());
        if (input.GetKeyDown(Key::Backspace)) field->Backspace();
        if (input.GetKeyDown(Key::Return)) field->Submit();
    } else {
        ProcessShortcuts();
    }
}

void UISystem::AddShortcut(KeyShortcut* shortcut) {
    const Handle<KeyShortcut> h(shortcut);
    if (std::find(shortcuts_.begin(), shortcuts_.end(), h) == shortcuts_.end()) shortcuts_.push_back(h);
}

void UISystem::RemoveShortcut(KeyShortcut* shortcut) {
    const Handle<KeyShortcut> h(shortcut);
    shortcuts_.erase(std::remove_if(shortcuts_.begin(), shortcuts_.end(),
                                    [&](const Handle<KeyShortcut>& s) { return s == h || !s; }),
                     shortcuts_.end());
}

// Picks one shortcut for each key that went down. The lowest priority number wins, and among
// equals the earliest created: of priorities 5, 1 and 1, the older 1 is chosen.
void UISystem::ProcessShortcuts() {
    const Input& input = engine_.input();
    if (shortcuts_.empty() || !input.anyKeyDown()) return;
    for (size_t k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        if (!input.GetKeyDown(key)) continue;
        KeyShortcut* best = nullptr;
        Button* button = nullptr;
        for (const Handle<KeyShortcut>& h : shortcuts_) {
            KeyShortcut* s = h.Get();
            if (!s || !s->Listens(key)) continue;
            if (best && (s->priority > best->priority ||
                         (s->priority == best->priority && s->creationOrder_ > best->creationOrder_)))
                continue;
            // A shortcut whose button cannot be pressed now does not displace the best so far, so
            // the key falls to the next candidate.
            if (Button* b = s->PressableButton()) {
                best = s;
                button = b;
            }
        }
        // Called once the loop over shortcuts_ has finished, so the click may add or remove
        // shortcuts without invalidating an iterator.
        if (button) static_cast<Selectable*>(button)->OnPointerClick();  // one control per key press
    }
}

void UISystem::OnPointerDown(glm::vec2 pos) {
    const HitResult hit = HitTest(pos);
    pressStartedOnUI_ = hit.object != nullptr;
    if (hit.object) pointerDownOnUI_ = true;

    // A control still marked from an earlier press is released first, so that it does not stay in
    // its pressed look.
    if (Selectable* old = pressed_.Get()) old->pressed_ = false;
    Selectable* control = hit.object ? SelectableFor(hit.object) : nullptr;
    // A control that is not interactable leaves pressed_ empty, so the release clicks nothing,
    // although the press still counts as on the UI.
    pressed_ = control && control->IsInteractable() ? control : nullptr;
    if (Selectable* p = pressed_.Get()) p->pressed_ = true;

    // A press anywhere but on the field being edited ends its edit.
    if (InputField* f = focused_.Get(); f && static_cast<Selectable*>(f) != pressed_.Get()) SetFocus(nullptr);
}

void UISystem::OnPointerUp(glm::vec2 pos) {
    Selectable* p = pressed_.Get();
    // Emptied before the click runs, so a handler finds no press in progress.
    pressed_.Reset();
    if (!p) return;
    p->pressed_ = false;
    const HitResult hit = HitTest(pos);
    Selectable* control = hit.object ? SelectableFor(hit.object) : nullptr;
    // Interactability is asked again because it may have changed since the press; sliding off the
    // control before release also cancels the click.
    if (control == p && p->IsInteractable()) p->OnPointerClick();
}

bool UISystem::PressByName(const std::string& objectName) {
    GameObject* go = engine_.scene().Find(objectName);
    if (!go) {
        Log::Error("ui: PressByName: no active object named \"" + objectName + "\"");
        return false;
    }
    const std::optional<glm::vec2> centre = ScreenCenterOf(go);
    if (!centre) {
        Log::Error("ui: PressByName: \"" + objectName + "\" has no rect on a canvas");
        return false;
    }
    // Only queues the tap. True does not promise a click: the later hit test may find another
    // graphic over the centre, or a control that is not interactable.
    engine_.input().PushPointerDown(*centre);
    engine_.input().PushPointerUp(*centre);
    return true;
}

std::optional<glm::vec2> UISystem::ScreenCenterOf(GameObject* go) const {
    const std::optional<Rect> rect = ScreenRectOf(go);
    if (!rect) return std::nullopt;
    return rect->center();
}

std::optional<Rect> UISystem::ScreenRectOf(GameObject* go) const {
    if (!go) return std::nullopt;
    const std::optional<UiFrame> frame = FrameOf(*go);
    if (!frame) return std::nullopt;
    const Canvas& canvas = *RootCanvasOf(*go);
    // World-space rects have no screen position without a main camera.
    if (canvas.worldSpace && !Camera::main()) return std::nullopt;
    return CanvasToScreen(canvas, frame->canvasRect());
}

InputField* UISystem::focusedInputField() const { return focused_.Get(); }

void UISystem::SetFocus(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) return;
    // Switched before the event fires, so a handler sees the new focus, and calling SetFocus from
    // it cannot end the same edit twice.
    focused_ = field;
    if (old) old->onEndEdit.Invoke(old->text());
}

void UISystem::ClearFocusSilently() { focused_.Reset(); }

void UISystem::BuildDrawList(std::vector<UiDrawItem>& out) const {
    // clear keeps the vector's capacity, so a caller that reuses it each frame avoids most
    // reallocation.
    out.clear();
    for (Canvas* canvas : SortedRootCanvases()) {
        const GameObject& root = *canvas->gameObject();
        DrawNode(root, CanvasFrame(*canvas), CanvasGroup::EffectiveState(root), *canvas, out);
    }
}

}  // namespace platform
