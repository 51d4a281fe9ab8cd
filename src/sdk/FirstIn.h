#pragma once
// The login gate of the first scene. When created it installs the handlers of the login and SDK-start
// replies; half a second after its scene starts it asks the host to log the player in, unless the game
// already believes a player is logged in, and then keeps its object alive across scene loads. Its object
// also survives the loads of that half second (the loading scene it sits in is gone by then); when no
// login was needed it is left to the scene it is in at that moment.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class FirstIn final : public platform::Component {
public:
    static constexpr float kLoginDelay = 0.5f;

    static void Describe(platform::FieldList<FirstIn>&) {}

    void Awake() override;
    void Start() override;

private:
    void CheckLogin();
};

// Shows a banner and an interstitial each time its object is switched on.
class OnShowBannerAndInters final : public platform::Component {
public:
    static void Describe(platform::FieldList<OnShowBannerAndInters>&) {}
    void OnEnable() override;
};

}  // namespace game
