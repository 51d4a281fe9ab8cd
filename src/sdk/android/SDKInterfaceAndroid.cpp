/*
 * Turns each call of the channel interface into either a one-way request or a direct query on the
 * owned host. Requests go through SendMessageToAndroid as a numeric code plus one string, so
 * several arguments must first be packed into that string. Queries name a host method as text and
 * return its value at once. Both routes test the host pointer first and, when it is empty, log an
 * error and do nothing, or return false or 0.
 */
#include "sdk/android/SDKInterfaceAndroid.h"

#include "platform/log/Log.h"
#include "sdk/HostJson.h"

namespace game {

// An empty pointer is accepted: the three functions that call through jo test it each time.
SDKInterfaceAndroid::SDKInterfaceAndroid(std::unique_ptr<AndroidHost> host) : jo(std::move(host)) {}

// The enum travels as its int32_t number, so renumbering SendAndroid changes what the host
// understands. Nothing is returned, so a caller cannot tell here that its request was lost.
void SDKInterfaceAndroid::SendMessageToAndroid(SendAndroid Type, const std::string& msg) {
    if (!jo) {
        platform::Log::Error("SDKInterfaceAndroid: no host activity; request " +
                             std::to_string(static_cast<int32_t>(Type)) + " is lost");
        return;
    }
    jo->ReciveMessageFromZandor(static_cast<int32_t>(Type), msg);
}

// The name must not be null, because the error path appends it to a std::string. LocalHost
// compares it exactly, so a misspelt name still compiles and reads false there.
bool SDKInterfaceAndroid::Flag(const char* method) {
    if (!jo) {
        platform::Log::Error(std::string("SDKInterfaceAndroid: no host activity for ") + method);
        return false;
    }
    return jo->CallBool(method);
}

void SDKInterfaceAndroid::Login() { SendMessageToAndroid(SendAndroid::Login, ""); }
void SDKInterfaceAndroid::SwitchAccount() { SendMessageToAndroid(SendAndroid::switchAccount, ""); }
void SDKInterfaceAndroid::Logout() { SendMessageToAndroid(SendAndroid::onLogout, ""); }
void SDKInterfaceAndroid::ShowBanner(const std::string& msg) { SendMessageToAndroid(SendAndroid::BannerAD, msg); }
void SDKInterfaceAndroid::HideBanner() { SendMessageToAndroid(SendAndroid::HideBanner, ""); }
void SDKInterfaceAndroid::ShowSplash() { SendMessageToAndroid(SendAndroid::ShowSplash, ""); }
bool SDKInterfaceAndroid::getIntersFlag() { return Flag("getIntersFlag"); }
void SDKInterfaceAndroid::ShowInters() { SendMessageToAndroid(SendAndroid::ShowInterVideo, ""); }
bool SDKInterfaceAndroid::getVideoFlag() { return Flag("getVideoFlag"); }
void SDKInterfaceAndroid::ShowReward() { SendMessageToAndroid(SendAndroid::ShowRewardedVideo, ""); }
bool SDKInterfaceAndroid::getBigNativeFlag() { return Flag("getBigNativeFlag"); }
void SDKInterfaceAndroid::showBigNative() { SendMessageToAndroid(SendAndroid::showBigNative, ""); }
void SDKInterfaceAndroid::hideBigNative() { SendMessageToAndroid(SendAndroid::hideBigNative, ""); }
void SDKInterfaceAndroid::checkBigNative() { SendMessageToAndroid(SendAndroid::checkBigNative, ""); }
bool SDKInterfaceAndroid::getHiddenVideoFlag() { return Flag("getHiddenVideoFlag"); }
void SDKInterfaceAndroid::ShowHiddenVideo() { SendMessageToAndroid(SendAndroid::showHiddenVideo, ""); }

void SDKInterfaceAndroid::Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
                              const std::string& ProductDesc) {
    // LocalHost::Pay reads the encoded text back as a JSON object and needs a non-empty text
    // "ProductId" and a whole "Price" of at least 0.
    SendMessageToAndroid(SendAndroid::Pay, EncodePay(Price, ProductId, ProductName, ProductDesc));
}

// Belongs after a successful pay reply, with the order id from that reply: LocalHost looks the
// order up by it and marks it delivered.
void SDKInterfaceAndroid::SetPropDeliveredComplete(const std::string& orderId) {
    SendMessageToAndroid(SendAndroid::payOK, orderId);
}
void SDKInterfaceAndroid::Gift(const std::string& msg) { SendMessageToAndroid(SendAndroid::Gift, msg); }
bool SDKInterfaceAndroid::isSupportExit() { return Flag("isSupportExit"); }
void SDKInterfaceAndroid::Exit() { SendMessageToAndroid(SendAndroid::Exit, ""); }
void SDKInterfaceAndroid::queryGameData(const std::string& Url) { SendMessageToAndroid(SendAndroid::queryGameData, Url); }

// The version, one underscore, the archive: the host splits at the first underscore, so a version with
// an underscore of its own cannot be told apart (versions here are plain numbers).
void SDKInterfaceAndroid::setGameArchive(const std::string& gameArchiveVersion, const std::string& gameArchive) {
    // Version "3" with archive "a_b" travels as "3_a_b", which LocalHost cuts into "3" and "a_b",
    // so the archive itself may hold underscores.
    SendMessageToAndroid(SendAndroid::setGameArchive, gameArchiveVersion + "_" + gameArchive);
}

void SDKInterfaceAndroid::getGameArchive(const std::string& gameArchiveVersion) {
    SendMessageToAndroid(SendAndroid::getGameArchive, gameArchiveVersion);
}
void SDKInterfaceAndroid::ClearGameArchive(const std::string& gameArchiveVersion) {
    SendMessageToAndroid(SendAndroid::ClearGameArchive, gameArchiveVersion);
}
void SDKInterfaceAndroid::Openforum() { SendMessageToAndroid(SendAndroid::OpenMoment, ""); }
void SDKInterfaceAndroid::OpenMoreGame() { SendMessageToAndroid(SendAndroid::OpenMoreGame, ""); }
void SDKInterfaceAndroid::UmCustomEvent(const std::string& Event) { SendMessageToAndroid(SendAndroid::UmCustomEvent, Event); }

// "key value" under its own code, so the host can tell a keyed event from a single one.
void SDKInterfaceAndroid::UmCustomEvents(const std::string& key, const std::string& value) {
    // The parts are joined without escaping: "level" and "3" travel as "level 3".
    SendMessageToAndroid(SendAndroid::UmCustomEvents, key + " " + value);
}

void SDKInterfaceAndroid::UmRegisterEvent(const std::string& Event) {
    SendMessageToAndroid(SendAndroid::UmRegisterEvent, Event);
}
void SDKInterfaceAndroid::getBlockedWords(const std::string& words) {
    // The verdict comes back later as a reply; LocalHost sends "true_true" for a blocked text and
    // "true_false" otherwise.
    SendMessageToAndroid(SendAndroid::getBlockedWords, words);
}

// Makes its own host check because Flag covers only the bool queries.
int32_t SDKInterfaceAndroid::requestChannelValue() {
    if (!jo) {
        platform::Log::Error("SDKInterfaceAndroid: no host activity for requestChannelValue");
        return 0;
    }
    return jo->CallInt("requestChannelValue");
}

void SDKInterfaceAndroid::ShowFloatIcon(float posx, float posy) {
    SendMessageToAndroid(SendAndroid::ShowFloatIcon, EncodeFloatIcon(posx, posy));
}
void SDKInterfaceAndroid::HideFloatIcon() { SendMessageToAndroid(SendAndroid::HideFloatIcon, ""); }
void SDKInterfaceAndroid::ReportEvent(const std::string& Event) { SendMessageToAndroid(SendAndroid::ReportEvent, Event); }
void SDKInterfaceAndroid::SelectmutualPush(int32_t pushStyle) {
    // The payload is text, so style 2 is sent as "2".
    SendMessageToAndroid(SendAndroid::SelectmutualPush, std::to_string(pushStyle));
}
void SDKInterfaceAndroid::setUserProperty(const std::string& str) {
    SendMessageToAndroid(SendAndroid::setUserProperty, str);
}

}  // namespace game
