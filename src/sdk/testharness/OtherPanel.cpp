/*
 * Exercises the SDK's remaining services, one button per service call. Start only wires the
 * buttons; a result slot is filled when a button that expects an answer is pressed. Each such
 * press puts the handler in first and makes the request second, so an answer that comes during the
 * call already finds its handler. The handlers are static functions that only log, so the panel
 * pointer stored with them serves purely as the owner tag that OnDestroy checks.
 */
#include "sdk/testharness/OtherPanel.h"

#include "platform/log/Log.h"
#include "sdk/HostJson.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/testharness/HarnessWiring.h"

namespace game {

namespace {
using platform::Log;

VesskSDKInterface& Interface() { return VesskSDKInterface::Instance(); }

// Runs f immediately if the facade exists and otherwise drops the request silently. A handler put
// into a slot just before stays there in either case.
template <class F>
void WithFacade(F&& f) {
    if (SDKManager* sdk = SDKManager::Instance()) f(*sdk);
}
}  // namespace

void OtherPanel::Describe(platform::FieldList<OtherPanel>& f) {
    f.Add("getQueryGameDateURL", &OtherPanel::getQueryGameDateURL)
        .Add("setGameArchive", &OtherPanel::setGameArchive)
        .Add("getGameArchive", &OtherPanel::getGameArchive)
        .Add("UmCustomEvent", &OtherPanel::UmCustomEvent)
        .Add("UmCustomEvents", &OtherPanel::UmCustomEvents)
        .Add("getBlockedWords", &OtherPanel::getBlockedWords)
        .Add("clearGameArchive", &OtherPanel::clearGameArchive)
        .Add("requestChannelValue", &OtherPanel::requestChannelValue)
        .Add("selectmutualPush", &OtherPanel::selectmutualPush);
}

void OtherPanel::Start() {
    using harness::Wire;
    const char* p = "OtherPanel";
    Wire(getQueryGameDateURL, p, "getQueryGameDateURL", this, &OtherPanel::OnQueryGameDataUrl);
    Wire(setGameArchive, p, "setGameArchive", this, &OtherPanel::OnSetGameArchive);
    Wire(getGameArchive, p, "getGameArchive", this, &OtherPanel::OnGetGameArchive);
    Wire(UmCustomEvent, p, "UmCustomEvent", this, &OtherPanel::OnUmCustomEvent);
    Wire(UmCustomEvents, p, "UmCustomEvents", this, &OtherPanel::OnUmCustomEvents);
    Wire(getBlockedWords, p, "getBlockedWords", this, &OtherPanel::OnGetBlockedWords);
    Wire(clearGameArchive, p, "clearGameArchive", this, &OtherPanel::OnClearGameArchive);
    Wire(requestChannelValue, p, "requestChannelValue", this, &OtherPanel::OnRequestChannelValue);
    Wire(selectmutualPush, p, "selectmutualPush", this, &OtherPanel::OnSelectMutualPush);
}

void OtherPanel::OnDestroy() {
    // These are the three slots that the button methods can fill. A slot whose button was never
    // pressed holds no handler of this panel, and TakeBack leaves it as it is.
    if (VesskSDKInterface* sdk = harness::ExistingInterface()) {
        harness::TakeBack(sdk->OnResourceResult, this);
        harness::TakeBack(sdk->OnGameArchiveResult, this);
        harness::TakeBack(sdk->OnBlockedWordsResult, this);
    }
}

void OtherPanel::ResourceResult(const std::string& msg) {
    Log::Info("url地址：" + msg);
    Log::Info("URL address:：" + msg);
}

void OtherPanel::ArchiveResult(const std::string& msg) {
    Log::Info("游戏数据" + msg);
    Log::Info("Game data" + msg);
    std::string why;
    // An empty result means that the reply could not be used, and why then goes into the error
    // line. The return below is needed because the last two lines dereference the optional.
    const std::optional<std::string> archive = ArchiveText(msg, &why);
    if (!archive) {
        Log::Error("OtherPanel: the archive reply carries no archive (" + why + ")");
        return;
    }
    Log::Info("存档数据" + *archive);
    Log::Info("archived data" + *archive);
}

// The two flags are independent and both are printed as they come. For example, true and false
// give "True" for the query and "False" for the sensitive words.
void OtherPanel::BlockedWordsResult(bool reqSuccess, bool isContain) {
    using harness::BoolText;
    Log::Info(std::string("查询是否成功：") + BoolText(reqSuccess) + "      是否包括敏感词：" + BoolText(isContain));
    Log::Info(std::string("Query results：") + BoolText(reqSuccess) + "      Include sensitive words：" +
              BoolText(isContain));
}

// Saving, loading and clearing all answer through this one slot, so the three buttons share this
// handler and the log does not say which request a reply belongs to. Pressing them repeatedly just
// replaces the handler with an equal one.
void OtherPanel::PutArchiveHandler() { harness::Put(Interface().OnGameArchiveResult, this, &OtherPanel::ArchiveResult); }

void OtherPanel::OnQueryGameDataUrl() {
    harness::Put(Interface().OnResourceResult, this, &OtherPanel::ResourceResult);
    WithFacade([](SDKManager& s) { s.QueryGameDate("1.0.1"); });
}

void OtherPanel::OnSetGameArchive() {
    PutArchiveHandler();
    // Saving, loading and clearing all pass the same "1", so the three buttons act on the same
    // archive.
    WithFacade([](SDKManager& s) { s.setGameArchive("1", "存档的游戏数据/Game data to be archived"); });
}

void OtherPanel::OnGetGameArchive() {
    PutArchiveHandler();
    WithFacade([](SDKManager& s) { s.getGameArchive("1"); });
}

void OtherPanel::OnClearGameArchive() {
    PutArchiveHandler();
    WithFacade([](SDKManager& s) { s.ClearGameArchive("1"); });
}

void OtherPanel::OnUmCustomEvent() {
    WithFacade([](SDKManager& s) { s.UmCustomEvent("CustomEvent"); });
}

void OtherPanel::OnUmCustomEvents() {
    WithFacade([](SDKManager& s) { s.UmCustomEvents("Coin", "100"); });
}

void OtherPanel::OnGetBlockedWords() {
    harness::Put(Interface().OnBlockedWordsResult, this, &OtherPanel::BlockedWordsResult);
    WithFacade([](SDKManager& s) { s.getBlockedWords("sb"); });
}

void OtherPanel::OnRequestChannelValue() {
    // No handler is put in for this request, so this panel logs no answer to it.
    WithFacade([](SDKManager& s) { s.requestChannelValue(); });
}

void OtherPanel::OnSelectMutualPush() {
    WithFacade([](SDKManager& s) { s.SelectmutualPush(static_cast<int32_t>(SDKManager::PushStyle::GAME_CENTER)); });
}

}  // namespace game
