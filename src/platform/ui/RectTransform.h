#pragma once
// Layout of a UI element inside its parent's rect, in canvas units (y up, origin at the canvas's
// bottom-left corner).
//
// The anchors are fractions of the parent's rect; the anchored position is the offset of the pivot from
// the anchor reference point and IS the object's Transform local position x, y, so a position tween moves
// UI. sizeDelta is the size beyond the anchors' span (the plain size when both anchors coincide). Local
// scale scales the element and its children about its pivot; a zero scale hides it and it takes no
// presses. An object under a canvas without a RectTransform fills its parent's rect (offset by its local
// position).
#include <optional>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace platform {

class Canvas;
class GameObject;
template <class C> class FieldList;

// Where an element sits: its rect in its own space (pivot at the origin) and the mapping from that space
// to canvas units (origin + scale * p).
struct UiFrame {
    Rect local;
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 ToCanvas(glm::vec2 p) const { return origin + scale * p; }
    Rect canvasRect() const { return Rect{ToCanvas(local.min), ToCanvas(local.max)}.Normalized(); }
    bool visible() const;
};

// The frame of a root canvas, and of a child object given its parent's frame.
UiFrame CanvasFrame(const Canvas& canvas);
UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);
// The top-most canvas above (or on) an object; null when it is not part of a UI tree.
Canvas* RootCanvasOf(const GameObject& go);
// The frame of any object of a UI tree; nullopt outside one.
std::optional<UiFrame> FrameOf(const GameObject& go);
// Canvas units of `canvas` to screen pixels (world-space canvases go through the main camera).
Rect CanvasToScreen(const Canvas& canvas, const Rect& canvasRect);

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);  // keeps the local z

    // The rect in the element's own space (pivot at the origin), before scale.
    Rect rect() const;
    // The rect in canvas units and in screen pixels. Outside a canvas: the own-space rect, unplaced.
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // False when the element or any ancestor up to the canvas has a zero scale.
    bool IsVisible() const;
    Canvas* canvas() const;

    static void Describe(FieldList<RectTransform>& f);
};

}  // namespace platform
