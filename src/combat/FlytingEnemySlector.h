#pragma once
// Shows the flying enemy's model of the current theme and hides the others, when the enemy starts.
#include <cstdint>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class FlytingEnemySlector final : public platform::Component {
public:
    int32_t currentCharIndex = 0;  // theme index, read from the store at start
    std::vector<platform::Handle<platform::GameObject>> flyEnemyTypes;  // one model per theme (five)

    static void Describe(platform::FieldList<FlytingEnemySlector>& f);

    void Start() override;
};

}  // namespace game
