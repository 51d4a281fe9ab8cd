#pragma once
// A flying enemy's swoop: created during GAME, it flies from its spawn point to one of six lanes
// (x = -3..2) at height positionFactorY and at the depth of its parent (the launcher's holder). Created in
// any other state it stays where it was spawned.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

namespace platform {
class GameObject;
}

namespace game {

class FlyingAnimations final : public platform::Component {
public:
    static constexpr int32_t kFirstLane = -3;
    static constexpr int32_t kLaneEnd = 3;  // exclusive: the last lane is 2

    float positionFactorY = 0.0f;  // height of the end point
    float positionFactorZ = 0.0f;  // depth of the end point: the parent's world z, taken when created
    float time = 1.0f;             // swoop duration
    platform::Ease ease = platform::kDefaultEase;
    platform::Handle<platform::GameObject> parent;
    // Where the swoop ends (set when it starts), for whoever wants to know where the enemy is heading.
    bool swooping = false;
    glm::vec3 endPoint{0.0f};

    static void Describe(platform::FieldList<FlyingAnimations>& f);

    void Awake() override;
};

}  // namespace game
