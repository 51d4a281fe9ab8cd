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

class Component;
struct FieldInfo;
class Scene;
class GameObject;
class Transform;

class AssetLibrary {
public:
    explicit AssetLibrary(std::string rootDir);
    ~AssetLibrary();
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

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
    // Takes the text: the document keeps it (its strings point into it).
    const TemplateDoc* Compile(const std::string& relativePath, std::string text);
    bool Fail(const std::string& text);

    // How to fill the components of another copy of a document: per component (in document order), per
    // field, a setter with the decoded value, or null where the field is decoded each time (it refers to
    // objects of the copy, or its type cannot be copied). Made on the second build of a document, so a
    // scene built once pays nothing for it.
    struct CopyPlan {
        int builds = 0;
        bool ready = false;
        // Per component of the document: the sample its fields were decoded into, and the fields that
        // are copied from it (null where the field is decoded per copy).
        struct Planned {
            std::unique_ptr<Component> sample;
            std::vector<const FieldInfo*> copied;
        };
        std::vector<Planned> components;
    };
    const CopyPlan* PlanFor(const TemplateDoc& doc);
    std::unordered_map<const TemplateDoc*, CopyPlan> plans_;  // documents are never freed (see retired_)
    const TemplateDoc* lastPlanDoc_ = nullptr;
    CopyPlan* lastPlan_ = nullptr;
    std::vector<std::vector<GameObject*>> spareLists_;  // for Instantiate

    std::string root_;
    // The asset folder, opened once, so that each file is looked up below it rather than from the file
    // system's root: -1 before the first read, -2 when it could not be opened (then files open by path).
    mutable int rootFd_ = -1;
    std::unordered_map<std::string, std::unique_ptr<TemplateDoc>> docs_;
    std::vector<std::unique_ptr<TemplateDoc>> retired_;  // replaced by AddDocument
    // A scene's checked components, kept for its first build (after the documents: they go first).
    struct FirstBuild;
    std::unordered_map<const TemplateDoc*, std::unique_ptr<FirstBuild>> firstBuilds_;
    std::unordered_map<std::string, bool> loading_;  // cycle guard while a document names templates
    int quiet_ = 0;  // > 0 while a template is compiled for another document, which reports its failure
    std::vector<std::string> layerNames_;
    std::string lastError_;
};

}  // namespace platform
