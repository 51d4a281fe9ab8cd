#pragma once
// A native iOS plugin for tests: it registers a C function for every entry point, records each call by
// its entry name ("TolvSDKPay:" followed by the string for a payment), and can answer a video request
// itself through TolvIosSendMessage, as the real plugin would from its own thread.
#include <string>
#include <vector>

#include "sdk/ios/IosPlugin.h"

namespace game::testing {

class RecordingIosPlugin {
public:
    static inline std::vector<std::string> calls;
    // The IosZandorCallBack method sent when a video is asked for ("ShowVideoCallBack", "getVideoflag");
    // empty: no answer.
    static inline std::string videoAnswer;
    static inline std::string callbackObject = "NativeAnswers";

    // Every entry filled in; `without` names one to leave null.
    static void Register(const std::string& without = {}) {
        calls.clear();
        videoAnswer.clear();
        TolvIosPlugin table{};
        table.TolvSDKInit = +[] { calls.push_back("TolvSDKInit"); };
        table.TolvSDKLogin = +[] { calls.push_back("TolvSDKLogin"); };
        table.TolvSDKLogOut = +[] { calls.push_back("TolvSDKLogOut"); };
        table.TolvSDKSwitchAccount = +[] { calls.push_back("TolvSDKSwitchAccount"); };
        table.TolvSDKPay = +[](const char* str) { calls.push_back(std::string("TolvSDKPay:") + str); };
        table.TolvSdkLogout = +[] { calls.push_back("TolvSdkLogout"); };
        table.TolvSdkShowBanner = +[] { calls.push_back("TolvSdkShowBanner"); };
        table.TolvSdkHiddenBanner = +[] { calls.push_back("TolvSdkHiddenBanner"); };
        table.TolvSdkShowInters = +[] { calls.push_back("TolvSdkShowInters"); };
        table.TolvSdkShowVideo = +[] {
            calls.push_back("TolvSdkShowVideo");
            if (!videoAnswer.empty()) TolvIosSendMessage(callbackObject.c_str(), videoAnswer.c_str(), "");
        };
        if (without == "TolvSdkShowBanner") table.TolvSdkShowBanner = nullptr;
        if (without == "TolvSDKPay") table.TolvSDKPay = nullptr;
        TolvIosRegisterPlugin(&table);
    }
};

}  // namespace game::testing
