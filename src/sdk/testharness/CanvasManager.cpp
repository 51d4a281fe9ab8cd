/*
 * Wires four tab buttons so that each press ends in Show with that tab's own panel.
 */
#include "sdk/testharness/CanvasManager.h"

#include "sdk/testharness/HarnessWiring.h"

namespace game {

void CanvasManager::Describe(platform::FieldList<CanvasManager>& f) {
    f.Add("GamePanel", &CanvasManager::GamePanel)
        .Add("LoginButton", &CanvasManager::LoginButton)
        .Add("LoginPanel", &CanvasManager::LoginPanel)
        .Add("AdsButton", &CanvasManager::AdsButton)
        .Add("AdsPanel", &CanvasManager::AdsPanel)
        .Add("PayButton", &CanvasManager::PayButton)
        .Add("PayPanel", &CanvasManager::PayPanel)
        .Add("OtherMethodsButton", &CanvasManager::OtherMethodsButton)
        .Add("OtherMethodsPanel", &CanvasManager::OtherMethodsPanel);
}

void CanvasManager::Start() {
    using harness::Wire;
    Wire(LoginButton, "CanvasManager", "LoginButton", this, &CanvasManager::ShowLogin);
    Wire(AdsButton, "CanvasManager", "AdsButton", this, &CanvasManager::ShowAds);
    Wire(PayButton, "CanvasManager", "PayButton", this, &CanvasManager::ShowPay);
    Wire(OtherMethodsButton, "CanvasManager", "OtherMethodsButton", this, &CanvasManager::ShowOtherMethods);
}

// The order matters: a chosen panel that is also listed in GamePanel is switched off by the loop
// and on again after it, and the reverse order would leave it hidden. Empty handles in the list
// are skipped. If the chosen handle is empty, every listed panel stays hidden. A panel that is not
// in the list is still shown, but pressing another tab does not hide it.
void CanvasManager::Show(const platform::Handle<platform::GameObject>& panel) {
    for (const auto& p : GamePanel)
        if (platform::GameObject* go = p.Get()) go->SetActive(false);
    if (platform::GameObject* go = panel.Get()) go->SetActive(true);
}

}  // namespace game
