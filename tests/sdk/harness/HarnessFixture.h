#pragma once
// The SDK test harness as a developer opens it: the developer keys on, the real harness scene documents
// from assets/scenes/harness, and presses through the pointer path. The channel is the Android one over
// the recording host unless a test switches to the logging fallback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "core/DevKeys.h"
#include "platform/Engine.h"
#include "platform/host/HostMessageQueue.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/VesskSDKInterface.h"
#include "support/GameFixture.h"

namespace game::testing {

class HarnessFixture : public GameFixture {
protected:
    using Lines = std::vector<std::string>;

    void SetUp() override {
        GameFixture::SetUp();
        DevKeys::SetEnabled(true);
        SetBuildList(*engine);
    }
    void TearDown() override {
        GameFixture::TearDown();
        DevKeys::SetEnabled(false);
    }

    // No host: every request is a log line and nothing ever answers.
    void UseFallback() {
        VesskSDKInterface::Install(nullptr);
        sdkHost = nullptr;
    }

    void Open(const std::string& scene) {
        const int index = engine->scenes().IndexOf(scene);
        ASSERT_GE(index, 0) << scene << " is not in the build list";
        ASSERT_TRUE(engine->scenes().LoadNow(index)) << engine->scenes().fatalError();
        Frames(1);
    }
    // Runs frames until the named scene is the active one (a background load takes a few).
    bool WaitForScene(const std::string& scene) {
        for (int i = 0; i < 30 && engine->scenes().activeName() != scene; ++i) Frames(1);
        Frames(1);
        return engine->scenes().activeName() == scene;
    }

    // Presses a control and returns the lines written meanwhile.
    Lines PressAndLog(const std::string& objectName) {
        platform::LogCapture log;
        Press(objectName);
        return Texts(log);
    }
    // Queues a host reply envelope (with proper JSON escapes) and runs the frame that delivers it.
    Lines ReplyAndLog(int32_t type, const std::string& msg) {
        const nlohmann::json envelope = {{"type", type}, {"msg", msg}};
        engine->host().Enqueue("TolvReceive", "recieveMessageFromAndroid", envelope.dump());
        platform::LogCapture log;
        Frames(1);
        return Texts(log);
    }
    static Lines Texts(const platform::LogCapture& log) {
        Lines out;
        for (const auto& l : log.Lines()) out.push_back(l.text);
        return out;
    }
    static size_t Errors(const platform::LogCapture& log) { return log.Count(platform::LogLevel::Error); }

    VesskSDKInterface& sdk() { return VesskSDKInterface::Instance(); }
    void SetLoggedIn(bool on) { VesskSDKCallback::InitCallback()->IsLogin = on; }
    bool Active(const std::string& name) {
        platform::GameObject* go = engine->scene().Find(name);
        return go && go->activeInHierarchy();
    }
};

}  // namespace game::testing
