#pragma once
// The root of a UI tree. A screen-space canvas lays its elements out in canvas units over a reference
// area (540 x 960 by default) and is scaled to the screen by the height ratio, so the layout keeps its
// height on every screen and widens or narrows with the aspect ratio. A world-space canvas lays out in its
// own object's local space (one canvas unit is one local unit; scale the object down to size it) and is
// drawn in the 3D scene; it takes no pointer presses.
//
// Canvases draw in sortOrder (higher on top); equal orders draw in creation order. A Canvas below another
// Canvas is treated as a plain element of the outer one.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

template <class C> class FieldList;

class Canvas final : public Component {
public:
    float referenceWidth = 540.0f;
    float referenceHeight = 960.0f;
    int32_t sortOrder = 0;
    bool worldSpace = false;

    // Screen pixels per canvas unit (1 for a world-space canvas).
    float scaleFactor() const;
    // The canvas area in canvas units: the screen width over the scale factor by the reference height for
    // a screen-space canvas; the RectTransform size (or the reference size) for a world-space one.
    glm::vec2 size() const;
    // True when no ancestor carries a Canvas.
    bool isRootCanvas() const;
    uint64_t creationOrder() const { return creationOrder_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<Canvas>& f);

private:
    uint64_t creationOrder_ = 0;
};

}  // namespace platform
