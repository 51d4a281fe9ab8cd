// The SDK test harness against a host that answers (the Android channel over the recording host): what
// each tab sends, how its handlers read the answers (payments, redeems, archives good and bad, blocked
// words), the login tab's guards, and that a panel's handlers leave their slots with the panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/AssetLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "sdk/HostJson.h"
#include "sdk/SdkCodes.h"
#include "sdk/harness/HarnessFixture.h"
#include "support/RecordingHost.h"

namespace game {
namespace {

using testing::RecordingHost;
using Lines = std::vector<std::string>;
using Request = RecordingHost::Request;

// payResult goes in as a string, not a number. In the tests below "0" is read as paid and
// confirmed to the host, "1" gives the failure lines, and "2" gives neither a line nor a request.
std::string PayReply(const char* result, const char* product, const char* order) {
    return nlohmann::json{{"payResult", result}, {"productId", product}, {"orderId", order}}.dump();
}
// propNumber is a JSON number here, unlike the string in a payment answer. The dumped text becomes
// the msg of an envelope, so it travels as JSON inside a JSON string.
std::string RedeemReply(int number, const char* type, const char* msg) {
    return nlohmann::json{{"propNumber", number}, {"propType", type}, {"msg", msg}}.dump();
}

// Runs on the tabbed scene SdkPanels. The tests press buttons by object name, compare what the
// recording host was sent, and feed answers back by message type: 5 for a payment, 6 for a redeem,
// 7 for a video, 8 for the game data URL, 12 for an archive and 13 for blocked words.
class HarnessPanelsTest : public testing::HarnessFixture {
protected:
    // The recording is cleared last, so whatever opening the scene or the tab may have sent does
    // not count in the comparisons that follow. Each test therefore starts from an empty request
    // list.
    void OpenTab(const char* tab) {
        Open("SdkPanels");
        Press(tab);
        sdkHost->Clear();
    }
    // Reads the label the player sees rather than a counter behind it, which is why the expected
    // counts are strings such as "10".
    std::string coins() { return Find("CoinSum")->GetComponent<platform::Text>()->text; }
    // A scene with no harness component, to leave the harness for.
    void LeaveForAnEmptyScene() {
        // ASSERT macros return from the enclosing function, so a helper that uses them has to
        // return void.
        ASSERT_NE(engine->assets().AddDocument("scenes/empty.json", R"({"objects": []})"), nullptr);
        // This replaces the whole build list, so index 0 is the empty scene and the harness scenes
        // are no longer listed. A test that wants to open one of them afterwards has to set the
        // game's list again first.
        engine->scenes().SetBuildList({{"Empty", "scenes/empty.json"}});
        ASSERT_TRUE(engine->scenes().LoadNow(0));
        Frames(1);
    }
};

TEST_F(HarnessPanelsTest, TheLoginTabAsksOnlyWhatTheLoginStateAllows) {
    OpenTab("LoginTab");
    struct Case {
        bool loggedIn;
        const char* button;
        std::vector<Request> sent;
    };
    // All three buttons are tried in both states: logged out only LoginButton sends something,
    // logged in only the other two do.
    const Case cases[] = {
        {false, "LogoutButton", {}},
        {false, "SwitchAccountButton", {}},
        {false, "LoginButton", {{SendAndroid::Login, ""}}},
        {true, "LoginButton", {}},
        {true, "SwitchAccountButton", {{SendAndroid::switchAccount, ""}}},
        {true, "LogoutButton", {{SendAndroid::onLogout, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.loggedIn ? " logged in" : " logged out"));
        // The state is set again for each row, so whatever an earlier press did to it does not
        // carry over. The clearing and the log capture come after it, which leaves the press alone
        // to be judged.
        SetLoggedIn(c.loggedIn);
        sdkHost->Clear();
        platform::LogCapture log;
        Press(c.button);
        EXPECT_EQ(sdkHost->requests, c.sent);
        // This holds for every row: the three presses that do send a request log nothing either.
        EXPECT_TRUE(log.Lines().empty()) << "a refused press is silent";
    }
}

TEST_F(HarnessPanelsTest, PaymentsCreditOnlyWhatTheHostReportsPaid) {
    OpenTab("PayTab");
    SetLoggedIn(true);
    Press("PayCoin5");
    // The whole list is compared, so the login check in front of a purchase must not add a request
    // of its own.
    EXPECT_EQ(sdkHost->requests, (std::vector<Request>{{SendAndroid::Pay, EncodePay(5, "Coin5", "default", "default")}}));
    Press("PayCoin1");
    // Only the last request is looked at, because the list still holds the Coin5 purchase from the
    // press before.
    EXPECT_EQ(sdkHost->requests.back(), (Request{SendAndroid::Pay, EncodePay(1, "Coin1", "default", "default")}));

    struct Case {
        const char* what;
        std::string reply;
        Lines log;
        const char* coins;
        bool delivered;  // the order is confirmed to the host
    };
    const Lines paid = {"支付成功", "Payment successful"};
    // The count runs on from row to row: 5, then 5 + 5 = 10, then 10 + 1 = 11, where it stays.
    // Moving or adding a row therefore changes the counts expected after it. The last two rows
    // show that the confirmation follows the result and not the product: an unknown or empty
    // product adds no coins, yet its order is logged as paid and confirmed.
    const Case cases[] = {
        {"five coins", PayReply("0", "Coin5", "o-1"), paid, "5", true},
        {"five more", PayReply("0", "Coin5", "o-2"), paid, "10", true},
        {"one coin", PayReply("0", "Coin1", "o-3"), paid, "11", true},
        {"failed", PayReply("1", "Coin5", "o-4"), {"支付失败", "Payment failed"}, "11", false},
        {"code 2", PayReply("2", "Coin5", "o-5"), {}, "11", false},
        {"an unknown product", PayReply("0", "Coin9", "o-6"), paid, "11", true},
        {"no product", PayReply("0", "", "o-7"), paid, "11", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sdkHost->Clear();
        EXPECT_EQ(ReplyAndLog(5, c.reply), c.log);
        EXPECT_EQ(coins(), c.coins);
        // The order id is read back out of the reply, so the confirmation must name that very
        // order: the first row has to send payOK with "o-1".
        const auto order = nlohmann::json::parse(c.reply)["orderId"].get<std::string>();
        const std::vector<Request> confirmed = {{SendAndroid::payOK, order}};
        // An undelivered row is compared with an empty list, so a confirmation sent after a failed
        // payment would show up here.
        EXPECT_EQ(sdkHost->requests, c.delivered ? confirmed : std::vector<Request>());
    }
    Press("ResertButton");
    EXPECT_EQ(coins(), "0");
    ReplyAndLog(5, PayReply("0", "Coin5", "o-8"));
    // The count stood at 11 before the reset. Had the button changed only the label, this payment
    // would bring it to 16 instead of 5.
    EXPECT_EQ(coins(), "5") << "counted again from zero after a reset";

    SetLoggedIn(false);
    sdkHost->Clear();
    Press("PayCoin1");
    // The earlier successful payments make no difference: the login state is looked at on each
    // press, and the purchase itself is not sent along with the login.
    EXPECT_EQ(sdkHost->requests, (std::vector<Request>{{SendAndroid::Login, ""}})) << "logged out: a login instead";
}

TEST_F(HarnessPanelsTest, ARedeemIsASuccessOnlyWhenTheHostSaysSoInBothLayouts) {
    OpenTab("PayTab");
    auto* field = Find("GetGiftInputField")->GetComponent<platform::InputField>();
    // The code is taken from the field instead of being written out here, so the scene can carry
    // another one without breaking the test.
    const std::string code = field->text();
    EXPECT_FALSE(code.empty()) << "the scene fills in the test code";
    Press("ExchangeButton");
    EXPECT_EQ(sdkHost->requests, (std::vector<Request>{{SendAndroid::Gift, code}}));
    // The list is cleared along with the field, since it still holds the request of the first
    // press.
    field->SetText("");
    sdkHost->Clear();
    Press("ExchangeButton");
    EXPECT_TRUE(sdkHost->requests.empty()) << "an empty field redeems nothing";

    struct Case {
        const char* what;
        int number;
        const char* type;
        const char* msg;
        bool success;
        const char* coins;  // the payment tab's count afterwards
    };
    // The verdict hangs on msg alone, matched exactly: "Success" with a capital fails, while zero
    // golds with "success" pass. Only golds that were granted count as coins, so the first row
    // gives 5, three gems leave it at 5, the two refusals add nothing, and the last row adds 0.
    const Case cases[] = {
        {"golds", 5, "golds", "success", true, "5"},
        {"another kind", 3, "gems", "success", true, "5"},
        {"refused with a number", 5, "golds", "fail", false, "5"},
        {"success in another case", 5, "golds", "Success", false, "5"},
        {"success for nothing", 0, "golds", "success", true, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReplyAndLog(6, RedeemReply(c.number, c.type, c.msg)),
                  Lines{c.success ? "道具下放成功" : "道具下放失败"});
        // Read after every row, so a refused answer that still carries 5 golds would be caught as
        // "10".
        EXPECT_EQ(coins(), c.coins);
    }

    // The same answers in the scene-per-topic layout give the same verdicts.
    Open("ExampleGift");
    // The same table is used again, so a verdict that differs between the two layouts fails under
    // the ExampleGift trace.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ExampleGift: ") + c.what);
        EXPECT_EQ(ReplyAndLog(6, RedeemReply(c.number, c.type, c.msg)),
                  Lines{c.success ? "道具下放成功" : "道具下放失败"});
    }
}

TEST_F(HarnessPanelsTest, TheTopicScenesReadPaymentsLoginsAndVideos) {
    Open("ExamplePay");
    SetLoggedIn(true);
    Press("PayBtn");
    // The four values are the price, the product id, the name and the description, and they come
    // from the scene.
    EXPECT_EQ(sdkHost->requests, (std::vector<Request>{{SendAndroid::Pay, EncodePay(100, "20052151", "歌曲", "测试")}}));
    struct Case {
        int32_t type;
        std::string msg;
        Lines log;
        std::vector<Request> sent;
    };
    // ExamplePay answers for more than payments: types 0, 3 and 7 are an SDK start, a failed login
    // and a video result, and they are read here too. A payment logs one line instead of the two
    // of the tabbed layout, but is confirmed in the same way. The long texts are adjacent literals
    // without a comma, so each pair is a single log line.
    const Case cases[] = {
        {5, PayReply("0", "20052151", "o-9"), {"支付成功"}, {{SendAndroid::payOK, "o-9"}}},
        {5, PayReply("1", "20052151", "o-10"), {"支付失败"}, {}},
        {5, PayReply("2", "20052151", "o-11"), {}, {}},
        {0, "", {"Zandor InitSDKSuccessful ================================= DRAVOSDK "
                 "=============================== 调用成功",
                 "sdk初始化成功"}, {}},
        {3, "", {"Zandor LoginFail====================================DRAVOSDK===============================调用失败",
                 "登录失败！"}, {}},
        {7, "1", {"激励视频播放成功"}, {}},
        {7, "0", {"激励视频播放失败"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        sdkHost->Clear();
        EXPECT_EQ(ReplyAndLog(c.type, c.msg), c.log);
        EXPECT_EQ(sdkHost->requests, c.sent);
    }
    // The reply to the video button comes from the host at once.
    Press("BackBtn");
    // The next button belongs to the new scene, so it can only be pressed once that scene is
    // there.
    ASSERT_TRUE(WaitForScene("main"));
    Press("AdSceneBtn");
    ASSERT_TRUE(WaitForScene("ExampleAD"));
    platform::LogCapture log;
    Press("VideoBtn");
    // ExamplePay, main and ExampleAD have all been open by now. If a scene that was left still had
    // its handler in the slot beside the new one, the line would appear more than once.
    EXPECT_EQ(Texts(log), Lines{"激励视频播放成功"}) << "one line: the handler of the scene shown, not of the ones left";
}

TEST_F(HarnessPanelsTest, TheOtherServicesSendTheirRequestsAndReadTheirAnswers) {
    OpenTab("OtherTab");
    // A local type called plain Press would hide the fixture's Press, which the loop below calls.
    struct Press_ {
        const char* button;
        std::vector<Request> sent;
    };
    // Requests with two values send them as one string: the archive's id and data are joined by an
    // underscore, the event's key and value by a blank, as in "Coin 100".
    const Press_ presses[] = {
        {"getQueryGameDateURL", {{SendAndroid::queryGameData, "1.0.1"}}},
        {"setGameArchive", {{SendAndroid::setGameArchive, "1_存档的游戏数据/Game data to be archived"}}},
        {"getGameArchive", {{SendAndroid::getGameArchive, "1"}}},
        {"clearGameArchive", {{SendAndroid::ClearGameArchive, "1"}}},
        {"UmCustomEvent", {{SendAndroid::UmCustomEvent, "CustomEvent"}}},
        {"UmCustomEvents", {{SendAndroid::UmCustomEvents, "Coin 100"}}},
        {"getBlockedWords", {{SendAndroid::getBlockedWords, "sb"}}},
        {"requestChannelValue", {}},  // a direct query, no request
        {"selectmutualPush", {{SendAndroid::SelectmutualPush, "0"}}},
    };
    for (const Press_& p : presses) {
        SCOPED_TRACE(p.button);
        sdkHost->Clear();
        Press(p.button);
        EXPECT_EQ(sdkHost->requests, p.sent);
    }

    EXPECT_EQ(ReplyAndLog(8, "https://example.test/data"),
              (Lines{"url地址：https://example.test/data", "URL address:：https://example.test/data"}));
    // The answer is split at the underscore: the first part says whether the query worked, the
    // second whether a blocked word was found.
    EXPECT_EQ(ReplyAndLog(13, "true_false"),
              (Lines{"查询是否成功：True      是否包括敏感词：False", "Query results：True      Include sensitive words：False"}));
    // Upper case is read like lower case, and a third part is ignored.
    EXPECT_EQ(ReplyAndLog(13, "FALSE_TRUE_x"),
              (Lines{"查询是否成功：False      是否包括敏感词：True", "Query results：False      Include sensitive words：True"}));

    struct Archive {
        const char* what;
        std::string msg;
        const char* text;  // null: the reply carries no archive (one error line)
    };
    // An empty archive is still an archive: its two lines are logged with nothing after the
    // prefix, hence "" and not null. The array holds the right word but has no member of that
    // name, so it counts as unreadable like the broken text.
    const Archive archives[] = {
        {"an archive", R"({"gameArchive":"存档 1"})", "存档 1"},
        {"an empty archive", R"({"gameArchive":""})", ""},
        {"not JSON", "{gameArchive:", nullptr},
        {"no member", R"({"archive":"x"})", nullptr},
        {"not an object", R"(["gameArchive"])", nullptr},
        {"empty", "", nullptr},
    };
    for (const Archive& a : archives) {
        SCOPED_TRACE(a.what);
        const nlohmann::json envelope = {{"type", 12}, {"msg", a.msg}};
        // The message is addressed by object and method name, so both strings have to be kept
        // exactly as spelled. It is queued by hand because the levels of the lines are checked
        // below, not just their texts.
        engine->host().Enqueue("TolvReceive", "recieveMessageFromAndroid", envelope.dump());
        platform::LogCapture log;
        Frames(1);
        // The raw msg is logged in both languages before it is read, so even an unreadable answer
        // leaves these two lines.
        Lines expected = {"游戏数据" + a.msg, "Game data" + a.msg};
        if (a.text) {
            expected.push_back(std::string("存档数据") + a.text);
            expected.push_back(std::string("archived data") + a.text);
        }
        // A readable archive gives 2 + 2 = 4 lines, an unreadable one 2 and an error, so 3.
        EXPECT_EQ(Texts(log).size(), expected.size() + (a.text ? 0 : 1));
        Lines info;
        for (const auto& l : log.Lines())
            if (l.level == platform::LogLevel::Info) info.push_back(l.text);
        // The Info lines are compared by text and in order, while the error is only counted, so
        // its wording may change.
        EXPECT_EQ(info, expected);
        EXPECT_EQ(Errors(log), a.text ? 0u : 1u);
    }
}

// Leaving the harness takes its handlers out of the slots, so a late answer finds nothing of it; a slot
// that something else has filled since keeps its handler.
TEST_F(HarnessPanelsTest, PanelsTakeBackOnlyTheirOwnHandlersWhenTheyGo) {
    OpenTab("AdsTab");
    // The host answers a video request at once, so the answer has to be chosen before the button
    // is pressed.
    sdkHost->videoAnswer = "";
    Press("ShowRewardAD");
    Press("OtherTab");
    Press("getGameArchive");
    Press("getBlockedWords");
    Press("getQueryGameDateURL");
    int foreign = 0;
    // This takes the place of the harness's own payment handler, so the slot now belongs to
    // someone else when the panels go.
    sdk().OnPayResult = [&](int32_t, const std::string&, const std::string&) { ++foreign; };
    // The slots are checked as filled first, otherwise finding them empty later would prove
    // nothing. The video handler is still there with another tab shown, and the redeem handler is
    // there although the payment tab was never pressed.
    ASSERT_TRUE(sdk().OnRewardVideo && sdk().OnRedeemResult && sdk().OnGameArchiveResult);

    LeaveForAnEmptyScene();
    EXPECT_FALSE(sdk().OnRewardVideo);
    EXPECT_FALSE(sdk().OnRedeemResult);
    EXPECT_FALSE(sdk().OnGameArchiveResult);
    EXPECT_FALSE(sdk().OnBlockedWordsResult);
    EXPECT_FALSE(sdk().OnResourceResult);
    EXPECT_TRUE(sdk().OnPayResult) << "another owner's handler stays";

    platform::LogCapture log;
    // No frame runs inside the loop, so these five answers wait in the queue until the payment
    // below is delivered. Each gets a msg of the form its handler would read.
    for (int type : {7, 6, 12, 13, 8}) {
        engine->host().Enqueue("TolvReceive", "recieveMessageFromAndroid",
                               nlohmann::json{{"type", type}, {"msg", type == 6 ? RedeemReply(5, "golds", "success")
                                                                      : type == 13 ? "true_true" : "1"}}.dump());
    }
    ReplyAndLog(5, PayReply("0", "Coin5", "o-1"));
    EXPECT_TRUE(log.Lines().empty()) << "late answers find no harness handler";
    // The one call also proves that the queue was delivered, so the silence above does not come
    // from messages that never arrived.
    EXPECT_EQ(foreign, 1);

    // The topic scenes' seven handlers go the same way.
    DevKeys::SetEnabled(true);
    // The empty scene took over the build list, so it is filled again. The developer keys have to
    // be on before this call, since it leaves the harness scenes out otherwise.
    SetBuildList(*engine);
    Open("main");
    ASSERT_TRUE(sdk().OnLoginSuccess && sdk().OnPayResult && sdk().OnRedeemResult && sdk().OnRewardVideo);
    LeaveForAnEmptyScene();
    EXPECT_FALSE(sdk().OnLoginSuccess);
    EXPECT_FALSE(sdk().OnLoginFail);
    EXPECT_FALSE(sdk().OnInitSDKSuccessful);
    EXPECT_FALSE(sdk().OnInitSDKFail);
    EXPECT_FALSE(sdk().OnRewardVideo);
    EXPECT_FALSE(sdk().OnRedeemResult);
    // The foreign handler is gone as well: opening main put the scene's own payment handler in its
    // place, and that one left with the scene.
    EXPECT_FALSE(sdk().OnPayResult);
}

}  // namespace
}  // namespace game
