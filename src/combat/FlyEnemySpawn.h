#pragma once
// A launch point of flying enemies. While the game is in the GAME state it makes one launch attempt every
// delayToSpawn seconds, the first in the first GAME frame; an attempt launches one enemy (at the launcher,
// under `parent`) when the squad is at most `distance` away and some are left to launch. The interval runs
// from the previous deadline, whether the attempt launched anything or not.
#include <cstdint>
#include <limits>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class FlyEnemySpawn final : public platform::Component {
public:
    float distance = 10.0f;      // launch radius
    int32_t spwanCount = 0;      // flying enemies still to launch
    float delayToSpawn = 1.0f;   // seconds between launch attempts
    platform::Handle<platform::GameObject> parent;  // parent of the launched enemies
    platform::TemplateRef flyEnemy;
    float timer = 0.0f;          // time to the next attempt; may go negative
    platform::Handle<platform::GameObject> player;  // the object named "Player", found when created
    float playerDistance = std::numeric_limits<float>::infinity();

    static void Describe(platform::FieldList<FlyEnemySpawn>& f);

    void Awake() override;
    void Update() override;

    // One launch attempt (the clock calls it).
    void LaunchAttempt();

private:
    bool reported_ = false;
};

}  // namespace game
