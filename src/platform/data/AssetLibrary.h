#pragma once
// Every read of a data file goes through here (one file-access function, so another platform can serve
// assets from a packaged file system), and every document is parsed and checked once, then cached.
//
// Loading a document checks all of it: the JSON, the structure, component types, field names and value
// types, references inside the document, and the templates it names (loaded and checked in turn). Any
// problem gives one error line "file: /json/path: expected X, found Y" and a null document.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/TemplateDoc.h"

namespace platform {

class Scene;
class GameObject;
class Transform;

class AssetLibrary {
public:
    explicit AssetLibrary(std::string rootDir);

    const std::string& root() const { return root_; }
    // Reads a file below the asset folder; nullopt (and an error line) when it is missing or unreadable.
    std::optional<std::string> ReadFile(const std::string& relativePath, bool logMissing = true) const;

    // Parsed, checked and cached. Null on failure, with the error line logged and kept in lastError().
    const TemplateDoc* LoadDocument(const std::string& relativePath);
    // A template by name: "templates/<name>.json".
    const TemplateDoc* Template(const std::string& name);
    // A template named inside another document: like Template, but a failure is not logged, because the
    // naming document reports it in its own line. `why` gets the reason as "expected X, found Y".
    const TemplateDoc* TemplateForReference(const std::string& name, std::string& why);
    // Registers a document from memory under a file name (tests, generated content). A document it replaces
    // stays in memory, since live components may still point at it.
    const TemplateDoc* AddDocument(const std::string& relativePath, const std::string& jsonText);
    const std::string& lastError() const { return lastError_; }

    // Every string value of a field with this name ("text") in the documents loaded so far.
    void CollectStrings(const std::string& fieldName, std::vector<std::string>& out) const;

    // Layer names usable in documents instead of numbers.
    void SetLayerNames(std::vector<std::string> names) { layerNames_ = std::move(names); }
    int LayerByName(const std::string& name) const;
    const std::vector<std::string>& layerNames() const { return layerNames_; }

    // Builds a checked document's objects into the scene, unbuilt (no lifecycle calls yet); the caller
    // positions them and hands them to Scene::Activate. Returns false (nothing left behind) on failure.
    bool Build(const TemplateDoc& doc, Scene& scene, std::vector<GameObject*>& out);

    // Spawns a copy of a template: world position and rotation for the root, optionally under a parent.
    GameObject* Instantiate(const TemplateDoc& doc, Scene& scene, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);
    // Builds a whole scene document (every root) into the scene and activates it.
    bool BuildScene(const TemplateDoc& doc, Scene& scene);

private:
    const TemplateDoc* Compile(const std::string& relativePath, const std::string& text);
    bool Fail(const std::string& line);

    std::string root_;
    std::unordered_map<std::string, std::unique_ptr<TemplateDoc>> docs_;
    std::vector<std::unique_ptr<TemplateDoc>> retired_;  // replaced by AddDocument
    std::unordered_map<std::string, bool> loading_;  // cycle guard while a document names templates
    int quiet_ = 0;  // > 0 while a template is compiled for another document, which reports its failure
    std::vector<std::string> layerNames_;
    std::string lastError_;
};

}  // namespace platform
