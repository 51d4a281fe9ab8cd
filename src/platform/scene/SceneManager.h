#pragma once
// The build list of scenes and scene switching.
//
// A load replaces every object that is not flagged dontDestroyOnLoad by a fresh build of the scene
// document; statics of the game are untouched. LoadScene asks for a switch that happens at the end of the
// current frame (never in the middle of a callback). LoadSceneAsync prepares the document in the
// background of the following frames, reports progress up to 0.9 and switches once activation is allowed.
// A document that fails to load leaves the current scene in place and records a fatal error line, which
// the runner turns into a non-zero exit.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class TemplateDoc;

struct SceneEntry {
    std::string name;
    std::string file;  // relative to the asset folder
};

class AsyncOperation {
public:
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    int index = -1;
    const TemplateDoc* doc = nullptr;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void SetBuildList(std::vector<SceneEntry> list) { build_ = std::move(list); }
    const std::vector<SceneEntry>& buildList() const { return build_; }
    int IndexOf(std::string_view name) const;

    // Single-mode loads, applied at the end of the frame.
    void LoadScene(int index);
    void LoadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    // Loads at once (start-up and tests); false on failure.
    bool LoadNow(int index);

    int activeIndex() const { return active_; }
    std::string activeName() const { return active_ >= 0 ? build_[active_].name : std::string(); }
    int loadCount() const { return loads_; }
    bool loadPending() const { return pending_ >= 0; }

    const std::string& fatalError() const { return fatal_; }

    // Called by the engine loop at the scene-switch phase.
    void ProcessPending();

private:
    bool Switch(int index, const TemplateDoc* doc);
    const TemplateDoc* Prepare(int index);

    Engine& engine_;
    std::vector<SceneEntry> build_;
    int active_ = -1;
    int pending_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
    int loads_ = 0;
    std::string fatal_;
};

}  // namespace platform
