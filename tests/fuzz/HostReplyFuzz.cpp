// libFuzzer target: host replies as the receiver "TolvReceive" gets them, and the three structured
// payloads (pay result, redeem result, blocked words) on their own. No input may crash or hang. A reply
// that is dropped (its one error line) runs no handler and changes no state; one that is not dropped runs
// one handler at most. Each input is tried as a whole reply and as the payload of codes 5, 6 and 13.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "sdk/HostJson.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/android/SDKInterfaceAndroid.h"

namespace {

using namespace game;

// A host that answers nothing: the receiver never sends requests.
class SilentHost final : public AndroidHost {
public:
    void ReciveMessageFromZandor(int32_t, const std::string&) override {}
    bool CallBool(const char*) override { return false; }
    int32_t CallInt(const char*) override { return 0; }
};

struct World {
    std::unique_ptr<platform::Engine> engine;
    VesskSDKCallback* receiver = nullptr;
    SDKManager* facade = nullptr;
    int handlers = 0;
    size_t errors = 0;
};

World& TheWorld() {
    static World* world = [] {
        auto* w = new World;
        // Counting instead of printing: the fuzzer runs millions of inputs.
        platform::Log::SetSink([w](platform::LogLevel level, std::string_view) {
            if (level == platform::LogLevel::Error) ++w->errors;
        });
        RegisterGameTypes();
        w->engine = std::make_unique<platform::Engine>();
        VesskSDKInterface::Install(std::make_unique<SDKInterfaceAndroid>(std::make_unique<SilentHost>()));
        VesskSDKInterface& sdk = VesskSDKInterface::Instance();
        int& n = w->handlers;
        sdk.OnInitSDKSuccessful = [&n] { ++n; };
        sdk.OnInitSDKFail = [&n] { ++n; };
        sdk.OnLoginSuccess = [&n] { ++n; };
        sdk.OnLoginFail = [&n] { ++n; };
        sdk.OnLoginOut = [&n] { ++n; };
        sdk.OnSwitchAccount = [&n] { ++n; };
        sdk.OnRewardVideo = [&n](const std::string&) { ++n; };
        sdk.OnRedeemResult = [&n](int32_t, const std::string&, const std::string&) { ++n; };
        sdk.OnPayResult = [&n](int32_t, const std::string&, const std::string&) { ++n; };
        sdk.OnResourceResult = [&n](const std::string&) { ++n; };
        sdk.OnGameArchiveResult = [&n](const std::string&) { ++n; };
        sdk.OnBlockedWordsResult = [&n](bool, bool) { ++n; };
        w->facade = SDKManager::Instance();
        w->receiver = VesskSDKCallback::InitCallback();
        if (!w->facade || !w->receiver) std::abort();
        return w;
    }();
    return *world;
}

template <class F>
void Checked(World& w, F&& deliver) {
    static const std::string kUid = "uid-before";
    w.handlers = 0;
    w.errors = 0;
    w.facade->uid = kUid;
    w.receiver->IsLogin = false;
    deliver();
    if (w.errors > 0) {
        // Dropped: exactly one line, and nothing happened.
        if (w.errors != 1 || w.handlers != 0 || w.facade->uid != kUid || w.receiver->IsLogin) std::abort();
    } else if (w.handlers > 1) {
        std::abort();
    }
}

// The decoders on their own: an answer has no error text, a refusal has one; what they read agrees with
// the JSON library and with a plain reading of the blocked-words text.
void CheckDecoders(std::string_view text) {
    using nlohmann::json;
    std::string why;
    if (const auto pay = DecodePayReply(text, &why)) {
        if (!why.empty()) std::abort();
    } else if (why.empty()) {
        std::abort();
    }

    why.clear();
    if (const auto redeem = DecodeRedeemReply(text, &why)) {
        if (!why.empty()) std::abort();
        const json j = json::parse(text.begin(), text.end(), nullptr, false);
        const json& number = j.at("propNumber");
        if (!number.is_number_integer() || number.get<int64_t>() != redeem->propNumber) std::abort();
    } else if (why.empty()) {
        std::abort();
    }

    why.clear();
    const auto words = DecodeBlockedWordsReply(text, &why);
    if (words.has_value() == !why.empty()) std::abort();
    if (words) {
        const size_t first = text.find('_');
        if (first == std::string_view::npos) std::abort();
        const auto lower = [](std::string_view s) {
            std::string out;
            for (char c : s)
                if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v')
                    out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            return out;
        };
        const std::string_view rest = text.substr(first + 1);
        const std::string a = lower(text.substr(0, first)), b = lower(rest.substr(0, rest.find('_')));
        if ((a != "true" && a != "false") || (b != "true" && b != "false")) std::abort();
        if ((a == "true") != words->reqSuccess || (b == "true") != words->isContain) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Checked(w, [&] { w.receiver->recieveMessageFromAndroid(text); });
    for (const int32_t code : {5, 6, 13}) Checked(w, [&] { w.receiver->Dowork(code, text); });
    CheckDecoders(text);
    return 0;
}
