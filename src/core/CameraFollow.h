#pragma once
// Keeps the camera behind the squad. The camera is not a child of the squad object, so it stays in place
// (and the game-over screen keeps its backdrop) when the squad is destroyed. It moves after everything
// else of the frame (LateUpdate), so it shows where the squad is now, not where it was a frame ago.
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace game {

class CameraFollow final : public platform::Component {
public:
    std::string targetName = "Player";
    glm::vec3 offset{0.0f, 9.0f, -10.0f};
    float followX = 0.5f;    // share of the squad's sideways motion the camera follows
    float smoothing = 8.0f;  // per second; higher is stiffer

    static void Describe(platform::FieldList<CameraFollow>& f) {
        f.Add("targetName", &CameraFollow::targetName)
            .Add("offset", &CameraFollow::offset)
            .Add("followX", &CameraFollow::followX)
            .Add("smoothing", &CameraFollow::smoothing);
    }

    void Start() override;
    void LateUpdate() override;

private:
    glm::vec3 Goal(const glm::vec3& targetPos) const;
    platform::Handle<platform::GameObject> target_;
};

}  // namespace game
