/*
 * Passes the game's SDK requests on to the current channel implementation, after checking login
 * state or advert readiness where a request needs it. Answers do not come back through these
 * methods but through VesskSDKCallback, whose IsLogin flag the guards here read; Instance sets up
 * that receiver together with the facade. ADManager works in the other direction: it listens on
 * the client-event bus and activates placeholder objects when an advert is announced. Both
 * components hand the bus their own pointer in Start and must take it back in OnDestroy.
 */
#include "sdk/SDKManager.h"

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/VesskSDKInterface.h"

namespace game {

namespace {
// Looked up for every request rather than kept, because Install may replace the implementation and
// destroy the previous one.
VesskSDKInterface& Interface() { return VesskSDKInterface::Instance(); }

// Start and OnDestroy both walk this table, so registrations and removals match. A new advert
// event needs an entry here and a case in OnClientEventHandler.
constexpr ClientEventType kAdEvents[] = {ClientEventType::ShowBanner, ClientEventType::HideBanner,
                                         ClientEventType::ShowInter, ClientEventType::ShowVideo,
                                         ClientEventType::ShowBigNative};
}  // namespace

// Returns the live facade or builds one on a new object. Without a running engine there is no
// scene to hold it, so callers must expect null. The object is marked dontDestroyOnLoad, or the
// next scene load would take it and its uid away.
SDKManager* SDKManager::Instance() {
    if (SDKManager* live = _instance.Get()) return live;
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    if (!engine) return nullptr;
    platform::GameObject* go = engine->scene().CreateObject("SDKManager");
    SDKManager* facade = go->AddComponent<SDKManager>();
    _instance = facade;
    VesskSDKCallback::InitCallback();
    go->dontDestroyOnLoad = true;
    return facade;
}

bool SDKManager::RunsOnAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return pretendAndroid_;
#endif
}

// Asks the receiver, creating it if needed; without an engine there is none, which counts as
// logged out.
bool SDKManager::LoggedIn() {
    VesskSDKCallback* receiver = VesskSDKCallback::InitCallback();
    return receiver && receiver->IsLogin;
}

void SDKManager::Start() {
    EventManager::Instance().RegisterClientEventListener(ClientEventType::ReturnGame, this);
    registered_ = true;
}

// An object destroyed before its Start has not registered, hence the flag. The handle is cleared
// only while it refers to this object, so the end of another SDKManager leaves the current one
// reachable.
void SDKManager::OnDestroy() {
    if (registered_) EventManager::Instance().UnRegisterClientEventListener(ClientEventType::ReturnGame, this);
    if (_instance.Get() == this) _instance.Reset();
}

void SDKManager::Update() {
    // Off Android neither key may end the game.
    if (!RunsOnAndroid()) return;
    const platform::Input& input = engine().input();
    if (input.GetKeyDown(platform::Key::Escape)) Exit();  // the back key
    if (input.GetKeyDown(platform::Key::Home)) Exit();
}

void SDKManager::OnClientEventHandler(ClientEventType, const ClientEventParams&) {}

void SDKManager::Login() {
    if (LoggedIn()) {
        platform::Log::Info("玩家已经登录");
        return;
    }
    Interface().Login();
}

void SDKManager::switchAccount() { Interface().SwitchAccount(); }
void SDKManager::Logout() { Interface().Logout(); }
void SDKManager::ShowBanner(const std::string& msg) { Interface().ShowBanner(msg); }
void SDKManager::HidenBanner() { Interface().HideBanner(); }
void SDKManager::ShowSplash() { Interface().ShowSplash(); }
bool SDKManager::IsInterFlag() { return Interface().getIntersFlag(); }

void SDKManager::ShowInters() {
    if (IsInterFlag()) Interface().ShowInters();
}

bool SDKManager::IsVideoFlag() { return Interface().getVideoFlag(); }

void SDKManager::ShowReward() {
    // The flag is asked first so that ReturnGame is not dispatched when no video is ready to
    // follow it.
    if (!Interface().getVideoFlag()) return;
    EventManager::Instance().DispatchClientEvent(ClientEventType::ReturnGame, {});
    Interface().ShowReward();
}

void SDKManager::ShowBigNative() {
    if (Interface().getBigNativeFlag()) Interface().showBigNative();
}

void SDKManager::ShowHiddenVideo() {
    // Same order as ShowReward: readiness, then ReturnGame, then the request.
    if (!Interface().getHiddenVideoFlag()) return;
    EventManager::Instance().DispatchClientEvent(ClientEventType::ReturnGame, {});
    Interface().ShowHiddenVideo();
}

void SDKManager::GetGift(const std::string& code) { Interface().Gift(code); }

void SDKManager::Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
                     const std::string& ProductDesc) {
    // Logged out: a login instead; the purchase is dropped, not queued.
    if (!LoggedIn()) {
        // Goes straight to the interface: LoggedIn has just answered no, and Login would only ask
        // again.
        Interface().Login();
        return;
    }
    Interface().Pay(Price, ProductId, ProductName, ProductDesc);
}

void SDKManager::SetPropDeliveredComplete(const std::string& orderId) { Interface().SetPropDeliveredComplete(orderId); }
void SDKManager::QueryGameDate(const std::string& url) { Interface().queryGameData(url); }

void SDKManager::setGameArchive(const std::string& GameArchiveVersion, const std::string& gameArchive) {
    Interface().setGameArchive(GameArchiveVersion, gameArchive);
}

void SDKManager::getGameArchive(const std::string& GameArchiveVersion) { Interface().getGameArchive(GameArchiveVersion); }
void SDKManager::ClearGameArchive(const std::string& GameArchiveVersion) {
    Interface().ClearGameArchive(GameArchiveVersion);
}
void SDKManager::UmCustomEvent(const std::string& Event) { Interface().UmCustomEvent(Event); }
void SDKManager::UmCustomEvents(const std::string& key, const std::string& value) {
    Interface().UmCustomEvents(key, value);
}
// The conditional makes a temporary std::string that lives until the call returns; an
// implementation that needs the words later must copy them.
void SDKManager::getBlockedWords(const std::string& str) { Interface().getBlockedWords(str.empty() ? "default" : str); }
int32_t SDKManager::requestChannelValue() { return Interface().requestChannelValue(); }
void SDKManager::ShowFloatIcon(float posx, float posy) { Interface().ShowFloatIcon(posx, posy); }
void SDKManager::setReportEvent(const std::string& data) { Interface().ReportEvent(data); }
void SDKManager::SelectmutualPush(int32_t PushStyle) { Interface().SelectmutualPush(PushStyle); }
void SDKManager::setUserProperty(const std::string& str) { Interface().setUserProperty(str); }
void SDKManager::Exit() { Interface().Exit(); }

// ---- ADManager ----

void ADManager::Describe(platform::FieldList<ADManager>& f) {
    f.Add("banner", &ADManager::banner)
        .Add("inter", &ADManager::inter)
        .Add("video", &ADManager::video)
        .Add("bigNative", &ADManager::bigNative);
}

void ADManager::Start() {
    for (ClientEventType type : kAdEvents) EventManager::Instance().RegisterClientEventListener(type, this);
    registered_ = true;
}

void ADManager::OnDestroy() {
    if (!registered_) return;
    for (ClientEventType type : kAdEvents) EventManager::Instance().UnRegisterClientEventListener(type, this);
}

void ADManager::OnClientEventHandler(ClientEventType type, const ClientEventParams&) {
    // A handle that leads to no object gives null here, and the event is then ignored.
    auto on = [](const platform::Handle<platform::GameObject>& h, bool active) {
        if (platform::GameObject* go = h.Get()) go->SetActive(active);
    };
    // The banner alone has an event that hides it; the other three are only ever switched on here.
    switch (type) {
        case ClientEventType::ShowBanner: on(banner, true); break;
        case ClientEventType::HideBanner: on(banner, false); break;
        case ClientEventType::ShowInter: on(inter, true); break;
        case ClientEventType::ShowVideo: on(video, true); break;
        case ClientEventType::ShowBigNative: on(bigNative, true); break;
        default: break;
    }
}

}  // namespace game
