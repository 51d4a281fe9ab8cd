#pragma once
// The root component of every road chunk template: how far the chunk reaches along +z from its origin
// (its rear edge), so the road builder knows where the next chunk starts. The outline colour is for level
// editing only: a 20 x 20 x length box centred length / 2 ahead of the origin; it has no effect in play.
#include <glm/vec3.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class RoadChunk final : public platform::Component {
public:
    float length = 0.0f;
    platform::Color gizmosColor;

    static void Describe(platform::FieldList<RoadChunk>& f) {
        f.Add("length", &RoadChunk::length).Add("gizmosColor", &RoadChunk::gizmosColor);
    }

    // The editing outline, in the chunk's local space.
    glm::vec3 OutlineCenter() const { return glm::vec3(0.0f, 0.0f, length * 0.5f); }
    glm::vec3 OutlineSize() const { return glm::vec3(20.0f, 20.0f, length); }
};

}  // namespace game
