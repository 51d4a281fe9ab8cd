/*
 * Places UI elements by carrying a frame down from the root canvas to the element. FrameOf finds
 * the top-most canvas, takes its frame from CanvasFrame and applies ChildFrame once per object on
 * the way down. The rect and visibility queries all rebuild that chain when called, so they follow
 * the current transforms without a cache to invalidate. CanvasToScreen then turns canvas units
 * into pixels.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

// Scales multiply down the tree, so a near-zero one on any ancestor hides the element too; abs
// keeps mirrored elements visible.
bool UiFrame::visible() const { return std::abs(scale.x) > 1e-6f && std::abs(scale.y) > 1e-6f; }

UiFrame CanvasFrame(const Canvas& canvas) {
    UiFrame f;
    const glm::vec2 size = canvas.size();
    if (canvas.worldSpace) {
        const RectTransform* rt = canvas.GetComponent<RectTransform>();
        const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
        // The pivot sits at the object's own origin, so localToWorld applies to these coordinates
        // directly: 540 x 960 with a centred pivot spans (-270, -480) to (270, 480).
        f.local = {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
    } else {
        f.local = {glm::vec2(0.0f), size};
    }
    return f;
}

UiFrame ChildFrame(const UiFrame& parent, const GameObject& child) {
    // Used without a RectTransform: anchors spanning the parent and no extra size. They differ
    // from the component's own defaults, which are a centred 100 x 100.
    glm::vec2 anchorMin(0.0f), anchorMax(1.0f), pivot(0.5f), sizeDelta(0.0f);
    if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        sizeDelta = rt->sizeDelta;
    }
    const Transform& t = child.transform();
    const glm::vec2 position(t.localPosition());
    const glm::vec2 scale(t.localScale());

    const Rect& p = parent.local;
    const glm::vec2 aMin = p.min + anchorMin * p.size();
    const glm::vec2 aMax = p.min + anchorMax * p.size();
    // Anchors 0 to 1 across a 540 wide parent with sizeDelta.x -40 give a width of 500.
    const glm::vec2 size = aMax - aMin + sizeDelta;
    // In a 540 x 960 canvas, centred anchors and pivot with position (10, 20) put the pivot at
    // (280, 500); a 100 x 100 element then covers (230, 450) to (330, 550).
    const glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + position;

    UiFrame f;
    f.local = {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
    // Only the ancestors' scale affects where the pivot lands; the element's own scale acts around
    // it.
    f.origin = parent.ToCanvas(pivotPos);
    f.scale = parent.scale * scale;
    return f;
}

Canvas* RootCanvasOf(const GameObject& go) {
    Canvas* root = nullptr;
    // No early exit: each canvas found higher up replaces the last, leaving the top-most.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

std::optional<UiFrame> FrameOf(const GameObject& go) {
    Canvas* root = RootCanvasOf(go);
    if (!root) return std::nullopt;
    std::vector<const GameObject*> chain;  // from go up to, not including, the canvas object
    // The canvas object is left out because CanvasFrame already accounts for it; for the canvas
    // object itself the chain is empty.
    for (const Transform* t = &go.transform(); t && t->gameObject() != root->gameObject(); t = t->parent())
        chain.push_back(t->gameObject());
    UiFrame f = CanvasFrame(*root);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = ChildFrame(f, **it);
    return f;
}

Rect CanvasToScreen(const Canvas& canvas, const Rect& r) {
    if (!canvas.worldSpace) {
        const float s = canvas.scaleFactor();
        return {r.min * s, r.max * s};
    }
    const Camera* cam = Camera::main();
    if (!cam) return {};
    const glm::mat4& m = canvas.transform()->localToWorld();
    // Rotation and perspective can reorder the corners, so all four are projected and the result
    // is their bounding box. The infinities let the first corner set both bounds.
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (glm::vec2 corner : {r.min, glm::vec2(r.max.x, r.min.y), r.max, glm::vec2(r.min.x, r.max.y)}) {
        const glm::vec3 world(m * glm::vec4(corner, 0.0f, 1.0f));
        const glm::vec2 s(cam->WorldToScreenPoint(world));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo, hi};
}

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(transform()->localPosition()); }

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    transform()->SetLocalPosition({p.x, p.y, transform()->localPosition().z});
}

Rect RectTransform::rect() const {
    if (auto f = FrameOf(*gameObject())) return f->local;
    return {-pivot * sizeDelta, (glm::vec2(1.0f) - pivot) * sizeDelta};
}

Rect RectTransform::CanvasRect() const {
    if (auto f = FrameOf(*gameObject())) return f->canvasRect();
    return rect();
}

Rect RectTransform::ScreenRect() const {
    auto f = FrameOf(*gameObject());
    if (!f) return rect();
    // The root cannot be null here, since FrameOf gives a frame only after finding one.
    return CanvasToScreen(*RootCanvasOf(*gameObject()), f->canvasRect());
}

bool RectTransform::IsVisible() const {
    auto f = FrameOf(*gameObject());
    return f && f->visible();
}

Canvas* RectTransform::canvas() const { return RootCanvasOf(*gameObject()); }

void RectTransform::Describe(FieldList<RectTransform>& f) {
    f.Add("anchorMin", &RectTransform::anchorMin)
        .Add("anchorMax", &RectTransform::anchorMax)
        .Add("pivot", &RectTransform::pivot)
        .Add("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace platform
