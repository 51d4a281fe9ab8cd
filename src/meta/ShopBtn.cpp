#include "meta/ShopBtn.h"

#include <string>

#include "meta/Audio_Manager.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"

namespace game {

namespace {
void PlayKey() {
    if (Audio_Manager* audio = Audio_Manager::instance.Get())
        audio->play("Key");
    else
        platform::Log::Error("ShopBtn: no sound player in the scene for \"Key\"");
}
}  // namespace

// The load happens at the end of the frame, so the sound still starts in this scene.
void ShopBtn::OpenShop() {
    engine().scenes().LoadScene(kShopScene);
    PlayKey();
}

void ShopBtn::CloseShop() {
    engine().scenes().LoadScene(kGameScene);
    PlayKey();
}

}  // namespace game
