#pragma once
// A ground enemy's charge. Outside the GAME state it stands idle ("Running" 0). In GAME, once the squad is
// within attackRange, it moves straight at it (height included) by at most moveSpeed per second without
// overshooting, faces it, runs ("Running" 1) and leaves its parent, so that a moving or removed group
// object no longer carries it. A squad that leaves the range again leaves the enemy standing where it is.
#include <limits>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace game {

class Enemy final : public platform::Component {
public:
    float moveSpeed = 5.0f;
    float attackRange = 10.0f;
    platform::Handle<platform::Animator> animator;
    platform::Handle<platform::GameObject> player;  // the object named "Player", found on the first frame
    float distanceToTarget = std::numeric_limits<float>::infinity();

    static void Describe(platform::FieldList<Enemy>& f);

    void Start() override;
    void Update() override;

    // Shows the idle pose ("Running" 0).
    void EnemyIdle();
};

}  // namespace game
