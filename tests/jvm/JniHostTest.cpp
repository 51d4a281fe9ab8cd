// Requests and queries from the game to a real Java host activity: every request code and payload as the
// host receives it, the flags and the channel number, and what happens when the host lacks a method,
// throws, is not there yet, or is called from a thread the VM has never seen.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "jvm/JvmFixture.h"
#include "meta/Tips.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "sdk/MineSDKManager.h"

namespace game::jvmtest {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// The UTF-16 units of a text as Java's Replies.units prints them.
std::string Units(std::u16string_view text) {
    // Gives four hex digits for each unit, separated by blanks. The gift U+1F381 takes two units
    // and becomes "d83c df81".
    std::string out;
    // Four digits and the terminator fit, since a char16_t cannot exceed ffff.
    char buf[8];
    for (char16_t c : text) {
        if (!out.empty()) out += ' ';
        std::snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

// Widens each byte to one unit, which is right only for bytes below 0x80. A row with other
// characters in its payload has to spell out its units instead.
std::u16string Ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

using JniHostTest = JvmFixture;

TEST_F(JniHostTest, EveryRequestReachesTheHostWithItsCodeAndPayload) {
    struct Case {
        const char* name;
        std::function<void(VesskSDKInterface&)> op;
        int code;
        std::string payload;
        std::u16string units{};  // as Java sees the payload; empty: the payload is ASCII
    };
    // A few payloads are built from several arguments. UmCustomEvents joins its two with a blank.
    // setGameArchive puts '_' between slot and archive, and the "a_b" in the archive shows that
    // later underscores pass through unchanged. ShowFloatIcon writes whole numbers with a
    // fraction, 100.0; the values 0.5 and 0.25 are exact in binary, so their text does not depend
    // on rounding.
    const Case cases[] = {
        {"Login", [](auto& s) { s.Login(); }, 1, ""},
        {"SwitchAccount", [](auto& s) { s.SwitchAccount(); }, 22, ""},
        {"Logout", [](auto& s) { s.Logout(); }, 23, ""},
        {"ShowBanner", [](auto& s) { s.ShowBanner("0"); }, 4, "0"},
        {"HideBanner", [](auto& s) { s.HideBanner(); }, 14, ""},
        {"ShowSplash", [](auto& s) { s.ShowSplash(); }, 11, ""},
        {"ShowInters", [](auto& s) { s.ShowInters(); }, 3, ""},
        {"ShowReward", [](auto& s) { s.ShowReward(); }, 5, ""},
        {"showBigNative", [](auto& s) { s.showBigNative(); }, 19, ""},
        {"hideBigNative", [](auto& s) { s.hideBigNative(); }, 16, ""},
        {"checkBigNative", [](auto& s) { s.checkBigNative(); }, 17, ""},
        {"ShowHiddenVideo", [](auto& s) { s.ShowHiddenVideo(); }, 32, ""},
        {"Pay, the test purchase", [](auto& s) { s.Pay(1, "Coin1", "default", "default"); }, 2,
         R"({"Price":1,"ProductId":"Coin1","ProductName":"default","ProductDesc":"default"})"},
        // Chinese names travel as \u escapes, the gift outside the basic plane as a surrogate pair.
        {"Pay, Chinese names",
         [](auto& s) { s.Pay(600, "coins.600", "金币礼包", "600枚金币🎁 \"限时\"\n"); }, 2,
         R"({"Price":600,"ProductId":"coins.600","ProductName":"\u91d1\u5e01\u793c\u5305",)"
         R"("ProductDesc":"600\u679a\u91d1\u5e01\ud83c\udf81 \"\u9650\u65f6\"\n"})"},
        {"SetPropDeliveredComplete", [](auto& s) { s.SetPropDeliveredComplete("GPA.3372-0001"); }, 7, "GPA.3372-0001"},
        {"Gift", [](auto& s) { s.Gift("VIP888"); }, 6, "VIP888"},
        {"Exit", [](auto& s) { s.Exit(); }, 8, ""},
        {"queryGameData", [](auto& s) { s.queryGameData("https://example.invalid/a?b=1&c=2"); }, 12,
         "https://example.invalid/a?b=1&c=2"},
        {"setGameArchive", [](auto& s) { s.setGameArchive("1", R"({"level":3,"name":"a_b"})"); }, 25,
         R"(1_{"level":3,"name":"a_b"})"},
        {"getGameArchive", [](auto& s) { s.getGameArchive("1"); }, 26, "1"},
        {"ClearGameArchive", [](auto& s) { s.ClearGameArchive("2"); }, 31, "2"},
        {"Openforum", [](auto& s) { s.Openforum(); }, 13, ""},
        {"OpenMoreGame", [](auto& s) { s.OpenMoreGame(); }, 18, ""},
        {"UmCustomEvent", [](auto& s) { s.UmCustomEvent("关卡🎉"); }, 20, "关卡🎉", u"关卡🎉"},
        {"UmCustomEvents", [](auto& s) { s.UmCustomEvents("level", "3"); }, 21, "level 3"},
        {"UmRegisterEvent", [](auto& s) { s.UmRegisterEvent("register"); }, 24, "register"},
        {"getBlockedWords", [](auto& s) { s.getBlockedWords("坏词"); }, 30, "坏词", u"坏词"},
        {"ShowFloatIcon", [](auto& s) { s.ShowFloatIcon(100, 0.5f); }, 34, R"({"PosX":100.0,"PosY":0.5})"},
        {"ShowFloatIcon, negative", [](auto& s) { s.ShowFloatIcon(-3, 0.25f); }, 34, R"({"PosX":-3.0,"PosY":0.25})"},
        {"HideFloatIcon", [](auto& s) { s.HideFloatIcon(); }, 35, ""},
        {"ReportEvent", [](auto& s) { s.ReportEvent("level_3_start"); }, 36, "level_3_start"},
        {"SelectmutualPush", [](auto& s) { s.SelectmutualPush(2); }, 37, "2"},
        {"SelectmutualPush, negative", [](auto& s) { s.SelectmutualPush(-1); }, 37, "-1"},
        {"setUserProperty", [](auto& s) { s.setUserProperty("vip=1"); }, 38, "vip=1"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps one request per row, so the list can be compared whole and index 0 below is the
        // request of this row.
        host->ClearRequests();
        c.op(VesskSDKInterface::Instance());
        const std::vector<JavaHost::Request> expected{{c.code, c.payload}};
        // Fatal, because RequestUnits(0) needs a recorded request.
        ASSERT_EQ(host->Requests(), expected);
        // The text comparison above goes through a conversion back to UTF-8, which could undo a
        // mistake made on the way out. The units show what Java itself held.
        EXPECT_EQ(host->RequestUnits(0), Units(c.units.empty() ? Ascii(c.payload) : c.units));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(JniHostTest, FlagsAndTheChannelNumberAreTheHostsAnswers) {
    struct Flag {
        const char* method;
        // A pointer to the query method, so that each flag can be read both as the subject of a
        // round and as one of the others.
        bool (VesskSDKInterface::*read)();
    };
    const Flag flags[] = {{"getIntersFlag", &VesskSDKInterface::getIntersFlag},
                          {"getVideoFlag", &VesskSDKInterface::getVideoFlag},
                          {"getBigNativeFlag", &VesskSDKInterface::getBigNativeFlag},
                          {"isSupportExit", &VesskSDKInterface::isSupportExit},
                          {"getHiddenVideoFlag", &VesskSDKInterface::getHiddenVideoFlag}};
    LogCapture log;
    VesskSDKInterface& sdk = VesskSDKInterface::Instance();
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.method);
        EXPECT_FALSE((sdk.*f.read)()) << "unset on the host";
        host->SetFlag(f.method, true);
        EXPECT_TRUE((sdk.*f.read)());
        // Only this flag changed.
        for (const Flag& other : flags) {
            // This compares addresses, not text. It works because both sides come from the same
            // array, so the pointers are equal only for the same row.
            if (other.method != f.method) {
                EXPECT_FALSE((sdk.*other.read)()) << other.method;
            }
        }
        // Switched off again, or the next round would find two flags set and its check of the
        // others would fail.
        host->SetFlag(f.method, false);
        EXPECT_FALSE((sdk.*f.read)());
    }
    // Covers zero, a negative number and the largest Java int, which must all come through without
    // being taken for a failure.
    for (const int channel : {0, 7, -3, 2147483647}) {
        host->SetChannel(channel);
        EXPECT_EQ(sdk.requestChannelValue(), channel);
    }
    EXPECT_TRUE(host->Requests().empty()) << "queries are direct calls, not requests";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(JniHostTest, AHostWithoutTheVideoFlagRefusesEveryRewardedVideoWithTheTip) {
    JavaHost older("com/squadrun/test/NoVideoFlagActivity");
    // Made current before the channel is installed, so the new channel finds this activity and not
    // the fixture's host.
    older.MakeCurrent();
    older.SetFlag("getIntersFlag", true);
    InstallJniChannel();
    VesskSDKInterface& sdk = VesskSDKInterface::Instance();
    {
        LogCapture log;
        EXPECT_FALSE(sdk.getVideoFlag());
        // Exactly one line, and fatal, so that the later counts after each Clear start from a
        // known state.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "no method getVideoFlag()Z"));
        log.Clear();
        EXPECT_FALSE(sdk.getVideoFlag()) << "and again, from the cached lookup";
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        log.Clear();
        // JNI finds a method by its name together with its signature. "()I" means no arguments and
        // an int result, so a method of the same name that returns a long does not match and the
        // answer falls back to 0.
        EXPECT_EQ(sdk.requestChannelValue(), 0) << "its requestChannelValue returns a long: not ()I";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "no method requestChannelValue()I"));
        log.Clear();
        EXPECT_TRUE(sdk.getIntersFlag()) << "the methods it has still answer";
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }

    // The game's path: the tip shows and nothing is asked of the host.
    platform::GameObject* holder = engine->scene().CreateObject("Tips");
    platform::GameObject* panel = engine->scene().CreateObject("TipsPanel");
    // Starts hidden, so that an active panel at the end can only be the work of the refused video.
    panel->SetActive(false);
    holder->AddComponent<Tips>()->tips = panel;
    // The host is ready to grant the reward. If a request were sent in spite of the missing flag,
    // it would show as a payment as well as in the request list.
    older.SetVideoAnswer("1", false);
    int rewarded = 0;
    LogCapture log;
    MineSDKManager::Instance().ShowReward([&] { ++rewarded; });
    Frames(2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "暂无广告提示"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the one line of the missing method";
    EXPECT_TRUE(older.Requests().empty());
    EXPECT_EQ(rewarded, 0);
    // A refusal must leave no reward waiting, or a later stray answer could pay it out.
    EXPECT_FALSE(MineSDKManager::Instance().RewardPending());
}

TEST_F(JniHostTest, AJavaExceptionIsLoggedClearedAndReadAsNothing) {
    struct Case {
        const char* method;
        std::function<void()> call;
    };
    VesskSDKInterface& sdk = VesskSDKInterface::Instance();
    bool flag = true;
    int channel = -1;
    const Case cases[] = {
        {"ReciveMessageFromZandor", [&] { sdk.ShowReward(); }},
        {"getIntersFlag", [&] { flag = sdk.getIntersFlag(); }},
        {"getVideoFlag", [&] { flag = sdk.getVideoFlag(); }},
        {"getBigNativeFlag", [&] { flag = sdk.getBigNativeFlag(); }},
        {"isSupportExit", [&] { flag = sdk.isSupportExit(); }},
        {"getHiddenVideoFlag", [&] { flag = sdk.getHiddenVideoFlag(); }},
        {"requestChannelValue", [&] { channel = sdk.requestChannelValue(); }},
    };
    // With each flag on and the channel at 9, a false or a 0 can only come from the exception, not
    // from the host's own answer.
    for (const char* f : {"getIntersFlag", "getVideoFlag", "getBigNativeFlag", "isSupportExit", "getHiddenVideoFlag"})
        host->SetFlag(f, true);
    host->SetChannel(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        host->SetThrowFrom(c.method);
        // Start values that a failed call has to overwrite: an untouched true or -1 would reveal
        // that the error path returned nothing.
        flag = true;
        channel = -1;
        LogCapture log;
        c.call();
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("java.lang.IllegalStateException: host failure in ") + c.method));
        // Most JNI functions must not be called while an exception is pending, so one left here
        // would spoil the next call on this thread.
        EXPECT_FALSE(env->ExceptionCheck()) << "cleared";
        const std::string method = c.method;
        if (method == "requestChannelValue") {
            EXPECT_EQ(channel, 0);
        } else if (method != "ReciveMessageFromZandor") {
            EXPECT_FALSE(flag);
        }
        // The next call goes through.
        host->SetThrowFrom("");
        log.Clear();
        c.call();
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        if (method == "requestChannelValue") {
            EXPECT_EQ(channel, 9);
        } else if (method != "ReciveMessageFromZandor") {
            EXPECT_TRUE(flag);
        }
    }
    // The request that threw was not recorded; the one after it was.
    EXPECT_EQ(host->Requests(), (std::vector<JavaHost::Request>{{5, ""}}));

    // An exception that other native code left pending on this thread is reported and cleared first, so
    // the call itself still reaches the host.
    jclass error = env->FindClass("java/lang/IllegalArgumentException");
    // Leaves the exception pending on purpose. Deleting a local reference is one of the few JNI
    // operations allowed in that state, so the next line may run before it is cleared.
    env->ThrowNew(error, "left behind");
    env->DeleteLocalRef(error);
    LogCapture log;
    EXPECT_TRUE(sdk.getIntersFlag());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "pending before getIntersFlag(): java.lang.IllegalArgumentException: left behind"));
    EXPECT_FALSE(env->ExceptionCheck());
}

// -Xcheck:jni reports a thread holding more local references than it asked for; a call that leaked one
// would pass that mark long before the loop ends.
TEST_F(JniHostTest, CallsLeaveNoLocalReferenceBehindEvenWhenTheHostThrows) {
    VesskSDKInterface& sdk = VesskSDKInterface::Instance();
    LogCapture log;
    // Local references are normally freed when a native method returns to Java. This loop stays in
    // C++, so each leaked string, class or activity reference would pile up.
    for (int i = 0; i < 100; ++i) {
        // Alternates between success and failure, so both ways out of a call are covered. The odd
        // rounds throw, which makes 50 error lines.
        host->SetThrowFrom(i % 2 ? "getVideoFlag" : "");
        sdk.UmCustomEvent("关卡" + std::to_string(i));
        sdk.getVideoFlag();
        sdk.requestChannelValue();
    }
    host->SetThrowFrom("ReciveMessageFromZandor");
    for (int i = 0; i < 100; ++i) sdk.Login();
    // 50 from the odd rounds of the first loop and 100 from the logins.
    EXPECT_EQ(log.Count(LogLevel::Error), 150u);
    host->SetThrowFrom("");
    host->ClearRequests();
}

TEST_F(JniHostTest, AnActivityThatIsNotThereYetIsLookedForAgainOnEachCall) {
    JavaHost::ClearCurrent();
    {
        LogCapture log;
        // The new channel looks for the activity right away and reports once that there is none,
        // but it stays installed and usable.
        InstallJniChannel();
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "ActivityHolder.current is null"));
    }
    VesskSDKInterface& sdk = VesskSDKInterface::Instance();
    // Set while the host is not current, so false below means that the call did not reach it, and
    // true later means that it did.
    host->SetFlag("getVideoFlag", true);
    {
        LogCapture log;
        sdk.Login();
        EXPECT_FALSE(sdk.getVideoFlag());
        EXPECT_EQ(sdk.requestChannelValue(), 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 3u) << "one line per failed call";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "request 1 failed"));
        EXPECT_FALSE(jniHost->HasActivity());
    }
    host->MakeCurrent();  // the activity is created
    LogCapture log;
    // Goes through the same channel as before. Nothing is installed again, so it is the call
    // itself that finds the activity.
    sdk.Login();
    EXPECT_TRUE(sdk.getVideoFlag());
    EXPECT_TRUE(jniHost->HasActivity());
    // One login and not two: a request that fails is reported and dropped, not kept for a later
    // try.
    EXPECT_EQ(host->Requests(), (std::vector<JavaHost::Request>{{1, ""}})) << "the lost request stays lost";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(JniHostTest, AWrongLocationOrNoVmFailsEveryCallWithoutACrash) {
    struct Case {
        const char* name;
        JniActivityLocation where;
        const char* why;
    };
    // A location is a class, a static field and the type of that field. JNI compares the type
    // exactly, so "current", declared as Object, is not found when asked for as an Activity.
    const Case cases[] = {
        {"no such class", {"com/squadrun/test/NoSuchHolder", "current", "Ljava/lang/Object;"}, "no class com/squadrun/test/NoSuchHolder"},
        {"no such field", {"com/squadrun/test/ActivityHolder", "activity", "Ljava/lang/Object;"}, "no static field"},
        {"another type", {"com/squadrun/test/ActivityHolder", "current", "Landroid/app/Activity;"}, "of type Landroid/app/Activity;"},
        {"the defaults, absent here", JniActivityLocation{}, "no class com/squadrun/game/GameActivity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Used directly and not installed, so the calls below go through the broken location while
        // the fixture's channel stays as it is.
        JniHost broken(c.where);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.why));
        EXPECT_FALSE(broken.HasActivity());
        broken.ReciveMessageFromZandor(1, "");
        EXPECT_FALSE(broken.CallBool("getVideoFlag"));
        EXPECT_EQ(broken.CallInt("requestChannelValue"), 0);
        // One line from the constructor and one from each of the three calls.
        EXPECT_EQ(log.Count(LogLevel::Error), 4u);
        // A failed lookup of a class or field raises a Java error of its own, which has to be
        // cleared as well.
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_TRUE(host->Requests().empty());

    // The VM pointer is shared by the whole process. It is kept here and put back at the end, or
    // the tests that follow would have no VM.
    JavaVM* vm = JniHost::GetJavaVM();
    JniHost::SetJavaVM(nullptr);
    {
        LogCapture log;
        JniHost noVm(TestLocation());
        noVm.ReciveMessageFromZandor(1, "");
        EXPECT_FALSE(noVm.CallBool("getVideoFlag"));
        // One from the constructor and one from each of the two calls.
        EXPECT_EQ(log.Count(LogLevel::Error), 3u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "no Java VM"));
    }
    JniHost::SetJavaVM(vm);
}

TEST_F(JniHostTest, AThreadTheVmHasNotSeenIsAttachedForTheCallAndDetachedWhenItEnds) {
    host->SetFlag("getIntersFlag", true);
    bool flag = false, attachedDuring = false;
    int namedDuring = 0;
    std::thread worker([&] {
        JavaVM* vm = JniHost::GetJavaVM();
        JNIEnv* e = nullptr;
        // Confirms the starting point: this thread has no environment yet, so the calls below have
        // to attach it themselves.
        EXPECT_EQ(vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6), JNI_EDETACHED);
        flag = VesskSDKInterface::Instance().getIntersFlag();
        VesskSDKInterface::Instance().Gift("from a native thread");
        // Still attached after both calls have returned, so the attachment lasts as long as the
        // thread and is not made anew for each call.
        attachedDuring = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK;
        namedDuring = replies::LiveThreadsNamed("squadrun-native");
    });
    // The results are plain variables and may be read only after the join. Cleanup tied to the end
    // of the thread is also finished by then, so the count of live threads below can be 0.
    worker.join();
    EXPECT_TRUE(flag);
    EXPECT_TRUE(attachedDuring);
    EXPECT_EQ(namedDuring, 1);
    EXPECT_EQ(replies::LiveThreadsNamed("squadrun-native"), 0) << "detached when the thread ended";
    EXPECT_EQ(host->Requests(), (std::vector<JavaHost::Request>{{6, "from a native thread"}}));
}

TEST_F(JniHostTest, StringsCrossAsUtf16BothWays) {
    struct Case {
        const char* name;
        std::u16string java;
        std::string utf8;
    };
    // A lone half of a surrogate pair has no UTF-8 form and becomes U+FFFD, bytes EF BF BD. With
    // the high half last, the converter must not look past the end for its partner. The NUL row
    // rules out JNI's modified UTF-8, which would write C0 80 in place of a zero byte.
    const Case fromJava[] = {
        {"ASCII", u"abc", "abc"},
        {"Chinese", u"金币", "\xE9\x87\x91\xE5\xB8\x81"},
        {"outside the basic plane", u"\U0001F381", "\xF0\x9F\x8E\x81"},
        {"NUL stays a zero byte", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"lone high surrogate", std::u16string{u'a', char16_t(0xD83C), u'b'}, "a\xEF\xBF\xBD" "b"},
        {"lone low surrogate", std::u16string{char16_t(0xDF81)}, "\xEF\xBF\xBD"},
        {"high surrogate last", std::u16string{u'x', char16_t(0xD83C)}, "x\xEF\xBF\xBD"},
        {"empty", u"", ""},
    };
    for (const Case& c : fromJava) {
        SCOPED_TRACE(c.name);
        // Takes units and a length, so the zero unit and the unpaired surrogates enter the Java
        // string exactly as listed.
        jstring s = env->NewString(reinterpret_cast<const jchar*>(c.java.data()), static_cast<jsize>(c.java.size()));
        EXPECT_EQ(jni::FromJava(env, s), c.utf8);
        env->DeleteLocalRef(s);
    }
    // A null reference gives no value at all, which keeps it apart from the empty string in the
    // table.
    EXPECT_EQ(jni::FromJava(env, nullptr), std::nullopt);

    // Bytes that are not valid UTF-8 are replaced one by one: FF gives one U+FFFD, the overlong C0
    // AF two, and the encoded surrogate ED A0 BD three. The text around them is kept.
    const Case toJava[] = {
        {"Chinese and a gift", u"金币\U0001F381", "\xE9\x87\x91\xE5\xB8\x81\xF0\x9F\x8E\x81"},
        {"NUL", std::u16string(u"\0", 1), std::string("\0", 1)},
        {"a broken byte", u"a\uFFFDb", "a\xFF" "b"},
        {"an overlong form", u"\uFFFD\uFFFD", "\xC0\xAF"},
        {"an encoded surrogate", u"\uFFFD\uFFFD\uFFFD", "\xED\xA0\xBD"},
    };
    for (const Case& c : toJava) {
        SCOPED_TRACE(c.name);
        jstring s = jni::ToJava(env, c.utf8);
        // Fatal, because the length of a null string must not be asked for.
        ASSERT_NE(s, nullptr);
        std::u16string units(static_cast<size_t>(env->GetStringLength(s)), u'\0');
        // Copies the units into a buffer sized from the Java string, so nothing has to be released
        // afterwards and a zero unit does not cut the text short.
        env->GetStringRegion(s, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
        EXPECT_EQ(units, c.java);
        env->DeleteLocalRef(s);
    }
}

TEST_F(JniHostTest, TheBridgeRegistersOnlyOnAClassThatDeclaresTheNativeMethod) {
    LogCapture log;
    EXPECT_EQ(JNI_OnLoad(JniHost::GetJavaVM(), nullptr), JNI_VERSION_1_6) << "loading the library twice is harmless";
    EXPECT_FALSE(JniHost::RegisterReplyMethod(env, "com/squadrun/test/NoNativeBridge"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "com/squadrun/test/NoNativeBridge declares no native sendMessage"));
    EXPECT_FALSE(JniHost::RegisterReplyMethod(env, "com/squadrun/test/Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no class com/squadrun/test/Missing"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    // Both refusals can raise a Java error inside the VM, so returning false is not enough: none
    // may be left pending.
    EXPECT_FALSE(env->ExceptionCheck());
}

}  // namespace
}  // namespace game::jvmtest
