#pragma once
// One level badge of the level strip: shows the number of the level `multiplayer` places ahead of the
// stored one (1 is the current level as the player counts it), and turns into the gift icon on the level
// whose cycle counter will be 4, the level that gives the gift.
#include <cstdint>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {
class Text;
}

namespace game {

class LevelCounter final : public platform::Component {
public:
    static constexpr int32_t kGiftCounter = 5;

    int32_t multiplayer = 0;
    int32_t levelCounter = 0;
    int32_t gameLevel = 0;
    platform::Handle<platform::GameObject> levelCol;
    platform::Handle<platform::GameObject> levelGift;
    platform::Handle<platform::Text> levelText1;

    static void Describe(platform::FieldList<LevelCounter>& f);

    void Awake() override;
    void Update() override;
};

}  // namespace game
