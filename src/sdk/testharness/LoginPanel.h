#pragma once
// The harness's login tab: log in while logged out, log out or switch accounts while logged in (the
// receiver's IsLogin decides); a press the login state forbids does nothing.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"

namespace game {

class LoginPanel final : public platform::Component {
public:
    platform::Handle<platform::Button> LoginButton;
    platform::Handle<platform::Button> LogoutButton;
    platform::Handle<platform::Button> SwitchAccountButton;

    static void Describe(platform::FieldList<LoginPanel>& f);

    void Start() override;

    void Login();
    void Logout();
    void SwitchAccount();
};

}  // namespace game
