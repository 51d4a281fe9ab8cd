// The receiver of the host's replies: each reply code reaches its handler slot with its arguments, a
// reply that does not decode is dropped whole, and the receiver object outlives scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/VesskSDKInterface.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using platform::LogLevel;

// Sends replies as the host would, as JSON text with a type and a msg, and checks what the
// receiver makes of them. A reply is queued on the host under an object and a method name,
// delivered in the next frame, decoded by the receiver and passed to the matching handler slot of
// the shared SDK interface. Recording handlers turn each call into one line of text for
// comparison. The receiver must exist before a reply is sent, and a test that expects calls has to
// fill the slots first.
class ChannelReceiverTest : public testing::GameFixture {
protected:
    // Every slot records what it was called with, as one line.
    void RecordEverySlot() {
        VesskSDKInterface& sdk = VesskSDKInterface::Instance();
        sdk.OnInitSDKSuccessful = [this] { calls.push_back("init ok"); };
        sdk.OnInitSDKFail = [this] { calls.push_back("init fail"); };
        sdk.OnLoginSuccess = [this] { calls.push_back("login"); };
        sdk.OnLoginFail = [this] { calls.push_back("login fail"); };
        sdk.OnLoginOut = [this] { calls.push_back("logout"); };
        sdk.OnSwitchAccount = [this] { calls.push_back("switch"); };
        sdk.OnRewardVideo = [this](const std::string& code) { calls.push_back("video " + code); };
        sdk.OnPayResult = [this](int32_t code, const std::string& product, const std::string& order) {
            calls.push_back("pay " + std::to_string(code) + " " + product + " " + order);
        };
        // The number comes first and the words after it, so a mix-up of the two strings would show
        // in the recorded line.
        sdk.OnRedeemResult = [this](int32_t n, const std::string& type, const std::string& msg) {
            calls.push_back("redeem " + std::to_string(n) + " " + type + " " + msg);
        };
        sdk.OnResourceResult = [this](const std::string& msg) { calls.push_back("resource " + msg); };
        sdk.OnGameArchiveResult = [this](const std::string& msg) { calls.push_back("archive " + msg); };
        sdk.OnBlockedWordsResult = [this](bool ok, bool contains) {
            calls.push_back(std::string("words ") + (ok ? "T" : "F") + (contains ? "T" : "F"));
        };
    }
    // Enqueue only stores the message; the frame delivers it, so handlers have run when this
    // returns. The target is found by these two names, which must match the receiver's object and
    // method exactly.
    void Send(const std::string& json) {
        engine->host().Enqueue("TolvReceive", "recieveMessageFromAndroid", json);
        Frames(1);
    }
    // InitCallback makes the receiver if there is none, so calling this without using the result
    // is enough to have one in place.
    VesskSDKCallback& receiver() { return *VesskSDKCallback::InitCallback(); }

    std::vector<std::string> calls;
};

TEST_F(ChannelReceiverTest, EachReplyCodeReachesItsSlotWithItsArguments) {
    receiver();
    RecordEverySlot();
    struct Case {
        const char* reply;
        const char* call;  // empty: no handler runs
    };
    // The type may be a number or a numeric string, as in "7". Types 5 and 6 carry a second JSON
    // text inside msg that is taken apart for the handler, while type 12 passes its msg on
    // unparsed. Type 13 splits at the underscore and ignores case, so "True_false" becomes true
    // and false. Codes without a slot, such as 4, 11, 14 and -1, run nothing.
    const Case cases[] = {
        {R"({"type":0,"msg":""})", "init ok"},
        {R"({"type":1,"msg":""})", "init fail"},
        {R"({"type":2,"msg":"u-7"})", "login"},
        {R"({"type":3,"msg":""})", "login fail"},
        {R"({"type":4,"msg":""})", ""},
        {R"({"type":5,"msg":"{\"payResult\":0,\"productId\":\"Coin1\",\"orderId\":\"o9\"}"})", "pay 0 Coin1 o9"},
        {R"({"type":6,"msg":"{\"propNumber\":5,\"propType\":\"golds\",\"msg\":\"success\"}"})", "redeem 5 golds success"},
        {R"({"type":"7","msg":"1"})", "video 1"},
        {R"({"type":8,"msg":"http://example.test/data"})", "resource http://example.test/data"},
        {R"({"type":9,"msg":""})", "logout"},
        {R"({"type":10,"msg":""})", "switch"},
        {R"({"type":11,"msg":"x"})", ""},
        {R"({"type":12,"msg":"{\"gameArchive\":\"a_b\"}"})", R"(archive {"gameArchive":"a_b"})"},
        {R"({"type":13,"msg":"True_false"})", "words TF"},
        {R"({"type":14,"msg":""})", ""},
        {R"({"type":-1,"msg":""})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        calls.clear();
        platform::LogCapture log;
        Send(c.reply);
        if (*c.call)
            EXPECT_EQ(calls, std::vector<std::string>{c.call});
        else
            EXPECT_TRUE(calls.empty());
        // Holds for the codes that reach no handler too: an unknown code is ignored quietly and is
        // not treated as a decoding error.
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

TEST_F(ChannelReceiverTest, TheHostsLogLinesAndTheLoginState) {
    struct Case {
        const char* reply;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {R"({"type":0,"msg":""})",
         {"Zandor InitSDKSuccessful ================================= DRAVOSDK =============================== 调用成功"}},
        {R"({"type":1,"msg":""})",
         {"Zandor InitSDKFail ================================= DRAVOSDK =============================== 调用失败"}},
        {R"({"type":3,"msg":""})",
         {"Zandor LoginFail====================================DRAVOSDK===============================调用失败"}},
        {R"({"type":"2","msg":"abc"})",
         {"Zandor LoginSuccess=================================DRAVOSDK===============================调用成功", "uid为abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Called before the capture starts, so anything logged while the receiver is made stays
        // out of the compared lines.
        receiver();
        platform::LogCapture log;
        Send(c.reply);
        std::vector<std::string> lines;
        // Only Info lines are compared, in order; lines of other levels are left out here.
        for (const auto& l : log.Lines())
            if (l.level == LogLevel::Info) lines.push_back(l.text);
        EXPECT_EQ(lines, c.lines);
    }
    // With no login handler the uid is still kept, but the game does not believe in the login.
    EXPECT_EQ(SDKManager::Instance()->uid, "abc");
    EXPECT_FALSE(receiver().IsLogin);
    // An empty handler is enough: the login state depends on the slot being filled, not on what
    // the handler does.
    VesskSDKInterface::Instance().OnLoginSuccess = [] {};
    Send(R"({"type":2,"msg":"def"})");
    EXPECT_TRUE(receiver().IsLogin);
    EXPECT_EQ(SDKManager::Instance()->GetUid(), "def");
    Send(R"({"type":3,"msg":""})");
    EXPECT_TRUE(receiver().IsLogin) << "a failed login clears nothing";
}

TEST_F(ChannelReceiverTest, AReplyThatDoesNotDecodeIsDroppedWholeWithOneLine) {
    receiver();
    RecordEverySlot();
    // The failures come at different depths: text that is not JSON, a missing or null field, a
    // type with a letter after the digit, an inner JSON text lacking productId and orderId, and a
    // msg without its second half. The inner propNumber must be a real number: "5" in quotes is
    // refused there, although the outer type accepts quotes.
    for (const char* bad : {"not json", R"({"type":7})", R"({"type":7,"msg":null})", R"({"msg":"1"})",
                            R"({"type":"7a","msg":"1"})", R"({"type":5,"msg":"{\"payResult\":0}"})",
                            R"({"type":6,"msg":"{\"propNumber\":\"5\",\"propType\":\"golds\",\"msg\":\"success\"}"})",
                            R"({"type":13,"msg":"True"})", R"({"type":2,"msg":null})"}) {
        SCOPED_TRACE(bad);
        calls.clear();
        platform::LogCapture log;
        Send(bad);
        EXPECT_TRUE(calls.empty());
        // Exactly one line per bad reply, so a failure is neither silent nor reported twice, and
        // no handler runs with half of the arguments.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "TolvReceive"));
    }
    // The last bad reply was a login with a null msg; it must not leave the game logged in.
    EXPECT_FALSE(receiver().IsLogin);
}

TEST_F(ChannelReceiverTest, TheReceiverLivesOnAPersistentObjectEvenWhenTheSceneBroughtIt) {
    // Made on first use.
    VesskSDKCallback* made = VesskSDKCallback::InitCallback();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "TolvReceive");
    EXPECT_TRUE(made->gameObject()->dontDestroyOnLoad);
    EXPECT_EQ(VesskSDKCallback::InitCallback(), made);
    // The first receiver has to go, or InitCallback could return it below instead of dealing with
    // the object that the scene brings.
    engine->scene().Destroy(made->gameObject());
    Frames(1);

    // An object of that name placed in a scene, without the component: it gets one and survives loads,
    // so replies after the next load still find it.
    ASSERT_TRUE(engine->assets().AddDocument("scenes/receiver.json",
                                             R"({"objects":[{"name":"TolvReceive","transform":{},"components":[]}]})"));
    ASSERT_TRUE(engine->assets().AddDocument("scenes/other.json", R"({"objects":[]})"));
    // The position in this list is the index used for loading: 0 is the scene with the bare
    // object, 1 the empty one.
    engine->scenes().SetBuildList({{"R", "scenes/receiver.json"}, {"Other", "scenes/other.json"}});
    ASSERT_TRUE(engine->scenes().LoadNow(0));
    VesskSDKCallback* found = VesskSDKCallback::InitCallback();
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->gameObject()->dontDestroyOnLoad);
    RecordEverySlot();
    // Unlike LoadNow, this load is carried out by the frame that follows. The new scene has no
    // objects of its own, so the reply sent afterwards can be received only by the object that
    // survived.
    engine->scenes().LoadScene(1);
    Frames(1);
    Send(R"({"type":7,"msg":"1"})");
    EXPECT_EQ(calls, std::vector<std::string>{"video 1"});
}

}  // namespace
}  // namespace game
