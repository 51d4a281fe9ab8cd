/*
 * Checks the process-wide log from the outside: what the default sink prints, how a replacement
 * sink or a scoped LogCapture takes lines over, and whether concurrent writers keep their lines
 * whole. The sink and the verbose flag are shared static state, so a test that changes either puts
 * it back before it ends, by hand or through the destructor of its capture.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(LogTest, DefaultSinkWritesPrefixedLinesToStderrAndNothingToStdout) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Info("level 3 loaded");
    Log::Error("等级 missing");
    std::string err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, "info: level 3 loaded\nerror: 等级 missing\n");
    EXPECT_EQ(out, "");
}

TEST(LogTest, DebugLinesReachStderrOnlyWhenVerboseButCapturesAlways) {
    testing::internal::CaptureStderr();
    Log::Debug("a hit");
    Log::SetVerbose(true);
    Log::Debug("another hit");
    Log::SetVerbose(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "debug: another hit\n");
    // Verbose is off again here, so the next line can only be recorded if a capture ignores that
    // flag.
    LogCapture capture;
    Log::Debug("captured");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Debug);
}

TEST(LogTest, SetSinkReturnsThePreviousSinkAndEmptyRestoresTheDefault) {
    // Both sinks hold references to these locals, so neither may stay installed once the test
    // returns.
    std::vector<std::string> first, second;
    LogSink previous = Log::SetSink([&](LogLevel, std::string_view line) { first.emplace_back(line); });
    LogSink replaced = Log::SetSink([&](LogLevel, std::string_view line) { second.emplace_back(line); });
    Log::Info("to second");
    replaced(LogLevel::Info, "called directly");  // the sink handed back is the first one
    EXPECT_EQ(first, std::vector<std::string>{"called directly"});
    EXPECT_EQ(second, std::vector<std::string>{"to second"});

    Log::SetSink({});
    testing::internal::CaptureStderr();
    Log::Error("back on stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: back on stderr\n");
    EXPECT_EQ(second.size(), 1u);
    Log::SetSink(std::move(previous));
}

TEST(LogTest, CapturesNestAndRestoreTheOuterOne) {
    LogCapture outer;
    Log::Info("outer 1");
    {
        LogCapture inner;
        Log::Error("inner bad key");
        Log::Info("inner note");
        EXPECT_TRUE(inner.Contains(LogLevel::Error, "bad key"));
        EXPECT_FALSE(inner.Contains(LogLevel::Info, "bad key"));  // level must match too
        EXPECT_EQ(inner.Count(LogLevel::Error), 1u);
        EXPECT_EQ(inner.Count(LogLevel::Info), 1u);
    }
    // The inner capture is gone by now; this line reaches the outer one only if its destructor
    // handed the sink back.
    Log::Error("outer 2");
    ASSERT_EQ(outer.Lines().size(), 2u);
    EXPECT_EQ(outer.Lines()[0].text, "outer 1");
    EXPECT_EQ(outer.Lines()[1].level, LogLevel::Error);
    EXPECT_FALSE(outer.Contains(LogLevel::Error, "inner"));
    outer.Clear();
    EXPECT_EQ(outer.Count(LogLevel::Error), 0u);
}

TEST(LogTest, LinesFromManyThreadsArriveWholeAndInOrderPerThread) {
    constexpr int kThreads = 8, kLines = 500;
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Log::Info(std::to_string(t) + ":" + std::to_string(i));
        });
    }
    // The counts are dropped, since they depend on timing; the loop is there to read while lines
    // are being added.
    for (int i = 0; i < 100; ++i) capture.Count(LogLevel::Info);  // reading while others write
    for (auto& thread : threads) thread.join();

    ASSERT_EQ(capture.Count(LogLevel::Info), size_t{kThreads * kLines});
    // next[t] is the number expected next from thread t: after "3:0" it is 1. Threads may
    // interleave freely, but a lost, repeated or swapped line within one thread breaks the
    // sequence.
    std::vector<int> next(kThreads, 0);
    for (const LogLine& line : capture.Lines()) {
        size_t colon = line.text.find(':');
        ASSERT_NE(colon, std::string::npos) << line.text;
        int t = std::stoi(line.text.substr(0, colon));
        EXPECT_EQ(std::stoi(line.text.substr(colon + 1)), next[t]++) << line.text;
    }
}

}  // namespace
}  // namespace platform
