#include "platform/data/AssetLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

std::string Describe(const DataValue& v) { return DescribeValue(v); }

// Paths below the asset folder only: no parent steps, nothing absolute.
bool IsAssetPath(const std::string& rel) {
    // The test for ".." is a plain substring search, so a harmless name such as "a..b.json" is
    // refused along with "../x.json".
    return !rel.empty() && rel.front() != '/' && rel.find("..") == std::string::npos;
}

// Loading context for checking a document. A reference must name an object of the document; the fix-up
// itself is kept and run later against stand-ins of the objects, so that a reference to a component the
// target does not have fails here, when the document loads, and not when a copy is spawned.
class CheckContext final : public LoadContext {
public:
    CheckContext(AssetLibrary& lib, const TemplateDoc& doc) : lib_(lib), doc_(doc) {}
    // What a reference needs to be resolved later: the index of the target in doc.objects, the
    // deferred assignment, and a copy of the path, because ctx.path has moved on to other fields
    // by the time the fix-up runs.
    struct Pending {
        int target;
        Fixup fixup;
        std::vector<std::string> path;
    };
    bool AddReference(const std::string& id, Fixup fixup) override {
        auto it = doc_.ids.find(id);
        // The ids map holds explicit ids and object names alike. A missing entry means nothing has
        // that name; a negative index marks a name that more than one object uses, which gets its
        // own message.
        if (it == doc_.ids.end())
            return FailMessage("expected a reference to an object of this document, found \"@" + id + "\"");
        if (it->second < 0)
            return FailMessage("expected a reference to one object, found \"@" + id +
                               "\", a name that several objects share");
        pending.push_back({it->second, std::move(fixup), path});
        return true;
    }
    // Can compile the named template on the spot, while the current document is still being
    // checked. The reason for a failure lands in templateProblem.
    const TemplateDoc* FindTemplate(const std::string& name) override {
        return lib_.TemplateForReference(name, templateProblem);
    }
    int LayerByName(const std::string& name) const override { return lib_.LayerByName(name); }
    std::vector<Pending> pending;

private:
    AssetLibrary& lib_;
    const TemplateDoc& doc_;
};

// Loading context for building: references are recorded and resolved once every object exists.
class BuildContext final : public LoadContext {
public:
    BuildContext(AssetLibrary& lib, const TemplateDoc& doc) : lib_(lib), doc_(doc) {}
    struct Pending {
        int target;
        Fixup fixup;
        // Points at the path string kept in the document's FieldValue, so recording a reference
        // copies no prefix. The document must therefore outlive this context.
        const std::string* pathPrefix;
        std::vector<std::string> path;
    };
    bool AddReference(const std::string& id, Fixup fixup) override {
        auto it = doc_.ids.find(id);
        // The same lookup as in CheckContext, with one short message for both cases, since a
        // document that passed Compile has already had its references checked.
        if (it == doc_.ids.end() || it->second < 0) return FailMessage("unresolved reference \"@" + id + "\"");
        pending.push_back({it->second, std::move(fixup), pathPrefix, path});
        return true;
    }
    const TemplateDoc* FindTemplate(const std::string& name) override {
        return lib_.TemplateForReference(name, templateProblem);
    }
    int LayerByName(const std::string& name) const override { return lib_.LayerByName(name); }
    std::vector<Pending> pending;

private:
    AssetLibrary& lib_;
    const TemplateDoc& doc_;
};

}  // namespace

AssetLibrary::AssetLibrary(std::string rootDir) : root_(std::move(rootDir)) {}

// logMissing silences only the message for a file that cannot be opened. A rejected path or a
// failed read is logged either way, which is why TemplateForReference tests the path itself first.
std::optional<std::string> AssetLibrary::ReadFile(const std::string& rel, bool logMissing) const {
    if (!IsAssetPath(rel)) {
        Log::Error("asset path rejected: \"" + rel + "\"");
        return std::nullopt;
    }
    // The size from the open file, then one read of the whole file: documents are read once and kept, so
    // this is the cold path of every scene load, and each system call counts.
    const std::string path = (std::filesystem::path(root_) / rel).string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (logMissing) Log::Error(rel + ": file not found in " + root_);
        return std::nullopt;
    }
    struct stat st {};
    // Opening a directory for reading can succeed, so the file type is checked as well before its
    // size is used.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string text;
    if (ok) {
        // One byte more than the size: a read that fills it shows that the file grew meanwhile.
        text.resize(static_cast<size_t>(st.st_size) + 1);
        size_t got = 0;
        for (;;) {
            // Reached with a full buffer only when the file has outgrown its measured size. For
            // 100 bytes the buffer has 101: a read of 100 ends the loop without another call,
            // while a read of 101 doubles the buffer to 202 and goes on.
            if (got == text.size()) text.resize(text.size() * 2);
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            // A signal interrupted the call before any data came; the same read is tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
            // All the measured bytes and no more: the whole file is in (a short read before that goes on).
            if (got < text.size() && got >= static_cast<size_t>(st.st_size)) break;
        }
        // Cuts off the spare byte and any doubling. An empty file ends up as an empty string,
        // which is a successful read and not nullopt.
        text.resize(got);
    }
    ::close(fd);
    if (!ok) {
        Log::Error(rel + ": could not be read from " + root_);
        return std::nullopt;
    }
    return text;
}

// Always returns false, so a caller can return it directly or write "return Fail(...), nullptr".
// The line is stored even while logging is quiet, because TemplateForReference quotes lastError_
// in the naming document's message.
bool AssetLibrary::Fail(const std::string& line) {
    lastError_ = line;
    if (quiet_ == 0) Log::Error(line);
    return false;
}

// The position in layerNames_ is the layer number; with a repeated name the first one wins, and -1
// means unknown.
int AssetLibrary::LayerByName(const std::string& name) const {
    for (size_t i = 0; i < layerNames_.size(); ++i)
        if (layerNames_[i] == name) return static_cast<int>(i);
    return -1;
}

const TemplateDoc* AssetLibrary::Template(const std::string& name) {
    return LoadDocument("templates/" + name + ".json");
}

const TemplateDoc* AssetLibrary::TemplateForReference(const std::string& name, std::string& why) {
    const std::string rel = "templates/" + name + ".json";
    // The order of the tests matters: a finished document is served from the cache, and only then
    // does a mark in loading_ mean that the template is still being compiled further up the call
    // stack, so it includes itself.
    if (auto it = docs_.find(rel); it != docs_.end()) return it->second.get();
    if (loading_.count(rel)) {
        why = "expected a template that does not include itself, found \"" + name + "\"";
        return nullptr;
    }
    std::optional<std::string> text;
    if (IsAssetPath(rel)) text = ReadFile(rel, false);
    if (!text) {
        why = "expected an existing template, found \"" + name + "\"";
        return nullptr;
    }
    // A counter and not a flag, since the template may name further templates: the inner call's
    // decrement must not switch logging back on for the outer one.
    ++quiet_;
    const TemplateDoc* doc = Compile(rel, *text);
    --quiet_;
    if (!doc) why = "expected a template that loads, found \"" + name + "\" (" + lastError_ + ")";
    return doc;
}

// Only successful documents are cached, so a failed one is read and compiled again at the next
// request.
const TemplateDoc* AssetLibrary::LoadDocument(const std::string& rel) {
    if (auto it = docs_.find(rel); it != docs_.end()) return it->second.get();
    if (!IsAssetPath(rel)) {
        Fail("asset path rejected: \"" + rel + "\"");
        return nullptr;
    }
    if (loading_.count(rel)) {
        Fail(rel + ": the document names itself as a template, directly or through others");
        return nullptr;
    }
    auto text = ReadFile(rel, false);
    if (!text) {
        Fail(rel + ": file not found in the assets");
        return nullptr;
    }
    return Compile(rel, *text);
}

const TemplateDoc* AssetLibrary::AddDocument(const std::string& rel, const std::string& text) {
    if (auto it = docs_.find(rel); it != docs_.end()) {
        // Moving the unique_ptr leaves the TemplateDoc at its address, so pointers handed out
        // earlier stay valid.
        retired_.push_back(std::move(it->second));
        docs_.erase(it);
    }
    return Compile(rel, text);
}

const TemplateDoc* AssetLibrary::Compile(const std::string& rel, const std::string& text) {
    // The mark has to be set before any field is read, because reading a field can come back here
    // through FindTemplate. The guard below removes it on every return path, including the many
    // error returns.
    loading_[rel] = true;
    struct Unmark {
        AssetLibrary* lib;
        std::string rel;
        ~Unmark() { lib->loading_.erase(rel); }
    } unmark{this, rel};

    // Held by pointer from the start: the field records made below point into doc->data, and
    // moving the unique_ptr into the cache leaves those addresses unchanged.
    auto doc = std::make_unique<TemplateDoc>();
    doc->file = rel;
    if (std::string problem = doc->data.Parse(text); !problem.empty()) {
        Fail(rel + ": " + problem);
        return nullptr;
    }
    const DataValue& root = doc->data.root();
    // Find gives null on a value that is not an object, so it may run before the root's kind has
    // been checked.
    const DataValue* objects = root.Find("objects");
    if (!root.IsObject()) {
        Fail(rel + ": /: expected an object with an \"objects\" array, found " + Describe(root));
        return nullptr;
    }
    if (!objects || !objects->IsArray()) {
        Fail(rel + ": /objects: expected array of objects, found " + (objects ? Describe(*objects) : std::string("nothing")));
        return nullptr;
    }

    CheckContext ctx(*this, *doc);
    ctx.file = rel;
    auto fail = [&](const std::string& path, const std::string& expected, const DataValue* found) {
        return Fail(rel + ": " + path + ": expected " + expected + ", found " + (found ? Describe(*found) : "nothing"));
    };

    // First pass: flatten the tree (parents first) and collect ids, so references can be checked.
    struct Item {
        const DataValue* node;
        int parent;
        std::string path;
    };
    std::vector<Item> items;
    std::vector<Item> stack;
    // Pushed in reverse so that the stack pops in document order. With A (children B and C)
    // followed by D, items becomes A, B, C, D with the parents -1, 0, 0, -1. A parent's index is
    // thus always lower than its children's, which Build relies on.
    for (size_t i = objects->Size(); i-- > 0;) stack.push_back({&(*objects)[i], -1, "/objects/" + std::to_string(i)});
    while (!stack.empty()) {
        // A copy and not a reference, since the pop and the pushes below would invalidate one.
        Item it = stack.back();
        stack.pop_back();
        const DataValue& n = *it.node;
        if (!n.IsObject()) return fail(it.path, "object", &n), nullptr;
        const int index = static_cast<int>(items.size());
        items.push_back(it);
        if (const DataValue* c = n.Find("children")) {
            if (!c->IsArray()) return fail(it.path + "/children", "array", c), nullptr;
            for (size_t i = c->Size(); i-- > 0;)
                stack.push_back({&(*c)[i], index, it.path + "/children/" + std::to_string(i)});
        }
    }
    static constexpr std::string_view kObjectKeys[] = {"name",   "id",        "tag",        "layer",
                                                       "active", "transform", "components", "children"};
    doc->objects.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const DataValue& n = *items[i].node;
        const std::string& ipath = items[i].path;
        auto& o = doc->objects[i];
        o.parent = items[i].parent;
        // Unknown keys are errors, so a misspelt key fails the load and is not silently ignored.
        for (const DataValue& member : n)
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), member.Key()) == std::end(kObjectKeys))
                return Fail(rel + ": " + ipath + "/" + std::string(member.Key()) +
                            ": expected one of name, id, tag, layer, active, transform, components, children, found \"" +
                            std::string(member.Key()) + "\""),
                       nullptr;
        const DataValue* name = n.Find("name");
        if (!name || !name->IsString()) return fail(ipath + "/name", "string", name), nullptr;
        o.name = std::string(name->String());
        if (const DataValue* idv = n.Find("id")) {
            if (!idv->IsString()) return fail(ipath + "/id", "string", idv), nullptr;
            std::string id(idv->String());
            if (doc->ids.count(id))
                return Fail(rel + ": " + ipath + "/id: expected an id used once, found \"" + id + "\" a second time"),
                       nullptr;
            doc->ids.emplace(std::move(id), static_cast<int>(i));
        }
        if (const DataValue* t = n.Find("tag")) {
            if (!t->IsString()) return fail(ipath + "/tag", "string", t), nullptr;
            o.tag = std::string(t->String());
        }
        if (const DataValue* l = n.Find("layer")) {
            // Stays -1 for anything but a known layer name, so a number goes to the range check
            // and an unknown name falls through to the error.
            const int named = l->IsString() ? LayerByName(std::string(l->String())) : -1;
            if (l->IsInteger() && l->Int64() >= 0 && l->Int64() < 32) {
                o.layer = static_cast<int>(l->Int64());
            } else if (named >= 0) {
                o.layer = named;
            } else {
                return fail(ipath + "/layer", "layer number 0 to 31 or a layer name", l), nullptr;
            }
        }
        if (const DataValue* a = n.Find("active")) {
            if (!a->IsBool()) return fail(ipath + "/active", "boolean", a), nullptr;
            o.active = a->Bool();
        }
        if (const DataValue* t = n.Find("transform")) {
            if (!t->IsObject()) return fail(ipath + "/transform", "object", t), nullptr;
            // The first segment goes in without its leading slash: "/objects/0" becomes
            // "objects/0".
            ctx.path = {ipath.substr(1), "transform"};
            for (const DataValue& v : *t) {
                const std::string_view k = v.Key();
                LoadContext::PathScope s(ctx, std::string(k));
                bool ok;
                if (k == "position") {
                    ok = FieldCodec<glm::vec3>::Read(v, o.position, ctx);
                } else if (k == "rotation") {
                    ok = FieldCodec<glm::quat>::Read(v, o.rotation, ctx);
                } else if (k == "scale") {
                    // A single number scales all axes alike: 2 is read into x and then spread to
                    // (2, 2, 2).
                    if (v.IsNumber()) {
                        ok = FieldCodec<float>::Read(v, o.scale.x, ctx);
                        o.scale = glm::vec3(o.scale.x);
                    } else {
                        ok = FieldCodec<glm::vec3>::Read(v, o.scale, ctx);
                    }
                } else {
                    ok = ctx.FailMessage("expected one of position, rotation, scale, found \"" + std::string(k) + "\"");
                }
                if (!ok) return Fail(ctx.error()), nullptr;
            }
        }
    }
    // Names serve as ids where no explicit id claims them; a name used twice cannot be referenced.
    std::unordered_map<std::string, int> byName;
    for (size_t i = 0; i < doc->objects.size(); ++i) {
        const std::string& name = doc->objects[i].name;
        // At this point ids holds explicit ids only. Names are gathered in byName and merged
        // afterwards; written straight into ids, the first use of a name would look like an
        // explicit id to the second, and the duplicate would go unnoticed.
        if (doc->ids.count(name)) continue;
        auto [it, fresh] = byName.emplace(name, static_cast<int>(i));
        // Two objects named "Coin" leave -1 here, and a third use keeps it. The document still
        // loads; only a reference to "@Coin" fails.
        if (!fresh) it->second = -1;
    }
    for (auto& [name, idx] : byName) {
        doc->ids[name] = idx;
        if (idx < 0) doc->ambiguous.push_back(name);
    }

    // Second pass: components, their fields and values, checked on a scratch instance of each type. The
    // scratch instances live until the references they hold have been checked.
    std::vector<std::unique_ptr<Component>> scratches;
    for (size_t i = 0; i < items.size(); ++i) {
        const DataValue* comps = items[i].node->Find("components");
        if (!comps) continue;
        const std::string cpath = items[i].path + "/components";
        if (!comps->IsArray()) return fail(cpath, "array", comps), nullptr;
        for (size_t ci = 0; ci < comps->Size(); ++ci) {
            const DataValue& cj = (*comps)[ci];
            const std::string path = cpath + "/" + std::to_string(ci);
            if (!cj.IsObject()) return fail(path, "object", &cj), nullptr;
            const DataValue* type = cj.Find("type");
            if (!type || !type->IsString()) return fail(path + "/type", "component type name", type), nullptr;
            const TypeInfo* info = TypeRegistry::Get().Find(type->String());
            if (!info) return fail(path + "/type", "a registered component type", type), nullptr;
            TemplateDoc::ProtoComponent pc{info, {}};
            scratches.push_back(info->create());
            Component* scratch = scratches.back().get();
            for (const DataValue& v : cj) {
                const std::string_view key = v.Key();
                // The type name sits among the fields in the JSON object but was already used to
                // pick the TypeInfo.
                if (key == "type") continue;
                const std::string k(key);
                const FieldInfo* f = info->FindField(k);
                if (!f) return Fail(rel + ": " + path + "/" + k + ": expected a field of " + info->name + ", found \"" + k +
                                    "\""),
                           nullptr;
                ctx.path = {path.substr(1), k};
                // Reads into the scratch component for the sake of the checks. A reference met
                // here is queued in ctx.pending through AddReference, and a template it names is
                // loaded.
                if (!f->read(scratch, v, ctx)) return Fail(ctx.error()), nullptr;
                // Keeps the field, a pointer to the JSON value inside doc->data and the path for
                // messages, so Build can read the value again without any lookup.
                pc.fields.push_back({f, &v, path.substr(1) + "/" + k});
            }
            doc->objects[i].components.push_back(std::move(pc));
        }
    }
    // Third pass: every reference against a stand-in of its target (an unattached object with fresh
    // components of the document's types), so "@id" that must name a component finds one.
    std::vector<std::unique_ptr<GameObject>> standIns(doc->objects.size());
    for (auto& p : ctx.pending) {
        auto& standIn = standIns[p.target];
        if (!standIn) {
            const auto& proto = doc->objects[p.target];
            standIn = std::make_unique<GameObject>(nullptr, proto.name);
            for (const auto& pc : proto.components) standIn->AddComponent(pc.type->create(), pc.type);
        }
        ctx.path = p.path;
        if (!p.fixup(standIn.get(), ctx)) return Fail(ctx.error()), nullptr;
    }
    ctx.pending.clear();
    // Instantiate positions only the first object built, so a template needs a single root. As
    // parents come first in the list, that root is object 0.
    if (rel.rfind("templates/", 0) == 0) {
        size_t roots = 0;
        for (auto& o : doc->objects) roots += o.parent < 0;
        if (roots != 1)
            return Fail(rel + ": /objects: expected exactly one root object in a template, found " +
                        std::to_string(roots)),
                   nullptr;
    }
    // The raw pointer is taken before the move empties doc. The document enters the cache only
    // here, so a half-checked one is never found there.
    TemplateDoc* out = doc.get();
    docs_[rel] = std::move(doc);
    return out;
}

// The entries of out match doc.objects index for index; parent links and reference targets are
// such indices.
bool AssetLibrary::Build(const TemplateDoc& doc, Scene& scene, std::vector<GameObject*>& out) {
    out.clear();
    out.reserve(doc.objects.size());
    BuildContext ctx(*this, doc);
    ctx.file = doc.file;
    for (const auto& o : doc.objects) {
        GameObject* go = scene.CreateUnbuilt(o.name);
        go->tag = o.tag;
        go->layer = o.layer;
        if (!o.active) go->SetActive(false);
        Transform& t = go->transform();
        // The parent already exists because it precedes its children in the list. It is attached
        // before the local values are set, so that they are taken relative to it.
        if (o.parent >= 0) t.SetParent(&out[o.parent]->transform(), false);
        t.SetLocalPosition(o.position);
        t.SetLocalRotation(o.rotation);
        t.SetLocalScale(o.scale);
        // Recorded before its components are added, so that DiscardUnbuilt also gets this object
        // when one of its own fields fails.
        out.push_back(go);
        for (const auto& pc : o.components) {
            Component* c = go->AddComponent(pc.type->create(), pc.type);
            for (const auto& fv : pc.fields) {
                ctx.pathPrefix = &fv.path;
                // The prefix already holds the full path down to the field, such as
                // "objects/0/components/1/speed"; ctx.path starts empty for what lies below it.
                ctx.path.clear();
                // This leaves only the field loop. The outer loops stop on ctx.failed(), so a read
                // that returns false has to have recorded its error in the context.
                if (!fv.field->read(c, *fv.value, ctx)) break;
            }
            if (ctx.failed()) break;
        }
        if (ctx.failed()) break;
    }
    // Runs after every object and component exists, so a reference may point forward to an object
    // listed later. Both path parts are put back first, so that an error names the referring
    // field.
    if (!ctx.failed())
        for (auto& p : ctx.pending) {
            ctx.pathPrefix = p.pathPrefix;
            ctx.path = p.path;
            if (!p.fixup(out[p.target], ctx)) break;
        }
    if (ctx.failed()) {
        Fail(ctx.error());
        scene.DiscardUnbuilt(out);
        // The caller must not be left with pointers to the discarded objects.
        out.clear();
        return false;
    }
    return true;
}

GameObject* AssetLibrary::Instantiate(const TemplateDoc& doc, Scene& scene, const glm::vec3& position,
                                      const glm::quat& rotation, Transform* parent) {
    std::vector<GameObject*> built;
    // A document without objects builds successfully but has no root to return, so it gives null
    // as well.
    if (!Build(doc, scene, built) || built.empty()) return nullptr;
    GameObject* root = built.front();
    if (parent) root->transform().SetParent(parent, false);
    // Comes after the parenting, so the requested placement is the last word. It replaces the
    // position and rotation written in the template's root, while its scale stays.
    root->transform().SetPositionAndRotation(position, rotation);
    // The root's activeInHierarchy follows its new parent.
    scene.Activate(built);
    return root;
}

// Objects keep the transforms from the document. An empty objects array counts as success here,
// unlike in Instantiate.
bool AssetLibrary::BuildScene(const TemplateDoc& doc, Scene& scene) {
    std::vector<GameObject*> built;
    if (!Build(doc, scene, built)) return false;
    scene.Activate(built);
    return true;
}

// Appends to out without clearing it and keeps duplicates. The order of documents follows the hash
// map and is not fixed, and documents replaced through AddDocument are not searched.
void AssetLibrary::CollectStrings(const std::string& fieldName, std::vector<std::string>& out) const {
    for (const auto& [file, doc] : docs_) {
        if (!doc) continue;
        for (const TemplateDoc::ProtoObject& o : doc->objects)
            for (const TemplateDoc::ProtoComponent& c : o.components)
                for (const TemplateDoc::FieldValue& f : c.fields)
                    if (f.field && f.value && f.field->name == fieldName && f.value->IsString())
                        out.emplace_back(f.value->String());
    }
}

}  // namespace platform
