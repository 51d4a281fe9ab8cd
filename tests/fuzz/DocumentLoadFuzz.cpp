// libFuzzer target: the input as a data document, through the whole loader with every component type of
// the game registered, as the game registers them. Each input is tried as a scene (checked, built into a
// fresh engine with the game's layers and physics matrix, and run for a few frames, so Awake, Start and
// the first updates meet whatever the document holds) and as a template (checked, then spawned into that
// scene twice and run again). Templates a document names come from the shipped asset folder.
//
// No input may crash, hang or leak. A document that fails to load gives exactly one error line, which
// starts with its file name and holds no line break, and leaves nothing in the scene; a document that
// loads also builds (the check is where bad data is caught, not the spawn).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/GameTypes.h"
#include "core/DevKeys.h"
#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/android/SDKInterfaceAndroid.h"
#include "sdk/desktop/LocalHost.h"

namespace {

using namespace game;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 4;
constexpr const char* kSceneFile = "scenes/fuzz.json";
constexpr const char* kTemplateFile = "templates/fuzz.json";

size_t gErrors = 0;  // error lines logged so far in this input

void CheckLoadFailure(const platform::AssetLibrary& assets, const std::string& file, size_t errorsBefore) {
    const std::string& line = assets.lastError();
    if (gErrors - errorsBefore != 1) std::abort();
    if (line.rfind(file + ": ", 0) != 0 || line.find('\n') != std::string::npos) std::abort();
}

void Frames(platform::Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Counting instead of printing: the fuzzer runs a great many inputs.
    platform::Log::SetSink([](platform::LogLevel level, std::string_view) {
        if (level == platform::LogLevel::Error) ++gErrors;
    });
    DevKeys::SetEnabled(false);
    RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A fresh process for every input: statics reset, a new engine (so nothing is cached from the last
    // input) and the desktop channel, as the game starts.
    ResetGameStatics();
    gErrors = 0;
    {
        platform::Engine engine;
        SetBuildList(engine);
        VesskSDKInterface::Install(std::make_unique<SDKInterfaceAndroid>(std::make_unique<LocalHost>()));
        // Every scene of the build list is the input itself: a component that switches scenes reloads
        // the fuzzed document rather than a shipped one, which would only spend the time.
        std::vector<platform::SceneEntry> list = engine.scenes().buildList();
        for (platform::SceneEntry& entry : list) entry.file = kSceneFile;
        engine.scenes().SetBuildList(std::move(list));

        platform::AssetLibrary& assets = engine.assets();
        platform::Scene& scene = engine.scene();

        size_t before = gErrors;
        if (assets.AddDocument(kSceneFile, text)) {
            if (gErrors != before) std::abort();
            if (!engine.scenes().LoadNow(0)) std::abort();
            Frames(engine, kFrames);
        } else {
            CheckLoadFailure(assets, kSceneFile, before);
            if (scene.ObjectCount() != 0) std::abort();
        }

        before = gErrors;
        const size_t objectsBefore = scene.ObjectCount();
        if (const platform::TemplateDoc* doc = assets.AddDocument(kTemplateFile, text)) {
            if (gErrors != before) std::abort();
            for (int copy = 0; copy < 2; ++copy)
                if (!assets.Instantiate(*doc, scene, glm::vec3(0.0f, 0.0f, 10.0f * copy), glm::quat(1, 0, 0, 0)))
                    std::abort();
            Frames(engine, kFrames);
        } else {
            CheckLoadFailure(assets, kTemplateFile, before);
            if (scene.ObjectCount() != objectsBefore) std::abort();
        }
        engine.Shutdown();
    }
    ResetGameStatics();
    return 0;
}
