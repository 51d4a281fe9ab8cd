// Replies from a real Java host: sent through the native bridge method from Java threads, queued, and
// handled by "TolvReceive" on the main thread between frames. Every reply code reaches its slot with its
// arguments; every malformed reply is dropped with one error line and no handler run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "jvm/JvmFixture.h"
#include "platform/host/HostMessageQueue.h"
#include "platform/log/Log.h"
#include "sdk/MineSDKManager.h"
#include "sdk/SDKManager.h"

namespace game::jvmtest {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// The base fixture supplies the Java host, the engine and the queue. This one puts a recorder in
// the reply slots and gives the uid a known starting value, so a test can tell what a reply ran
// and whether it touched the uid.
class HostReplyTest : public JvmFixture {
protected:
    void SetUp() override {
        JvmFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the setup would go on and use objects that may not have been built.
        if (HasFatalFailure()) return;
        RecordEverySlot();
        SDKManager::Instance()->uid = "before";
    }
    const std::string& uid() { return SDKManager::Instance()->uid; }
};

TEST_F(HostReplyTest, EveryReplyCodeReachesItsSlotOnTheMainThread) {
    struct Case {
        const char* name;
        std::string json;
        std::string call;  // empty: no handler runs
        std::string uid = "before";
    };
    // Codes 4, 11, -1 and 14 expect no handler and also no error line: a well-formed reply that
    // has no slot is ignored, which is different from a malformed one. Only the two login rows
    // change the uid. In " false _ TRUE _x" the text is split at '_', blanks and case are
    // disregarded and the third piece is ignored, which gives (false,true).
    const Case cases[] = {
        {"0 init succeeded", Envelope(0, ""), "InitSDKSuccessful"},
        {"1 init failed", Envelope(1, ""), "InitSDKFail"},
        {"2 login, type as a number", R"({"type":2,"msg":"abc"})", "LoginSuccess", "abc"},
        {"2 login, type as a string", R"({"type":"2","msg":"u-17"})", "LoginSuccess", "u-17"},
        {"3 login failed", Envelope(3, ""), "LoginFail"},
        {"4 exit", Envelope(4, ""), ""},
        {"5 paid", Envelope(5, R"({"payResult":"0","productId":"Coin1","orderId":"o-1"})"), "PayResult(0,Coin1,o-1)"},
        {"5 pay failed, numeric result", Envelope(5, R"({"payResult":-2,"productId":"金币","orderId":""})"),
         "PayResult(-2,金币,)"},
        {"6 redeemed", Envelope(6, R"({"propNumber":5,"propType":"coin","msg":"ok"})"), "RedeemResult(5,coin,ok)"},
        {"7 video watched", Envelope(7, "1"), "RewardVideo(1)"},
        {"7 video closed", Envelope(7, "0"), "RewardVideo(0)"},
        {"8 resource", Envelope(8, "https://example.invalid/x"), "ResourceResult(https://example.invalid/x)"},
        {"9 logged out", Envelope(9, ""), "LoginOut"},
        {"10 account switched", Envelope(10, ""), "SwitchAccount"},
        {"11 unassigned", Envelope(11, "x"), ""},
        {"12 archive", Envelope(12, R"({"gameArchive":"{\"level\":3}"})"), R"(GameArchiveResult({"gameArchive":"{\"level\":3}"}))"},
        {"13 blocked words", Envelope(13, "True_false"), "BlockedWordsResult(true,false)"},
        {"13 blanks and a third piece", Envelope(13, " false _ TRUE _x"), "BlockedWordsResult(false,true)"},
        {"negative", Envelope(-1, "1"), ""},
        {"unknown", Envelope(14, "1"), ""},
        {"msg not a string", R"({"type":8,"msg":{"a":1}})", R"(ResourceResult({"a":1}))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        SDKManager::Instance()->uid = "before";
        // A new capture for each row, so the count at the end of the loop body belongs to this
        // reply alone.
        LogCapture log;
        replies::Send(c.json);
        EXPECT_TRUE(calls.empty()) << "nothing runs before the frame";
        Frames(1);
        // The whole list is compared, so a second handler or a repeated run fails just as a
        // missing one does.
        EXPECT_EQ(calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
        EXPECT_EQ(uid(), c.uid);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    // No row resets the flag, so this also shows that the later replies 3, 9 and 10 leave it set.
    EXPECT_TRUE(receiver->IsLogin) << "set by a login success with a handler in its slot";
    EXPECT_EQ(wrongThread, 0);
}

TEST_F(HostReplyTest, TheLoginLinesAndTheUidComeEvenWithAnEmptySlot) {
    // Removes the recorder that SetUp installed. Storing the uid and writing the two log lines
    // must not depend on the slot, whereas IsLogin does, so it has to stay false here.
    VesskSDKInterface::Instance().OnLoginSuccess = nullptr;
    LogCapture log;
    replies::Send(R"({"type":"2","msg":"abc"})");
    Frames(1);
    EXPECT_EQ(uid(), "abc");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Zandor LoginSuccess"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "uid为abc"));
    EXPECT_FALSE(receiver->IsLogin);
}

TEST_F(HostReplyTest, AMalformedReplyIsDroppedWithOneErrorAndNoHandler) {
    // The first rows break the envelope, the later ones the payload of codes 5, 6 and 13. The
    // numbers sit just outside a 32-bit int: 2147483648 is one above the largest value, and
    // 4294967296 is 2^32, which a plain narrowing would turn into 0 instead of refusing.
    const std::string cases[] = {
        "not json",
        "",
        R"([7,"1"])",
        R"("just a string")",
        R"({"msg":"1"})",
        R"({"type":7})",
        R"({"type":7,"msg":null})",
        R"({"type":null,"msg":"1"})",
        R"({"type":"7a","msg":"1"})",
        R"({"type":"","msg":"1"})",
        R"({"type":7.5,"msg":"1"})",
        R"({"type":true,"msg":"1"})",
        R"({"type":"99999999999","msg":"1"})",
        R"({"type":2147483648,"msg":"1"})",
        R"({"type":"2","msg":"abc")",  // cut off
        R"({"type":8,"msg":)" + std::string(200000, '[') + std::string(200000, ']') + "}",  // would overflow the stack
        Envelope(5, "not json"),
        Envelope(5, R"({"payResult":"0","productId":"Coin1"})"),
        Envelope(5, R"({"payResult":"ok","productId":"Coin1","orderId":"o"})"),
        Envelope(5, R"({"payResult":"0","productId":null,"orderId":"o"})"),
        Envelope(5, R"(["payResult"])"),
        Envelope(6, R"({"propNumber":"5","propType":"coin","msg":"ok"})"),
        Envelope(6, R"({"propNumber":5.5,"propType":"coin","msg":"ok"})"),
        Envelope(6, R"({"propNumber":4294967296,"propType":"coin","msg":"ok"})"),
        Envelope(6, R"({"propNumber":5,"msg":"ok"})"),
        Envelope(6, R"({"propNumber":5,"propType":"coin"})"),
        Envelope(6, ""),
        Envelope(13, "true"),
        Envelope(13, "yes_no"),
        Envelope(13, "true_"),
        Envelope(13, "_false"),
        Envelope(13, ""),
    };
    // Set by hand so that the check in the loop has a known start; the cut-off login row is the
    // one that could turn it on.
    receiver->IsLogin = false;
    for (const std::string& json : cases) {
        // The deeply nested row is over 400,000 characters long, so a failure prints only the
        // beginning.
        SCOPED_TRACE(json.substr(0, 120));
        calls.clear();
        LogCapture log;
        replies::Send(json);
        Frames(1);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "TolvReceive: a host reply"));
        // A login writes its lines at Info level, so a cut-off login that was partly handled would
        // show up here.
        EXPECT_EQ(log.Count(LogLevel::Info), 0u);
        EXPECT_EQ(uid(), "before");
        EXPECT_FALSE(receiver->IsLogin);
    }
}

TEST_F(HostReplyTest, RepliesFromEightJavaThreadsAreAllHandledOnTheMainThreadInOrderPerThread) {
    constexpr int kThreads = 8, kEach = 250;
    // A missing entry reads as 0, so the first message of each thread must carry number 0. After
    // 250 messages in order the entry holds 250, which the last loop compares with kEach.
    std::map<int, int> next;  // thread -> the sequence number expected next
    int received = 0, outOfOrder = 0;
    // Takes the place of the recorder. A message has the form "thread:sequence", so "3:17" is
    // number 17 of thread 3. The map and the counters need no lock as long as the handler runs
    // inside Frames on the main thread, which is the very thing being checked.
    VesskSDKInterface::Instance().OnResourceResult = [&](const std::string& msg) {
        if (std::this_thread::get_id() != mainThread) ++wrongThread;
        const size_t colon = msg.find(':');
        const int thread = std::stoi(msg.substr(0, colon)), seq = std::stoi(msg.substr(colon + 1));
        if (seq != next[thread]) ++outOfOrder;
        // Continues from the number that came, so a single lost message counts as one gap and does
        // not make all later ones wrong.
        next[thread] = seq + 1;
        ++received;
    };
    // The Java threads are started from a native thread, so the main thread keeps running frames (and
    // draining the queue) while they send.
    std::atomic<bool> sent{false};
    std::thread starter([&] {
        replies::SendFromThreads(kThreads, kEach);
        sent = true;
    });
    LogCapture log;
    // A lost reply would keep the loop below waiting for a total of 2000 that never comes. The
    // deadline turns that into a failed check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int frames = 0;
    while ((!sent || received < kThreads * kEach) && std::chrono::steady_clock::now() < deadline) {
        Frames(1);
        ++frames;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Must be joined on the timeout path too, because destroying a joinable std::thread ends the
    // process. The extra frame then handles what was queued after the last turn of the loop.
    starter.join();
    Frames(1);
    EXPECT_EQ(received, kThreads * kEach);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(wrongThread, 0);
    // Looking up a thread number creates its entry, so the size shows that all eight were heard
    // and that no garbled number slipped in.
    EXPECT_EQ(next.size(), static_cast<size_t>(kThreads));
    for (const auto& [thread, n] : next) EXPECT_EQ(n, kEach) << "thread " << thread;
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(engine->host().Pending(), 0u);
}

TEST_F(HostReplyTest, AVideoAnsweredFromAHostThreadPaysOnce) {
    // The flag is read before a video is requested; while it is false, ShowReward refuses and
    // sends nothing.
    host->SetFlag("getVideoFlag", true);
    host->SetVideoAnswer("1", /*onOwnThread=*/true);
    int paid = 0;
    MineSDKManager::Instance().ShowReward([&] { ++paid; });
    EXPECT_EQ(host->Requests(), (std::vector<JavaHost::Request>{{5, ""}}));
    EXPECT_EQ(paid, 0) << "the answer waits for the frame";
    Frames(1);
    EXPECT_EQ(paid, 1);
    replies::Send(Envelope(7, "1"));  // a repeated answer
    Frames(1);
    // The first answer uses up the pending reward, so the second finds nothing to pay.
    EXPECT_EQ(paid, 1);
}

TEST_F(HostReplyTest, CharactersOfEveryPlaneArriveByteForByte) {
    std::vector<std::string> texts;
    VesskSDKInterface::Instance().OnResourceResult = [&](const std::string& msg) { texts.push_back(msg); };
    replies::SendWideText(8);
    replies::SendLoneSurrogate(8);
    replies::Send(Envelope(8, "金币\xF0\x9F\x8E\x81"));  // UTF-8 made Java's UTF-16 and back
    Frames(1);
    // The length is given because the text contains a zero byte, where a plain literal would end:
    // 3+3+1+4+1+2+1+1 = 16. The lone surrogate arrives as U+FFFD, bytes EF BF BD. That literal is
    // split before the "b" because a hex escape would otherwise take it in as another digit.
    const std::vector<std::string> expected{
        std::string("\xE9\x87\x91\xE5\xB8\x81 \xF0\x9F\x8E\x81 \xC3\xA9\0!", 16),
        "a\xEF\xBF\xBD" "b",
        "\xE9\x87\x91\xE5\xB8\x81\xF0\x9F\x8E\x81",
    };
    EXPECT_EQ(texts, expected);
}

TEST_F(HostReplyTest, RepliesBeforeTheEngineListensWaitForIt) {
    replies.reset();  // no queue attached: the engine is not there yet
    replies::Send(Envelope(8, "early"));
    EXPECT_EQ(JniHost::EarlyReplies(), 1u);
    {
        LogCapture log;
        // One reply is already waiting, so kMaxEarlyReplies + 2 more make three too many, hence
        // three error lines. The newest are refused and "early" keeps its place.
        replies::SendMany(Envelope(8, "flood"), static_cast<int>(JniHost::kMaxEarlyReplies) + 2);
        EXPECT_EQ(log.Count(LogLevel::Error), 3u) << "what does not fit is dropped, one line each";
        EXPECT_EQ(JniHost::EarlyReplies(), JniHost::kMaxEarlyReplies);
    }
    std::vector<std::string> texts;
    VesskSDKInterface::Instance().OnResourceResult = [&](const std::string& msg) { texts.push_back(msg); };
    // Attaching the queue hands over the held replies at once, so the early count is 0 before any
    // frame. Their handlers still wait for the frame, so the slot only has to be filled before
    // Frames.
    replies = std::make_unique<JniReplyTarget>(engine->host());
    EXPECT_EQ(JniHost::EarlyReplies(), 0u);
    Frames(1);
    // Fatal, because front() and back() on an empty vector are undefined.
    ASSERT_EQ(texts.size(), JniHost::kMaxEarlyReplies);
    EXPECT_EQ(texts.front(), "early") << "oldest first";
    EXPECT_EQ(texts.back(), "flood");
}

TEST_F(HostReplyTest, AMessageWithoutNamesIsDroppedAndAnUnknownReceiverIsReported) {
    LogCapture log;
    replies::SendTo(nullptr, "recieveMessageFromAndroid", Envelope(8, "x"));
    replies::SendTo("TolvReceive", nullptr, Envelope(8, "x"));
    // Checked before any frame runs: a message lacking either name is refused when it is sent and
    // does not enter the queue.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(engine->host().Pending(), 0u);
    log.Clear();
    replies::SendTo("Nobody", "recieveMessageFromAndroid", Envelope(8, "x"));
    replies::SendTo("TolvReceive", "noSuchMethod", Envelope(8, "x"));
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(HostReplyTest, ABridgeClassOfTheEmbeddersOwnCarriesRepliesOnceRegistered) {
    // Fatal, because the class sends through its own native method, which has to be bound to C++
    // code first.
    ASSERT_TRUE(JniHost::RegisterReplyMethod(env, "com/squadrun/test/OtherBridge"));
    replies::SendThroughOther(Envelope(9, ""));
    Frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"LoginOut"});
}

}  // namespace
}  // namespace game::jvmtest
