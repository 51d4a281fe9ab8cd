/*
 * Turns the three button presses into facade calls, gated by the login state. Start wires each
 * button to its method, and each method asks LoggedIn afresh on every press, so no login state is
 * kept here. A press does nothing when SDKManager has no instance.
 */
#include "sdk/testharness/LoginPanel.h"

#include "sdk/SDKManager.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/testharness/HarnessWiring.h"

namespace game {

namespace {
// A null receiver counts as logged out, so Login still goes through while Logout and SwitchAccount
// are refused.
bool LoggedIn() {
    VesskSDKCallback* receiver = VesskSDKCallback::InitCallback();
    return receiver && receiver->IsLogin;
}
}  // namespace

void LoginPanel::Describe(platform::FieldList<LoginPanel>& f) {
    f.Add("LoginButton", &LoginPanel::LoginButton)
        .Add("LogoutButton", &LoginPanel::LogoutButton)
        .Add("SwitchAccountButton", &LoginPanel::SwitchAccountButton);
}

void LoginPanel::Start() {
    using harness::Wire;
    Wire(LoginButton, "LoginPanel", "LoginButton", this, &LoginPanel::Login);
    Wire(LogoutButton, "LoginPanel", "LogoutButton", this, &LoginPanel::Logout);
    Wire(SwitchAccountButton, "LoginPanel", "SwitchAccountButton", this, &LoginPanel::SwitchAccount);
}

void LoginPanel::Login() {
    if (LoggedIn()) return;
    if (SDKManager* sdk = SDKManager::Instance()) sdk->Login();
}

void LoginPanel::Logout() {
    if (!LoggedIn()) return;
    if (SDKManager* sdk = SDKManager::Instance()) sdk->Logout();
}

void LoginPanel::SwitchAccount() {
    if (!LoggedIn()) return;
    if (SDKManager* sdk = SDKManager::Instance()) sdk->switchAccount();
}

}  // namespace game
