#pragma once
// A fresh process for each test: statics reset, a new engine with an in-memory store, the game's types and
// build list, and helpers to run frames and press controls the way a finger would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "core/DevKeys.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/android/SDKInterfaceAndroid.h"
#include "support/RecordingHost.h"

namespace game::testing {

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ResetGameStatics();
        DevKeys::SetEnabled(false);
        RegisterGameTypes();
        engine = std::make_unique<platform::Engine>();
        SetBuildList(*engine);
        // The channel as on a phone, with a recording host that answers videos with "1" at once.
        auto recording = std::make_unique<RecordingHost>();
        sdkHost = recording.get();
        VesskSDKInterface::Install(std::make_unique<SDKInterfaceAndroid>(std::move(recording)));
    }
    void TearDown() override {
        engine.reset();
        ResetGameStatics();
        sdkHost = nullptr;
    }

    // Loads the game scene straight away, past the loading scene, and runs its first frame (components
    // started, menu shown).
    void LoadGame() {
        ASSERT_TRUE(engine->scenes().LoadNow(engine->scenes().IndexOf("Game"))) << engine->scenes().fatalError();
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Presses a control by name through the pointer path and runs the frames that deliver the click. Like
    // a finger, it waits (a few seconds at most) for the control to take presses: a screen that has just
    // appeared settles first.
    void Press(const std::string& objectName) {
        for (int i = 0; i < 300 && !Pressable(objectName); ++i) Frames(1);
        ASSERT_TRUE(engine->ui().PressByName(objectName)) << objectName;
        Frames(2);
    }
    bool Pressable(const std::string& objectName) {
        platform::GameObject* go = engine->scene().Find(objectName);
        const auto* s = go ? go->GetComponent<platform::Selectable>() : nullptr;
        return s && s->IsInteractable();
    }
    platform::SettingsStore& store() { return engine->settings(); }
    platform::GameObject* Find(const std::string& name) { return engine->scene().Find(name); }

    std::unique_ptr<platform::Engine> engine;
    RecordingHost* sdkHost = nullptr;  // owned by the installed channel implementation
};

}  // namespace game::testing
