#pragma once
// The one facade through which the game asks the channel SDK for anything: it forwards each request to
// the channel interface and adds the guards the game relies on (no second login, purchases only when
// logged in, adverts only when the host reports one ready, "default" for an empty blocked-words query).
// It lives on the persistent object "SDKManager", created on first use together with the host's
// receiver. On Android the back and home keys leave the game through the host.
#include <cstdint>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "sdk/ClientEvents.h"

namespace game {

class SDKManager final : public platform::Component, public IClientEventListener {
public:
    enum class PushStyle : int32_t { GAME_CENTER = 0, GAME_SETTLE = 1, GAME_EXIT = 2 };

    // The account id the host reported at the last successful login.
    std::string uid;
    const std::string& GetUid() const { return uid; }
    void SetUid(std::string value) { uid = std::move(value); }

    static void Describe(platform::FieldList<SDKManager>&) {}

    // The live facade, created when absent (null only when no engine runs).
    static SDKManager* Instance();

    void Login();
    void switchAccount();
    void Logout();
    void ShowBanner(const std::string& msg);
    void HidenBanner();
    void ShowSplash();
    bool IsInterFlag();
    void ShowInters();
    bool IsVideoFlag();
    void ShowReward();
    void ShowBigNative();
    void ShowHiddenVideo();
    void GetGift(const std::string& code);
    void Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
             const std::string& ProductDesc);
    void SetPropDeliveredComplete(const std::string& orderId);
    void QueryGameDate(const std::string& url);
    void setGameArchive(const std::string& GameArchiveVersion, const std::string& gameArchive);
    void getGameArchive(const std::string& GameArchiveVersion);
    void ClearGameArchive(const std::string& GameArchiveVersion);
    void UmCustomEvent(const std::string& Event);
    void UmCustomEvents(const std::string& key, const std::string& value);
    void getBlockedWords(const std::string& str);
    int32_t requestChannelValue();
    void ShowFloatIcon(float posx, float posy);
    void setReportEvent(const std::string& data);
    void SelectmutualPush(int32_t PushStyle);
    void setUserProperty(const std::string& str);
    void Exit();

    void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) override;
    std::string ListenerName() const override { return "SDKManager"; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Whether the game runs on Android (the back and home keys exit there). Tests may pretend.
    static bool RunsOnAndroid();
    static void PretendAndroidForTests(bool on) { pretendAndroid_ = on; }
    static void ResetStatics() {
        _instance.Reset();
        pretendAndroid_ = false;
    }

private:
    static bool LoggedIn();

    static inline platform::Handle<SDKManager> _instance;
    static inline bool pretendAndroid_ = false;
    bool registered_ = false;
};

// Shows the placeholders of the adverts that the fallback channel implementation announces: each
// announcement switches its placeholder on; what closes them again is the placeholders' business.
class ADManager final : public platform::Component, public IClientEventListener {
public:
    platform::Handle<platform::GameObject> banner;
    platform::Handle<platform::GameObject> inter;
    platform::Handle<platform::GameObject> video;
    platform::Handle<platform::GameObject> bigNative;

    static void Describe(platform::FieldList<ADManager>& f);

    void Start() override;
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) override;
    std::string ListenerName() const override { return "ADManager"; }

private:
    bool registered_ = false;
};

}  // namespace game
