#pragma once
// Small vector helper: a copy of a vector with some of its components replaced. Steering uses it to
// change only the x of the squad's position.
#include <optional>

#include <glm/vec3.hpp>

namespace game {

class VectorExtension {
public:
    static glm::vec3 With(const glm::vec3& original, std::optional<float> x = std::nullopt,
                          std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt) {
        return glm::vec3(x.value_or(original.x), y.value_or(original.y), z.value_or(original.z));
    }
};

}  // namespace game
