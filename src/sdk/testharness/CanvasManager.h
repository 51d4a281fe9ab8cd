#pragma once
// The SDK test harness's four-tab canvas: each tab button shows its panel (login, adverts, payment, other
// services) and hides every other panel in GamePanel. The buttons are wired when the scene starts.
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"

namespace game {

class CanvasManager final : public platform::Component {
public:
    std::vector<platform::Handle<platform::GameObject>> GamePanel;
    platform::Handle<platform::Button> LoginButton;
    platform::Handle<platform::GameObject> LoginPanel;
    platform::Handle<platform::Button> AdsButton;
    platform::Handle<platform::GameObject> AdsPanel;
    platform::Handle<platform::Button> PayButton;
    platform::Handle<platform::GameObject> PayPanel;
    platform::Handle<platform::Button> OtherMethodsButton;
    platform::Handle<platform::GameObject> OtherMethodsPanel;

    static void Describe(platform::FieldList<CanvasManager>& f);

    void Start() override;

    void ShowLogin() { Show(LoginPanel); }
    void ShowAds() { Show(AdsPanel); }
    void ShowPay() { Show(PayPanel); }
    void ShowOtherMethods() { Show(OtherMethodsPanel); }

private:
    void Show(const platform::Handle<platform::GameObject>& panel);
};

}  // namespace game
