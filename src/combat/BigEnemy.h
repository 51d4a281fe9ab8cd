#pragma once
// Picks what stands at a boss spot when the level is created: the boss itself from the fifth level of a
// theme on (stored level counter 4 or more), the small enemy before that, and of the boss's models the one
// of the current theme.
#include <cstdint>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class BigEnemy final : public platform::Component {
public:
    static constexpr int32_t kBossFromLevelCounter = 4;

    int32_t indexCount = 0;  // theme index, read from the store when the component is created
    platform::Handle<platform::GameObject> bigEnemy;
    platform::Handle<platform::GameObject> smallEnemy;
    std::vector<platform::Handle<platform::GameObject>> enemies;  // one boss model per theme (five)

    static void Describe(platform::FieldList<BigEnemy>& f);

    void Awake() override;
};

}  // namespace game
