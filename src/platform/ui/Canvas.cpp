/*
 * Derives a canvas's scale and area from the screen size on each call, so nothing is stored that a
 * resize could leave stale, and keeps the canvas registered with the UI system while it is
 * enabled.
 */
#include "platform/ui/Canvas.h"

#include "platform/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform {
namespace {
uint64_t gNextCanvasOrder = 1;
}

float Canvas::scaleFactor() const {
    if (worldSpace || referenceHeight <= 0.0f) return 1.0f;
    // A 1080 x 1920 screen with a reference height of 960 gives 2, and size() then gives 540 x
    // 960; referenceWidth plays no part here.
    return static_cast<float>(engine().input().screenHeight()) / referenceHeight;
}

glm::vec2 Canvas::size() const {
    if (worldSpace) {
        if (const RectTransform* rt = GetComponent<RectTransform>()) return rt->sizeDelta;
        return {referenceWidth, referenceHeight};
    }
    const float s = scaleFactor();
    const Input& input = engine().input();
    return {static_cast<float>(input.screenWidth()) / s, static_cast<float>(input.screenHeight()) / s};
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not count itself.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// Taken in Awake, not OnEnable, so hiding and showing a canvas keeps its place among equal sort
// orders.
void Canvas::Awake() { creationOrder_ = gNextCanvasOrder++; }

void Canvas::OnEnable() { engine().ui().AddCanvas(this); }

void Canvas::OnDisable() { engine().ui().RemoveCanvas(this); }

void Canvas::Describe(FieldList<Canvas>& f) {
    f.Add("referenceWidth", &Canvas::referenceWidth)
        .Add("referenceHeight", &Canvas::referenceHeight)
        .Add("sortOrder", &Canvas::sortOrder)
        .Add("worldSpace", &Canvas::worldSpace);
}

}  // namespace platform
