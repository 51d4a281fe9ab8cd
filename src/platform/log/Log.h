#pragma once
// The engine's log: info and error, plus debug for chatter (a line per bullet hit) that only a developer
// asks for; one UTF-8 line per call.
//
// Every subsystem reports through Log::Info and Log::Error; the default sink writes "info: <line>" or
// "error: <line>" to stderr, because stdout carries the game's machine-readable report. Debug lines
// ("debug: <line>") reach the default sink only while verbose is on (the game's --verbose); captures see
// them always. The sink can be
// replaced (the desktop runner, a phone's system log, tests); calls may come from any thread and are
// serialised by one mutex, so a sink never runs twice at once. A sink must not log itself.
//
// Tests capture lines with a LogCapture on the stack:
//     LogCapture log;
//     store.Open(...);
//     EXPECT_EQ(log.Count(LogLevel::Error), 1u);
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error, Debug };

using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Write(LogLevel level, std::string_view line);

    // Installs a sink and returns the one it replaces. An empty function restores the default sink.
    static LogSink SetSink(LogSink sink);

    // The default sink: "info: ", "error: " or "debug: " plus the line and a newline, in one write to
    // stderr; debug lines only while verbose.
    static void WriteToStderr(LogLevel level, std::string_view line);
    static void SetVerbose(bool on);
    static bool Verbose();
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records every line logged while it is alive, instead of printing it; restores the previous sink when
// destroyed. Captures nest like a stack.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Read this only once the threads that log have stopped; Contains and Count are safe at any time.
    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(LogLevel level, std::string_view substring) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
    LogSink previous;
};

}  // namespace platform
