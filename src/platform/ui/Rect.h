#pragma once
// An axis-aligned rectangle (min corner, max corner), in canvas units or screen pixels, y up.
#include <algorithm>

#include <glm/glm.hpp>

namespace platform {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges included, so a press exactly on the border of a button still counts.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The same rectangle with min <= max on both axes (mirroring scales can flip it).
    Rect Normalized() const { return {glm::min(min, max), glm::max(min, max)}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
