#pragma once
// The buttons that move between the game scene and the shop scene.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class ShopBtn final : public platform::Component {
public:
    static inline const char* kShopScene = "Shop";
    static inline const char* kGameScene = "Game";

    static void Describe(platform::FieldList<ShopBtn>& f) {
        f.Method("OpenShop", &ShopBtn::OpenShop).Method("CloseShop", &ShopBtn::CloseShop);
    }

    void OpenShop();
    void CloseShop();
};

}  // namespace game
