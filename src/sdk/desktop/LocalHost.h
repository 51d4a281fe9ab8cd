#pragma once
// The host activity of the desktop game, in-process: it takes the same request codes and payloads as a
// phone's host and answers with the same reply envelope {"type": code, "msg": text}, queued on the
// engine's host message queue for "TolvReceive" (so a reply is handled between frames, like a phone's).
//
// Adverts appear through the scene's placeholders: the host announces them on the client-event bus a
// moment after the request (at the next tick of the scheduler, once a freshly loaded scene has started
// and its ADManager listens), and ADManager switches the placeholder on. The rewarded video (requests 5
// and 32) is played by the scene's VideoAdPlayer, which reports back how it ended: "1" when watched to
// the end, "0" when closed early, or at once when no player is on screen. There is no hidden video of
// its own (its flag reads false), so the plain claim pays at once on the desktop.
//
// What a channel keeps for the player lives in text tables of the settings database and survives a
// restart: the local account id, the orders paid and delivered, the cloud archives, the redeem codes a
// developer put in (nothing is built in) and the codes already redeemed, and extra blocked words.
//
// Main thread only, like every request of the channel interface.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "sdk/SdkCodes.h"
#include "sdk/android/AndroidHost.h"

namespace platform {
class SettingsStore;
}

namespace game {

enum class ClientEventType : int32_t;

class LocalHost final : public AndroidHost {
public:
    // The number requestChannelValue answers: the desktop channel.
    static constexpr int32_t kChannel = 100;

    // Text tables in the settings database.
    static constexpr const char* kAccountTable = "local_host_account";    // "id" -> the account id
    static constexpr const char* kOrderTable = "local_host_orders";       // order id -> {"productId","price","delivered"}
    static constexpr const char* kArchiveTable = "local_host_archives";   // archive version -> archive text
    static constexpr const char* kRedeemTable = "local_host_redeem_codes";  // code -> {"propNumber","propType"}
    static constexpr const char* kRedeemedTable = "local_host_redeemed";   // code -> the account that used it
    static constexpr const char* kBlockedWordsTable = "local_host_blocked_words";  // word -> anything

    struct Config {
        bool adverts = true;  // false (--no-ads): no advert is ever ready
    };

    LocalHost();
    explicit LocalHost(Config config);
    ~LocalHost() override;

    void ReciveMessageFromZandor(int32_t type, const std::string& msg) override;
    bool CallBool(const char* method) override;
    int32_t CallInt(const char* method) override;

    // The installed channel's host when it is a LocalHost; null otherwise.
    static LocalHost* Installed();

    // The video player's report: the video it showed ended, watched to the end or closed early.
    void VideoEnded(bool watched);
    // A video was asked for and has not ended yet.
    bool videoPlaying() const { return videoPending_; }
    // The game asked to be left (request 8); the runners quit normally, saving.
    bool exitRequested() const { return exitRequested_; }
    bool adverts() const { return config_.adverts; }

    // Whether a text contains a blocked word: an ASCII word matches as a whole word in any case, any
    // other word wherever it appears.
    bool ContainsBlockedWord(const std::string& text) const;

private:
    void Reply(FromAndroid code, const std::string& msg) const;
    // Announces an advert on the client-event bus at the next scheduler tick.
    void AnnounceSoon(ClientEventType type);
    void StartVideo();
    void Login();
    void Pay(const std::string& payload);
    void Delivered(const std::string& orderId);
    void Redeem(const std::string& code);
    void SetArchive(const std::string& payload);
    void GetArchive(const std::string& version);
    void ClearArchive(const std::string& version);
    void HideBigNative();
    std::string FreshId(const char* table);
    static platform::SettingsStore* Store();

    Config config_;
    bool initAnnounced_ = false;
    bool videoPending_ = false;
    bool exitRequested_ = false;
    std::mt19937_64 ids_;  // account and order ids; never the game's seeded random source
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // deferred calls check that the host still exists
};

}  // namespace game
