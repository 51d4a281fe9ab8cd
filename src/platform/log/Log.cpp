/*
 * Sends each log line to one replaceable sink, held with its mutex in a single shared state. Write
 * calls the sink under that mutex, and SetSink swaps it under the same one. LogCapture builds on
 * this by installing a sink that stores lines and putting the previous one back at the end.
 */
#include "platform/log/Log.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink = &Log::WriteToStderr;
    // Atomic because the default sink reads it while Write already holds the mutex; locking again
    // there would deadlock.
    std::atomic<bool> verbose{false};
};

// Never destroyed: objects with static storage may still log while the process shuts down.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sink(level, line);
}

LogSink Log::SetSink(LogSink sink) {
    LogState& state = State();
    // Calling an empty std::function throws, so state.sink must always hold a callable.
    if (!sink) sink = &Log::WriteToStderr;
    std::lock_guard lock(state.mutex);
    return std::exchange(state.sink, std::move(sink));
}

void Log::SetVerbose(bool on) { State().verbose = on; }
bool Log::Verbose() { return State().verbose; }

void Log::WriteToStderr(LogLevel level, std::string_view line) {
    if (level == LogLevel::Debug && !Verbose()) return;
    std::string text = level == LogLevel::Error ? "error: " : level == LogLevel::Debug ? "debug: " : "info: ";
    text.append(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this capture, so captures must end in reverse order of creation.
    previous = Log::SetSink([this](LogLevel level, std::string_view line) {
        std::lock_guard lock(mutex);
        lines.push_back({level, std::string(line)});
    });
}

// The swap waits for any Write in progress, so no thread is still using lines when the members go.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous)); }

bool LogCapture::Contains(LogLevel level, std::string_view substring) const {
    std::lock_guard lock(mutex);
    for (const LogLine& line : lines) {
        if (line.level == level && line.text.find(substring) != std::string::npos) return true;
    }
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex);
    size_t count = 0;
    for (const LogLine& line : lines) count += line.level == level ? 1 : 0;
    return count;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

}  // namespace platform
