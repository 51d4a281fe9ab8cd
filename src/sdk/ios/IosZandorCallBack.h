#pragma once
// Where the iOS native plugin's answers arrive: a component placed in a scene, on an object whose name the
// scene sets (the plugin sends to that name). The plugin calls its five methods by name with one string
// each (TolvIosSendMessage), through the engine's host message queue, so they run on the main thread
// between frames. Each hands the answer to the receiver of the host's replies (VesskSDKCallback), as an
// Android reply would, so the same handler slots see it; a login and a logout are also remembered under
// "Logo" (100 and 0), saved at once.
//
// The object survives scene loads once created. When its scene is loaded again while the first one still
// lives, the newcomer stays with its scene, so copies never pile up; either one answers the plugin alike.
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace game {

class IosZandorCallBack final : public platform::Component {
public:
    static constexpr const char* kLoginSucceeded = "200";
    static constexpr int32_t kLogoLoggedIn = 100;
    static constexpr int32_t kLogoLoggedOut = 0;

    static void Describe(platform::FieldList<IosZandorCallBack>& f) {
        f.Message("LogoInCallBack", &IosZandorCallBack::LogoInCallBack)
            .Message("LogoOutCallBack", &IosZandorCallBack::LogoOutCallBack)
            .Message("ShowVideoCallBack", &IosZandorCallBack::ShowVideoCallBack)
            .Message("getVideoflag", &IosZandorCallBack::getVideoflag)
            .Message("GetUID", &IosZandorCallBack::GetUID);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // "200" exactly is a login; anything else (a trailing blank included) a failed one.
    void LogoInCallBack(const std::string& msg);
    void LogoOutCallBack(const std::string& msg);
    void ShowVideoCallBack(const std::string& msg);  // the reward was earned
    void getVideoflag(const std::string& msg);       // the video failed: no reward
    void GetUID(const std::string& msg);

    static void ResetStatics() { survivor_.Reset(); }

private:
    static inline platform::Handle<IosZandorCallBack> survivor_;
};

}  // namespace game
