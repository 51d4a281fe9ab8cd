// The desktop's in-process host: every request it answers, answered as a phone's host would (the reply
// envelope through the host message queue, handled by the receiver "TolvReceive"), with what it keeps in
// an SQLite settings file that outlives a restart of the game.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/host/HostMessageQueue.h"
#include "platform/log/Log.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "sdk/ClientEvents.h"
#include "sdk/HostJson.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/android/SDKInterfaceAndroid.h"
#include "sdk/desktop/LocalHost.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// Sends requests through the installed channel to a LocalHost and follows the answers back. An
// answer waits in the engine's host message queue until Replies drains it, or until a frame runs,
// and its delivery to the receiver is what fires the channel's callbacks. A test must therefore do
// one of the two before it looks at what a callback noted. Restart installs a new channel over the
// same folder, so callbacks have to be set again after it, and the host pointer then means the new
// host.
class LocalHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates the tests within one process and the process id separates
        // processes, so no test finds another's settings file.
        static std::atomic<int> serial{0};
        dir = std::filesystem::temp_directory_path() /
              ("local-host-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir);
        RegisterGameTypes();
        Restart();
    }
    void TearDown() override {
        // The engine goes first, since it holds the settings file that lies in the folder removed
        // below.
        engine.reset();
        ResetGameStatics();
        std::filesystem::remove_all(dir);
    }

    // A fresh process on the same data folder: new statics, engine, settings file handle and host.
    void Restart(LocalHost::Config config = {}) {
        // The old engine has to let go of the settings file before Open opens the same path again.
        engine.reset();
        ResetGameStatics();
        platform::EngineConfig c;
        c.settings = platform::SqliteSettingsStore::Open((dir / "settings.db").string());
        engine = std::make_unique<platform::Engine>(std::move(c));
        auto h = std::make_unique<LocalHost>(config);
        // Taken before the move, because the channel owns the host afterwards. The pointer lets
        // tests send raw codes and read the host's state.
        host = h.get();
        VesskSDKInterface::Install(std::make_unique<SDKInterfaceAndroid>(std::move(h)));
        // The receiver has to be in place before the first reply is delivered, as Replies expects
        // each delivery to succeed.
        ASSERT_NE(VesskSDKCallback::InitCallback(), nullptr);
    }

    VesskSDKInterface& channel() { return VesskSDKInterface::Instance(); }

    // The replies queued so far, decoded from their envelopes, each then handled by the receiver as the
    // engine would between frames.
    std::vector<HostReply> Replies() {
        std::vector<HostReply> out;
        for (const platform::HostMessage& m : engine->host().Drain()) {
            EXPECT_EQ(m.objectName, "TolvReceive");
            EXPECT_EQ(m.methodName, "recieveMessageFromAndroid");
            std::string why;
            const std::optional<HostReply> reply = DecodeHostReply(m.payload, &why);
            EXPECT_TRUE(reply) << m.payload << ": " << why;
            // A reply that cannot be decoded is reported as a failure and left out of the result,
            // yet it is still delivered, and the loop goes on to the rest.
            if (reply) out.push_back(*reply);
            EXPECT_TRUE(engine->DeliverHostMessage(m));
        }
        return out;
    }
    // The one reply a request got; its code must be `code`.
    std::string Only(FromAndroid code) {
        const std::vector<HostReply> replies = Replies();
        EXPECT_EQ(replies.size(), 1u);
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value. Returning a marker text avoids indexing an empty list and makes the caller's
        // comparison show how many replies there were.
        if (replies.size() != 1) return "<" + std::to_string(replies.size()) + " replies>";
        EXPECT_EQ(replies[0].type, static_cast<int32_t>(code));
        return replies[0].msg;
    }
    platform::SettingsStore& store() { return engine->settings(); }

    std::filesystem::path dir;
    std::unique_ptr<platform::Engine> engine;
    LocalHost* host = nullptr;  // owned by the installed channel
};

TEST_F(LocalHostTest, LoginAnswersOneLocalAccountThatOutlivesARestart) {
    int logins = 0;
    channel().OnLoginSuccess = [&] { ++logins; };
    channel().Login();
    const std::vector<HostReply> first = Replies();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].type, static_cast<int32_t>(FromAndroid::InitSDKSuccessful)) << "ready before the first login";
    EXPECT_EQ(first[1].type, static_cast<int32_t>(FromAndroid::LoginSuccess));
    const std::string id = first[1].msg;
    // rfind with start position 0 can match only at the beginning, so this checks the prefix.
    EXPECT_EQ(id.rfind("local-", 0), 0u) << id;
    // The prefix takes 6 characters, so a length above 12 means that at least 7 more follow it.
    EXPECT_GT(id.size(), 12u);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(SDKManager::Instance()->uid, id);
    EXPECT_TRUE(VesskSDKCallback::InitCallback()->IsLogin);

    channel().Login();
    EXPECT_EQ(Only(FromAndroid::LoginSuccess), id) << "the same account, and no second ready report";

    Restart();
    channel().Login();
    const std::vector<HostReply> again = Replies();
    // Two replies again: the host built by Restart is a new one and reports that it is ready
    // before its own first login.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].msg, id) << "the account is the same after a restart";
}

TEST_F(LocalHostTest, LogoutAndSwitchAccountAnswerTheirCodes) {
    int out = 0, switched = 0;
    channel().OnLoginOut = [&] { ++out; };
    channel().OnSwitchAccount = [&] { ++switched; };
    channel().Logout();
    // Only also delivers the reply, and the logout callback runs in that step. The counters can be
    // checked no earlier than this.
    EXPECT_EQ(Only(FromAndroid::LogOut), "");
    channel().SwitchAccount();
    EXPECT_EQ(Only(FromAndroid::onSwitchAccount), "");
    EXPECT_EQ(out, 1);
    EXPECT_EQ(switched, 1);
}

TEST_F(LocalHostTest, APaymentSucceedsWithAFreshOrderWhoseDeliveryIsRecorded) {
    struct Paid {
        int32_t code;
        std::string productId, orderId;
    };
    std::vector<Paid> paid;
    channel().OnPayResult = [&](int32_t code, const std::string& p, const std::string& o) { paid.push_back({code, p, o}); };
    channel().Pay(1, "Coin1", "default", "default");
    // Both purchases are sent before the queue is drained, so the test also shows that the answers
    // wait side by side and come back in the order of the requests.
    channel().Pay(100, "20052151", "歌曲", "测试");
    const std::vector<HostReply> replies = Replies();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].type, static_cast<int32_t>(FromAndroid::PayResult));
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0].code, 0);
    EXPECT_EQ(paid[0].productId, "Coin1");
    EXPECT_EQ(paid[1].productId, "20052151");
    EXPECT_FALSE(paid[0].orderId.empty());
    EXPECT_NE(paid[0].orderId, paid[1].orderId) << "every purchase has an order of its own";

    // Returns the stored flag as the JSON text "true" or "false", and a marker of its own when the
    // order has no row, so a lost order cannot pass for an undelivered one.
    auto delivered = [&](const std::string& order) {
        const auto record = store().GetText(LocalHost::kOrderTable, order);
        if (!record) return std::string("<no order>");
        return nlohmann::json::parse(*record).at("delivered").dump();
    };
    EXPECT_EQ(delivered(paid[0].orderId), "false");
    channel().SetPropDeliveredComplete(paid[0].orderId);
    EXPECT_TRUE(Replies().empty()) << "payOK is not answered";
    // Reading after a restart means that the flag comes from the reopened file. The second order
    // must still say false, since a delivery may mark no order but its own.
    Restart();
    EXPECT_EQ(delivered(paid[0].orderId), "true") << "recorded durably";
    EXPECT_EQ(delivered(paid[1].orderId), "false");

    LogCapture log;
    channel().SetPropDeliveredComplete("order-that-never-was");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown order"));
}

TEST_F(LocalHostTest, APurchaseThatCannotBeReadIsAnsweredAsFailed) {
    const char* payloads[] = {"", "not json", "[1,2]", R"({"Price":1})", R"({"Price":"1","ProductId":"Coin1"})",
                              R"({"Price":-5,"ProductId":"Coin1"})", R"({"Price":1,"ProductId":""})"};
    for (const char* payload : payloads) {
        SCOPED_TRACE(payload);
        LogCapture log;
        // Sent to the host directly, because the channel's Pay builds its own JSON from typed
        // arguments and could not produce these payloads.
        host->ReciveMessageFromZandor(static_cast<int32_t>(SendAndroid::Pay), payload);
        std::string why;
        const auto pay = DecodePayReply(Only(FromAndroid::PayResult), &why);
        ASSERT_TRUE(pay) << why;
        // The game still gets an answer it can decode: payResult is 1 here, against 0 for the
        // purchases that succeed, and there is no order id.
        EXPECT_EQ(pay->payResult, 1);
        EXPECT_EQ(pay->orderId, "");
        // The capture lives inside the loop, so this is one error for each payload, and the
        // delivery of the failed result must not add another.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    EXPECT_TRUE(store().Texts(LocalHost::kOrderTable).empty()) << "nothing was sold";
}

TEST_F(LocalHostTest, RedeemCodesComeFromTheTableAndAreGoodOnce) {
    store().SetText(LocalHost::kRedeemTable, "SPRING-GOLD", R"({"propNumber":100,"propType":"golds"})");
    // The number is quoted, which makes the row unreadable as a prize. The player is told "invalid
    // code", and the fault in the table is logged as an error.
    store().SetText(LocalHost::kRedeemTable, "BROKEN", R"({"propNumber":"100","propType":"golds"})");
    struct Redeemed {
        int32_t number;
        std::string type, msg;
    };
    std::vector<Redeemed> got;
    channel().OnRedeemResult = [&](int32_t n, const std::string& t, const std::string& m) { got.push_back({n, t, m}); };
    struct Case {
        const char* code;
        int32_t number;
        const char* type;
        const char* msg;
        size_t errors;
    };
    // The order matters: the second SPRING-GOLD is refused because the first one used it up. The
    // lower-case spelling is unknown, so codes are compared with their case. Mistyped codes log no
    // error; the broken table row does.
    const Case cases[] = {{"SPRING-GOLD", 100, "golds", "success", 0},
                          {"SPRING-GOLD", 0, "", "already redeemed", 0},
                          {"spring-gold", 0, "", "invalid code", 0},
                          {"", 0, "", "invalid code", 0},
                          {"BROKEN", 0, "", "invalid code", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        got.clear();
        LogCapture log;
        channel().Gift(c.code);
        // The returned text is not needed, but the call is: it delivers the reply and so fills
        // got.
        Only(FromAndroid::onRedeemResult);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].number, c.number);
        EXPECT_EQ(got[0].type, c.type);
        EXPECT_EQ(got[0].msg, c.msg);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        // The empty code is left out of the search because an empty text is found in any line.
        for (const platform::LogLine& line : log.Lines())
            if (*c.code) EXPECT_EQ(line.text.find(c.code), std::string::npos) << "a code is never logged: " << line.text;
    }
    Restart();
    got.clear();
    // The callback set earlier belonged to the channel that Restart replaced.
    channel().OnRedeemResult = [&](int32_t n, const std::string& t, const std::string& m) { got.push_back({n, t, m}); };
    channel().Gift("SPRING-GOLD");
    Replies();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, "already redeemed") << "a used code stays used after a restart";
}

TEST_F(LocalHostTest, ArchivesAreKeptByVersionAndSurviveARestart) {
    std::vector<std::string> answers;
    channel().OnGameArchiveResult = [&](const std::string& msg) {
        std::string why;
        const auto text = ArchiveText(msg, &why);
        answers.push_back(text ? *text : "<" + why + ">");
    };
    // Underscores, blanks, quotes, braces and Chinese characters must all come back unchanged,
    // although the archive travels inside a JSON reply.
    const std::string archive = R"(level_7 {"coins":120} 存档的游戏数据)";
    channel().setGameArchive("1", archive);
    channel().setGameArchive("2", "other");
    channel().getGameArchive("1");
    const std::vector<HostReply> replies = Replies();
    ASSERT_EQ(replies.size(), 3u);
    for (const HostReply& r : replies) EXPECT_EQ(r.type, static_cast<int32_t>(FromAndroid::GameArchive));
    // Storing is answered too, with the text just stored, so two writes and one read give three
    // answers.
    EXPECT_EQ(answers, (std::vector<std::string>{archive, "other", archive}));

    Restart();
    answers.clear();
    // The reason may be a null pointer when it is not wanted. The "?" keeps a reply that cannot be
    // read apart from an empty archive.
    channel().OnGameArchiveResult = [&](const std::string& msg) { answers.push_back(ArchiveText(msg, nullptr).value_or("?")); };
    channel().getGameArchive("1");
    channel().ClearGameArchive("1");
    channel().getGameArchive("1");
    channel().getGameArchive("2");
    channel().getGameArchive("3");
    Replies();
    // One answer for each of the five requests: version 1 from the file, the empty text for
    // clearing it, empty again when it is read, version 2 untouched by the clearing, and empty for
    // version 3, which was never stored.
    EXPECT_EQ(answers, (std::vector<std::string>{archive, "", "", "other", ""}));
}

TEST_F(LocalHostTest, AnArchiveWithoutAVersionIsRefusedWithAReason) {
    LogCapture log;
    // Goes to the host directly with a text from which no version can be taken. The reply has an
    // empty archive and a reason beside it, and nothing is written to the table.
    host->ReciveMessageFromZandor(static_cast<int32_t>(SendAndroid::setGameArchive), "no version here");
    const nlohmann::json reply = nlohmann::json::parse(Only(FromAndroid::GameArchive));
    EXPECT_EQ(reply["gameArchive"], "");
    EXPECT_EQ(reply["error"], "no version");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(store().Texts(LocalHost::kArchiveTable).empty());
}

TEST_F(LocalHostTest, BlockedWordsAreCheckedAgainstTheListAndTheTable) {
    // The word is the key of the row. It adds to the words the host already knows, since "sb" is
    // found without any row of its own.
    store().SetText(LocalHost::kBlockedWordsTable, "坏蛋", "");
    struct Case {
        const char* words;
        const char* reply;
    };
    // Latin words count only when they stand alone, in any case: "SB" between Chinese characters
    // and "Fuck!" are found, but the sb inside "usb cable" is not. Chinese words are found
    // anywhere, as in the last match, where the listed word sits in the middle of a longer text.
    const Case cases[] = {{"sb", "true_true"},          {"你是SB吧", "true_true"}, {"Fuck!", "true_true"},
                          {"usb cable", "true_false"},  {"傻逼", "true_true"},    {"大坏蛋来了", "true_true"},
                          {"default", "true_false"},    {"hello", "true_false"}, {"", "true_false"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        bool success = false, contains = false;
        int calls = 0;
        // Set anew in each round, because it refers to variables that live for one round only.
        channel().OnBlockedWordsResult = [&](bool s, bool i) {
            ++calls;
            success = s;
            contains = i;
        };
        channel().getBlockedWords(c.words);
        EXPECT_EQ(Only(FromAndroid::OnSelectResult), c.reply);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(success);
        EXPECT_EQ(contains, std::string(c.reply) == "true_true");
    }
}

TEST_F(LocalHostTest, AQueryIsAnsweredWithItsResource) {
    std::string got;
    channel().OnResourceResult = [&](const std::string& msg) { got = msg; };
    channel().queryGameData("1.0.1");
    EXPECT_EQ(Only(FromAndroid::onResourceResult), "1.0.1");
    EXPECT_EQ(got, "1.0.1");
}

TEST_F(LocalHostTest, TheFlagsSayWhetherAdvertsAreReady) {
    struct Case {
        bool adverts;
        bool ready;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.adverts ? "adverts" : "--no-ads");
        LocalHost::Config config;
        config.adverts = c.adverts;
        // The setting is handed to the host when it is built, so each case needs a new host.
        Restart(config);
        EXPECT_EQ(channel().getVideoFlag(), c.ready);
        EXPECT_EQ(channel().getIntersFlag(), c.ready);
        EXPECT_EQ(channel().getBigNativeFlag(), c.ready);
        EXPECT_FALSE(channel().getHiddenVideoFlag()) << "no special video on the desktop";
        EXPECT_TRUE(channel().isSupportExit());
        EXPECT_EQ(channel().requestChannelValue(), LocalHost::kChannel);
    }
    LogCapture log;
    // Names the host does not know are answered with false and 0, and each of the two calls logs
    // one error.
    EXPECT_FALSE(host->CallBool("getMoonFlag"));
    EXPECT_EQ(host->CallInt("getMoon"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// The adverts the bus announces, in order.
class AdvertListener final : public IClientEventListener {
public:
    AdvertListener() {
        for (ClientEventType t : kTypes) EventManager::Instance().RegisterClientEventListener(t, this);
    }
    ~AdvertListener() override {
        // The bus was given a plain pointer to this object, so it has to be taken back before the
        // object is gone.
        for (ClientEventType t : kTypes) EventManager::Instance().UnRegisterClientEventListener(t, this);
    }
    void OnClientEventHandler(ClientEventType type, const ClientEventParams&) override { seen.push_back(type); }
    std::vector<ClientEventType> seen;

private:
    static constexpr ClientEventType kTypes[] = {ClientEventType::ShowBanner, ClientEventType::HideBanner,
                                                 ClientEventType::ShowInter, ClientEventType::ShowVideo,
                                                 ClientEventType::ShowBigNative};
};

TEST_F(LocalHostTest, AdvertsAreAnnouncedAtTheNextTickInTheOrderAskedFor) {
    AdvertListener bus;
    channel().ShowBanner("0");
    channel().ShowInters();
    channel().showBigNative();
    channel().HideBanner();
    EXPECT_TRUE(bus.seen.empty()) << "a freshly loaded scene's ADManager listens only once it has started";
    // One frame passes on all four announcements. They keep the order of the calls, so hiding the
    // banner comes last and is not moved next to showing it.
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(bus.seen, (std::vector<ClientEventType>{ClientEventType::ShowBanner, ClientEventType::ShowInter,
                                                      ClientEventType::ShowBigNative, ClientEventType::HideBanner}));
}

TEST_F(LocalHostTest, WithNoAdsNothingIsShownAndAVideoFailsAtOnce) {
    LocalHost::Config config;
    config.adverts = false;
    Restart(config);
    // Registered after Restart, which resets the game's static state.
    AdvertListener bus;
    std::vector<std::string> videos;
    channel().OnRewardVideo = [&](const std::string& code) { videos.push_back(code); };
    channel().ShowBanner("0");
    channel().ShowInters();
    channel().showBigNative();
    channel().ShowReward();
    // The same frame would announce adverts and also delivers the video's reply, so one step shows
    // both that the bus stays silent and that the game is told "0".
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(bus.seen.empty());
    EXPECT_EQ(videos, std::vector<std::string>{"0"});
    EXPECT_FALSE(host->videoPlaying());
}

TEST_F(LocalHostTest, AVideoWithNoPlayerOnScreenFailsInsteadOfNeverAnswering) {
    std::vector<std::string> videos;
    channel().OnRewardVideo = [&](const std::string& code) { videos.push_back(code); };
    channel().ShowReward();
    // The video counts as playing from the request on. No listener or scene is there to show it,
    // so the next frame ends it with "0" and the game is not left waiting.
    EXPECT_TRUE(host->videoPlaying());
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(videos, std::vector<std::string>{"0"});
    EXPECT_FALSE(host->videoPlaying());
}

TEST_F(LocalHostTest, ExitAsksTheGameToLeaveAndOtherRequestsAreQuiet) {
    LogCapture log;
    for (SendAndroid code : {SendAndroid::ShowSplash, SendAndroid::OpenMoment, SendAndroid::OpenMoreGame,
                             SendAndroid::UmCustomEvent, SendAndroid::UmCustomEvents, SendAndroid::UmRegisterEvent,
                             SendAndroid::ShowFloatIcon, SendAndroid::HideFloatIcon, SendAndroid::ReportEvent,
                             SendAndroid::SelectmutualPush, SendAndroid::setUserProperty, SendAndroid::checkBigNative,
                             SendAndroid::InitSDK, SendAndroid::callSpecialFinc})
        host->ReciveMessageFromZandor(static_cast<int32_t>(code), "x");
    EXPECT_TRUE(Replies().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_FALSE(host->exitRequested());
    // Sent as bare numbers because these two have no name in the protocol.
    host->ReciveMessageFromZandor(9, "");
    host->ReciveMessageFromZandor(-1, "");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "codes outside the protocol are reported";
    channel().Exit();
    // Exit sets a flag on the host and queues no reply, so the test process goes on running.
    EXPECT_TRUE(host->exitRequested());
    EXPECT_TRUE(Replies().empty());
    EXPECT_EQ(LocalHost::Installed(), host);
}

}  // namespace
}  // namespace game
