#pragma once
// Creates one group of ground enemies: once the game is in the GAME state it spawns one enemy per frame
// at enemyParent (and under it) until spwanCount reaches 0, using the template of the current theme.
#include <cstdint>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class EnemySpwaner final : public platform::Component {
public:
    int32_t spwanCount = 0;  // enemies still to create
    int32_t indexCount = 0;  // theme index, read from the store when the component is created
    platform::Handle<platform::GameObject> enemyParent;  // spawn point and parent of the enemies
    std::vector<platform::TemplateRef> enemies;           // one template per theme (five)

    static void Describe(platform::FieldList<EnemySpwaner>& f);

    void Awake() override;
    void Update() override;

private:
    bool reported_ = false;
};

}  // namespace game
