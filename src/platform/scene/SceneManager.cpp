/*
 * Records load requests and turns them into a scene switch when ProcessPending runs. LoadScene
 * keeps a single pending index, LoadSceneAsync a list of operations, and LoadNow bypasses both.
 * Each path gets the document through Prepare before Switch clears the old objects and builds the
 * new ones, so a document that cannot be loaded leaves the running scene untouched.
 */
#include "platform/scene/SceneManager.h"

#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace platform {

int SceneManager::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(int index) {
    if (index < 0 || index >= static_cast<int>(build_.size())) {
        Log::Error("scene load: no scene at build index " + std::to_string(index));
        return;
    }
    // A later request overwrites an earlier one: LoadScene(2) then LoadScene(0) loads only 0.
    pending_ = index;
}

void SceneManager::LoadScene(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("scene load: no scene named \"" + std::string(name) + "\" in the build list");
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    if (index < 0 || index >= static_cast<int>(build_.size())) {
        Log::Error("scene load: no scene at build index " + std::to_string(index));
        // Returned as finished instead of null, so a caller polling isDone does not wait forever;
        // progress stays 0.
        op->isDone = true;
        return op;
    }
    op->index = index;
    async_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("scene load: no scene named \"" + std::string(name) + "\" in the build list");
        auto op = std::make_shared<AsyncOperation>();
        op->isDone = true;
        return op;
    }
    return LoadSceneAsync(index);
}

const TemplateDoc* SceneManager::Prepare(int index) {
    const TemplateDoc* doc = engine_.assets().LoadDocument(build_[index].file);
    if (!doc) fatal_ = engine_.assets().lastError();
    return doc;
}

bool SceneManager::Switch(int index, const TemplateDoc* doc) {
    engine_.scene().ClearForLoad();
    // Set before the build, so code that runs during it sees the new index. If the build fails,
    // the old objects are already gone.
    active_ = index;
    ++loads_;
    if (!engine_.assets().BuildScene(*doc, engine_.scene())) {
        fatal_ = engine_.assets().lastError();
        return false;
    }
    return true;
}

bool SceneManager::LoadNow(int index) {
    if (index < 0 || index >= static_cast<int>(build_.size())) {
        fatal_ = "scene load: no scene at build index " + std::to_string(index);
        Log::Error(fatal_);
        return false;
    }
    const TemplateDoc* doc = Prepare(index);
    return doc && Switch(index, doc);
}

void SceneManager::ProcessPending() {
    // Background loads: the first pass prepares the document (progress 0.9), a later pass switches.
    for (size_t i = 0; i < async_.size(); ++i) {
        auto op = async_[i];
        if (!op->doc) {
            op->doc = Prepare(op->index);
            if (!op->doc) {
                op->isDone = true;
                // At i = 0 the decrement wraps and the loop's ++i brings it back to 0, where the
                // next operation now sits.
                async_.erase(async_.begin() + i--);
                continue;
            }
            op->progress = 0.9f;
            continue;
        }
        if (op->allowSceneActivation && pending_ < 0) {
            // Removed before Switch, since callbacks there may add to async_. The local op keeps
            // the operation alive.
            async_.erase(async_.begin() + i);
            op->progress = 1.0f;
            op->isDone = true;
            Switch(op->index, op->doc);
            return;  // one switch per frame; other operations wait for the next
        }
    }
    if (pending_ >= 0) {
        const int index = pending_;
        // Reset first, so a LoadScene made during the switch is kept for the next call.
        pending_ = -1;
        if (const TemplateDoc* doc = Prepare(index)) Switch(index, doc);
    }
}

}  // namespace platform
