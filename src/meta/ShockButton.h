#pragma once
// The vibration on/off toggle and the switch that every haptic call reads first (MineSDKManager::Shock).
// Stored as 0 for on and 1 for off, so a fresh install vibrates. Until a toggle has been created in this
// process the switch reads off.
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace game {

class ShockButton final : public platform::Component {
public:
    // Vibration on; lives for the whole process and takes the stored choice whenever a toggle is created.
    static inline bool state = false;

    platform::Handle<platform::Image> image;
    std::string shockOnSprite, shockOffSprite;

    static void Describe(platform::FieldList<ShockButton>& f) {
        f.Add("image", &ShockButton::image)
            .Add("shockOnSprite", &ShockButton::shockOnSprite)
            .Add("shockOffSprite", &ShockButton::shockOffSprite)
            .Method("SwitchShockState", &ShockButton::SwitchShockState);
    }

    void Awake() override;
    void SwitchShockState();
    static bool IsShockOn() { return state; }

    static void ResetStatics() { state = false; }

private:
    void Apply(bool on);
};

}  // namespace game
