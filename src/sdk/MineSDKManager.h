#pragma once
// The only advert and haptics entry point of gameplay and screen code. A single shared instance, created
// on first use, belonging to no scene object.
//
// This build has no channel SDK behind it yet: requests are kept in a list that the desktop build and the
// tests read (which advert was asked for, in which order), and rewarded videos complete at once. Every
// video whose action runs counts as one "adverts_watched" event, so callers need not count it themselves.
// Shock plays haptic feedback through the engine unless the player has switched vibration off.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

enum class HapticKind : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7
};

const char* HapticKindName(HapticKind kind);

class MineSDKManager {
public:
    static MineSDKManager& Instance();

    struct Request {
        std::string kind;  // "Inters", "BigNative", "Banner", "Reward", "HiddenVideo", "Splash"
        std::string id;    // the banner id
        friend bool operator==(const Request&, const Request&) = default;
    };

    void ShowInters();
    void ShowBanner(const std::string& id);
    void ShowBigNative();
    void ShowSplash();
    void ShowReward(const std::function<void()>& action);
    void ShowHiddenVideo(const std::function<void()>& action);

    // Haptic feedback of the given kind, only while vibration is on (ShockButton::state).
    void Shock(HapticKind kind);

    // Whether the channel SDK asks for hidden videos to be shown. Stands in for the host bridge's flag until
    // that bridge exists; no channel asks for them in this build.
    static bool HiddenVideoFlag() { return false; }

    const std::vector<Request>& requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    static void ResetStatics() { Instance().requests_.clear(); }

private:
    void Record(Request r);
    std::vector<Request> requests_;
};

}  // namespace game
