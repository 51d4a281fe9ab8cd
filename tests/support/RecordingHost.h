#pragma once
// A host activity for tests of the game side: it records every request, answers the flag queries as the
// test sets them, and can answer videos by itself through the engine's host message queue, as a phone's
// host would (the answer is handled between frames, by the receiver "TolvReceive").
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/host/HostMessageQueue.h"
#include "sdk/SdkCodes.h"
#include "sdk/android/AndroidHost.h"

namespace game::testing {

class RecordingHost final : public AndroidHost {
public:
    struct Request {
        SendAndroid code;
        std::string msg;
        friend bool operator==(const Request&, const Request&) = default;
    };

    std::vector<Request> requests;
    // Flag method -> answer; a method not listed answers true, except the hidden video, which no
    // channel asks for unless a test says so.
    std::map<std::string, bool> flags{{"getHiddenVideoFlag", false}};
    int32_t channel = 0;
    // What a video request (5 or 32) is answered with at once; empty: no answer until Reply.
    std::string videoAnswer = "1";

    void ReciveMessageFromZandor(int32_t type, const std::string& msg) override {
        const auto code = static_cast<SendAndroid>(type);
        requests.push_back({code, msg});
        if ((code == SendAndroid::ShowRewardedVideo || code == SendAndroid::showHiddenVideo) && !videoAnswer.empty())
            Reply(7, videoAnswer);
    }
    bool CallBool(const char* method) override {
        auto it = flags.find(method);
        return it == flags.end() || it->second;
    }
    int32_t CallInt(const char*) override { return channel; }

    // Queues a reply envelope for the receiver, as the host does from its own threads.
    static void Reply(int32_t type, const std::string& msg) {
        std::string json = "{\"type\":" + std::to_string(type) + ",\"msg\":\"" + msg + "\"}";
        platform::Engine::Current().host().Enqueue("TolvReceive", "recieveMessageFromAndroid", std::move(json));
    }

    int Count(SendAndroid code) const {
        int n = 0;
        for (const Request& r : requests) n += r.code == code;
        return n;
    }
    void Clear() { requests.clear(); }
};

}  // namespace game::testing
