#include "platform/data/AssetLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>

#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

std::string Describe(const DataValue& v) { return DescribeValue(v); }

// A key already known to have the literal's length against the literal: a comparison of constant size,
// which the compiler turns into one or two integer compares.
template <size_t N>
bool SameAs(std::string_view key, const char (&literal)[N]) {
    return std::memcmp(key.data(), literal, N - 1) == 0;
}

// Paths below the asset folder only: no parent steps, nothing absolute.
bool IsAssetPath(const std::string& rel) {
    // The test for ".." is a plain substring search, so a harmless name such as "a..b.json" is
    // refused along with "../x.json".
    return !rel.empty() && rel.front() != '/' && rel.find("..") == std::string::npos;
}

// Where a loading context is reading: an object of the document, one of its components (-1: none) and
// the component's field (its value in the document), written in front of the context's path segments
// only when an error line needs them.
struct ReadPlace {
    int object = -1;
    int component = -1;
    const DataValue* field = nullptr;
};

// A reference waiting for its fix-up, with the place and the path segments it was read at.
struct PendingReference {
    int target;
    LoadContext::Fixup fixup;
    ReadPlace place;
    size_t segmentsBegin, segmentsEnd;  // in the context's segment pool
};

// The state both loading contexts share: the document, the place being read and the references to fix up.
class DocumentContext : public LoadContext {
public:
    DocumentContext(AssetLibrary& lib, const TemplateDoc& doc) : lib_(lib), doc_(doc) { file = doc.file; }
    const TemplateDoc* FindTemplate(const std::string& name) override {
        return lib_.TemplateForReference(name, templateProblem);
    }
    int LayerByName(const std::string& name) const override { return lib_.LayerByName(name); }

    ReadPlace place;
    std::vector<PendingReference> pending;

    // Runs every fix-up against the object that the callback gives for a target index, each at the place
    // it was read; false (with the context's error set) at the first that fails.
    template <class TargetOf>
    bool RunFixups(TargetOf&& targetOf) {
        for (auto& p : pending) {
            place = p.place;
            path.assign(segments_.begin() + static_cast<std::ptrdiff_t>(p.segmentsBegin),
                        segments_.begin() + static_cast<std::ptrdiff_t>(p.segmentsEnd));
            if (!p.fixup(targetOf(p.target), *this)) return false;
        }
        return true;
    }

protected:
    void Defer(int target, Fixup fixup) {
        const size_t begin = segments_.size();
        segments_.insert(segments_.end(), path.begin(), path.end());
        pending.push_back({target, std::move(fixup), place, begin, segments_.size()});
    }
    void AppendPathPrefix(std::string& out) const override {
        if (place.object < 0) return;
        doc_.AppendObjectPath(place.object, out);
        if (place.component < 0) return;
        out += "/components/";
        out += std::to_string(place.component);
        if (!place.field) return;
        out += '/';
        out += place.field->Key();
    }

    AssetLibrary& lib_;
    const TemplateDoc& doc_;

private:
    std::vector<PathSegment> segments_;  // the paths of the pending references, one after another
};

// Loading context for checking a document. A reference must name an object of the document; the fix-up
// itself is kept and run later against stand-ins of the objects, so that a reference to a component the
// target does not have fails here, when the document loads, and not when a copy is spawned.
class CheckContext final : public DocumentContext {
public:
    using DocumentContext::DocumentContext;
    bool AddReference(const std::string& id, Fixup fixup) override {
        const int* target = doc_.ids.Find(id);
        if (!target)
            return FailMessage("expected a reference to an object of this document, found \"@" + id + "\"");
        if (*target < 0)
            return FailMessage("expected a reference to one object, found \"@" + id +
                               "\", a name that several objects share");
        Defer(*target, std::move(fixup));
        return true;
    }
};

// Loading context for decoding the values that copies of a document share: it only notes whether the
// field refers to an object, and drops the fix-up (the field is then decoded for each copy).
class PlanContext final : public DocumentContext {
public:
    using DocumentContext::DocumentContext;
    bool AddReference(const std::string&, Fixup) override {
        referenced = true;
        return true;
    }
    bool referenced = false;
};

// Loading context for building: references are recorded and resolved once every object exists.
class BuildContext final : public DocumentContext {
public:
    using DocumentContext::DocumentContext;
    bool AddReference(const std::string& id, Fixup fixup) override {
        const int* target = doc_.ids.Find(id);
        if (!target || *target < 0) return FailMessage("unresolved reference \"@" + id + "\"");
        Defer(*target, std::move(fixup));
        return true;
    }
};

}  // namespace

// A checked scene document's scratch components, one per component in document order with every field
// read, and the check's reference fix-ups, which point into them. A scene is built right after it loads:
// that build takes these components as they are and runs the fix-ups again against the built objects,
// instead of making and filling every component once more.
struct AssetLibrary::FirstBuild {
    std::vector<std::unique_ptr<Component>> components;
    std::unique_ptr<CheckContext> check;
};

AssetLibrary::AssetLibrary(std::string rootDir) : root_(std::move(rootDir)) {}

AssetLibrary::~AssetLibrary() {
    if (rootFd_ >= 0) ::close(rootFd_);
}

std::optional<std::string> AssetLibrary::ReadFile(const std::string& rel, bool logMissing) const {
    if (!IsAssetPath(rel)) {
        Log::Error("asset path rejected: \"" + rel + "\"");
        return std::nullopt;
    }
    // The size from the open file, then one read of the whole file: documents are read once and kept, so
    // this is the cold path of every scene load, and each system call counts.
    if (rootFd_ == -1) {
        rootFd_ = ::open(root_.empty() ? "." : root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (rootFd_ < 0) rootFd_ = -2;
    }
    int fd = rootFd_ >= 0 ? ::openat(rootFd_, rel.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    // By path where the folder could not be opened, or no longer holds the file (it was replaced).
    if (fd < 0) fd = ::open((std::filesystem::path(root_) / rel).string().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (logMissing) Log::Error(rel + ": file not found in " + root_);
        return std::nullopt;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string text;
    if (ok) {
        // One byte more than the size: a read that fills it shows that the file grew meanwhile.
        text.resize(static_cast<size_t>(st.st_size) + 1);
        size_t got = 0;
        for (;;) {
            if (got == text.size()) text.resize(text.size() * 2);
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
            // All the measured bytes and no more: the whole file is in (a short read before that goes on).
            if (got < text.size() && got >= static_cast<size_t>(st.st_size)) break;
        }
        text.resize(got);
    }
    ::close(fd);
    if (!ok) {
        Log::Error(rel + ": could not be read from " + root_);
        return std::nullopt;
    }
    return text;
}

namespace {
// Keys, names and ids in an error line come from the document as they are: a control character in them
// (a line break in a key) is written as an escape, so the report stays one line.
std::string OneLine(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        }
    }
    return out;
}
}  // namespace

bool AssetLibrary::Fail(const std::string& text) {
    const std::string line = OneLine(text);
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
    ++quiet_;
    const TemplateDoc* doc = Compile(rel, std::move(*text));
    --quiet_;
    if (!doc) why = "expected a template that loads, found \"" + name + "\" (" + lastError_ + ")";
    return doc;
}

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
    return Compile(rel, std::move(*text));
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

const TemplateDoc* AssetLibrary::Compile(const std::string& rel, std::string text) {
    loading_[rel] = true;
    struct Unmark {
        AssetLibrary* lib;
        std::string rel;
        ~Unmark() { lib->loading_.erase(rel); }
    } unmark{this, rel};

    auto doc = std::make_unique<TemplateDoc>();
    doc->file = rel;
    if (std::string problem = doc->data.Parse(std::move(text)); !problem.empty()) {
        Fail(rel + ": " + problem);
        return nullptr;
    }
    const DataValue& root = doc->data.root();
    const DataValue* objects = root.Find("objects");
    if (!root.IsObject()) {
        Fail(rel + ": /: expected an object with an \"objects\" array, found " + Describe(root));
        return nullptr;
    }
    if (!objects || !objects->IsArray()) {
        Fail(rel + ": /objects: expected array of objects, found " + (objects ? Describe(*objects) : std::string("nothing")));
        return nullptr;
    }

    // On the heap: when the document checks, its fix-ups are kept for its first build (see FirstBuild).
    auto check = std::make_unique<CheckContext>(*this, *doc);
    CheckContext& ctx = *check;
    auto fail = [&](const std::string& path, const std::string& expected, const DataValue* found) {
        return Fail(rel + ": " + path + ": expected " + expected + ", found " + (found ? Describe(*found) : "nothing"));
    };
    // First pass: flatten the tree (parents first) and collect ids, so references can be checked. The
    // places come first and the document's objects are made once their number is known.
    struct Item {
        const DataValue* node;
        int parent;
        int siblingIndex;
    };
    std::vector<Item> order;
    // The places found so far become the document's objects (all of them at the end of the pass; on a
    // failure, those that an error line's path walks through).
    auto place = [&] {
        doc->objects.resize(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            doc->objects[i].parent = order[i].parent;
            doc->objects[i].siblingIndex = order[i].siblingIndex;
        }
    };
    // The path of an object that is not in `order` yet: the parent's path and the place under it.
    auto childPath = [&](int parent, size_t index) {
        place();
        return (parent < 0 ? std::string("/objects/") : doc->ObjectPath(parent) + "/children/") + std::to_string(index);
    };
    std::vector<Item> stack;
    for (size_t i = objects->Size(); i-- > 0;) stack.push_back({&(*objects)[i], -1, static_cast<int>(i)});
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        const DataValue& n = *it.node;
        if (!n.IsObject()) return fail(childPath(it.parent, static_cast<size_t>(it.siblingIndex)), "object", &n), nullptr;
        const int index = static_cast<int>(order.size());
        order.push_back(it);
        if (const DataValue* c = n.Find("children")) {
            if (!c->IsArray()) return place(), fail(doc->ObjectPath(index) + "/children", "array", c), nullptr;
            for (size_t i = c->Size(); i-- > 0;) stack.push_back({&(*c)[i], index, static_cast<int>(i)});
        }
    }
    place();
    std::vector<const DataValue*> nodes(order.size());
    for (size_t i = 0; i < order.size(); ++i) nodes[i] = order[i].node;
    std::vector<const DataValue*> componentLists(nodes.size(), nullptr);
    // Explicit ids go straight into the document's table, names after them (below). Each object's own id
    // is kept, to tell an entry made by an id from one made by a name. Every object adds at most two.
    doc->ids.Reserve(nodes.size());
    std::vector<const DataValue*> explicitIds;  // by object, where it has one
    for (size_t i = 0; i < nodes.size(); ++i) {
        const DataValue& n = *nodes[i];
        const int oi = static_cast<int>(i);
        auto& o = doc->objects[i];
        // One walk over the members finds every one of them (a key appears once: the reader rejects
        // repeats); the checks below then go in a fixed order, whatever the order of the members.
        const DataValue *name = nullptr, *idv = nullptr, *tag = nullptr, *layer = nullptr, *active = nullptr,
                        *transform = nullptr, *childList = nullptr;
        for (const DataValue& member : n) {
            const std::string_view k = member.Key();
            // The keys differ in length: one comparison each.
            const DataValue** slot = nullptr;
            switch (k.size()) {
                case 4: slot = SameAs(k, "name") ? &name : nullptr; break;
                case 2: slot = SameAs(k, "id") ? &idv : nullptr; break;
                case 3: slot = SameAs(k, "tag") ? &tag : nullptr; break;
                case 5: slot = SameAs(k, "layer") ? &layer : nullptr; break;
                case 6: slot = SameAs(k, "active") ? &active : nullptr; break;
                case 9: slot = SameAs(k, "transform") ? &transform : nullptr; break;
                case 10: slot = SameAs(k, "components") ? &componentLists[i] : nullptr; break;
                case 8: slot = SameAs(k, "children") ? &childList : nullptr; break;
                default: break;
            }
            if (slot)
                *slot = &member;
            else
                return Fail(rel + ": " + doc->ObjectPath(oi) + "/" + std::string(k) +
                            ": expected one of name, id, tag, layer, active, transform, components, children, found \"" +
                            std::string(k) + "\""),
                       nullptr;
        }
        if (!name || !name->IsString()) return fail(doc->ObjectPath(oi) + "/name", "string", name), nullptr;
        o.name = name->String();
        if (idv) {
            if (!idv->IsString()) return fail(doc->ObjectPath(oi) + "/id", "string", idv), nullptr;
            if (explicitIds.empty()) explicitIds.resize(nodes.size());
            explicitIds[i] = idv;
            if (!doc->ids.Emplace(idv->String(), oi).second)
                return Fail(rel + ": " + doc->ObjectPath(oi) + "/id: expected an id used once, found \"" +
                            std::string(idv->String()) + "\" a second time"),
                       nullptr;
        }
        if (tag) {
            if (!tag->IsString()) return fail(doc->ObjectPath(oi) + "/tag", "string", tag), nullptr;
            o.tag = tag->String();
        }
        if (layer) {
            const int named = layer->IsString() ? LayerByName(std::string(layer->String())) : -1;
            if (layer->IsInteger() && layer->Int64() >= 0 && layer->Int64() < 32) {
                o.layer = static_cast<int>(layer->Int64());
            } else if (named >= 0) {
                o.layer = named;
            } else {
                return fail(doc->ObjectPath(oi) + "/layer", "layer number 0 to 31 or a layer name", layer), nullptr;
            }
        }
        if (active) {
            if (!active->IsBool()) return fail(doc->ObjectPath(oi) + "/active", "boolean", active), nullptr;
            o.active = active->Bool();
        }
        if (transform) {
            if (!transform->IsObject()) return fail(doc->ObjectPath(oi) + "/transform", "object", transform), nullptr;
            ctx.place = {oi, -1};
            ctx.path.clear();
            LoadContext::PathScope scope(ctx, "transform");
            for (const DataValue& v : *transform) {
                const std::string_view k = v.Key();
                LoadContext::PathScope s(ctx, k);
                bool ok;
                if (k == "position") {
                    ok = FieldCodec<glm::vec3>::Read(v, o.position, ctx);
                } else if (k == "rotation") {
                    ok = FieldCodec<glm::quat>::Read(v, o.rotation, ctx);
                } else if (k == "scale") {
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
    for (size_t i = 0; i < doc->objects.size(); ++i) {
        const std::string_view name = doc->objects[i].name;
        auto [index, fresh] = doc->ids.Emplace(name, static_cast<int>(i));
        // Taken already: by an id (which keeps it), or by another object's name (then neither has it).
        const bool byId = !fresh && *index >= 0 && !explicitIds.empty() && explicitIds[static_cast<size_t>(*index)] &&
                          explicitIds[static_cast<size_t>(*index)]->String() == name;
        if (!fresh && !byId) *index = -1;
    }

    // Second pass: components, their fields and values, checked on a scratch instance of each type. The
    // scratch instances live until the references they hold have been checked.
    // The stores are sized for every component and field the document can hold, so that they never move
    // and the ranges taken from them stay valid.
    size_t componentCount = 0, fieldCount = 0;
    for (const DataValue* comps : componentLists) {
        if (!comps) continue;
        componentCount += comps->Size();
        for (const DataValue& cj : *comps) fieldCount += cj.Size();
    }
    doc->componentStore.reserve(componentCount);
    doc->fieldStore.reserve(fieldCount);
    std::vector<std::unique_ptr<Component>> scratches;
    scratches.reserve(componentCount);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const DataValue* comps = componentLists[i];
        if (!comps) continue;
        const int oi = static_cast<int>(i);
        if (!comps->IsArray()) return fail(doc->ObjectPath(oi) + "/components", "array", comps), nullptr;
        const size_t firstComponent = doc->componentStore.size();
        for (size_t ci = 0; ci < comps->Size(); ++ci) {
            const DataValue& cj = (*comps)[ci];
            auto path = [&] { return doc->ObjectPath(oi) + "/components/" + std::to_string(ci); };
            if (!cj.IsObject()) return fail(path(), "object", &cj), nullptr;
            const DataValue* type = cj.Find("type");
            if (!type || !type->IsString()) return fail(path() + "/type", "component type name", type), nullptr;
            const TypeInfo* info = TypeRegistry::Get().Find(type->String());
            if (!info) return fail(path() + "/type", "a registered component type", type), nullptr;
            const size_t firstField = doc->fieldStore.size();
            scratches.push_back(info->create());
            Component* scratch = scratches.back().get();
            ctx.path.clear();
            for (const DataValue& v : cj) {
                const std::string_view key = v.Key();
                if (key.size() == 4 && SameAs(key, "type")) continue;
                const FieldInfo* f = info->FindField(key);
                if (!f) {
                    const std::string k(key);
                    return Fail(rel + ": " + path() + "/" + k + ": expected a field of " + info->name + ", found \"" +
                                k + "\""),
                           nullptr;
                }
                ctx.place = {oi, static_cast<int>(ci), &v};
                if (!f->read(scratch, v, ctx)) return Fail(ctx.error()), nullptr;
                doc->fieldStore.push_back({f, &v});
            }
            doc->componentStore.push_back(
                {info, std::span<const TemplateDoc::FieldValue>(doc->fieldStore).subspan(firstField)});
        }
        doc->objects[i].components =
            std::span<const TemplateDoc::ProtoComponent>(doc->componentStore).subspan(firstComponent);
    }
    // Third pass: every reference against a stand-in of its target (an unattached object that takes the
    // scratch instances of its components: a fix-up looks only at their types), so "@id" that must name a
    // component finds one.
    std::vector<std::unique_ptr<GameObject>> standIns(doc->objects.size());
    const bool fixed = ctx.RunFixups([&](int target) {
        auto& standIn = standIns[static_cast<size_t>(target)];
        if (!standIn) {
            const auto& proto = doc->objects[static_cast<size_t>(target)];
            standIn = std::make_unique<GameObject>(nullptr, std::string(proto.name));
            standIn->ReserveComponents(proto.components.size());
            for (const auto& pc : proto.components) {
                const size_t k = static_cast<size_t>(&pc - doc->componentStore.data());  // scratches run in step
                standIn->AddComponent(std::move(scratches[k]), pc.type);
            }
        }
        return standIn.get();
    });
    if (!fixed) return Fail(ctx.error()), nullptr;
    const bool isTemplate = rel.rfind("templates/", 0) == 0;
    if (isTemplate) {
        size_t roots = 0;
        for (auto& o : doc->objects) roots += o.parent < 0;
        if (roots != 1)
            return Fail(rel + ": /objects: expected exactly one root object in a template, found " +
                        std::to_string(roots)),
                   nullptr;
    }
    TemplateDoc* out = doc.get();
    // A scene is built next: the scratch instances, which hold every field decoded, become the components
    // of that build, the stand-ins giving theirs back first. Templates are spawned later, if at all, and
    // build from the document as before, so that what they create comes after the scene's objects
    // (colliders keep their creation order: it orders contacts) and their copies stay alike in memory.
    if (!isTemplate) {
        std::vector<std::unique_ptr<Component>> lent;
        for (size_t t = 0; t < standIns.size(); ++t) {
            if (!standIns[t]) continue;
            lent.clear();
            standIns[t]->ReleaseComponents(lent);
            const size_t first = static_cast<size_t>(doc->objects[t].components.data() - doc->componentStore.data());
            for (size_t j = 0; j < lent.size(); ++j) scratches[first + j] = std::move(lent[j]);
        }
        standIns.clear();
        firstBuilds_[out] = std::make_unique<FirstBuild>(FirstBuild{std::move(scratches), std::move(check)});
    }
    docs_[rel] = std::move(doc);
    return out;
}

const AssetLibrary::CopyPlan* AssetLibrary::PlanFor(const TemplateDoc& doc) {
    if (&doc == lastPlanDoc_ && lastPlan_->ready) return lastPlan_;  // a volley spawns one template
    CopyPlan& plan = plans_[&doc];
    lastPlanDoc_ = &doc;
    lastPlan_ = &plan;  // the map's values stay where they are
    if (plan.ready) return &plan;
    if (++plan.builds < 2) return nullptr;
    // Each component's fields are decoded once more, into a fresh instance of its type (so that what a
    // field leaves unset keeps the type's own default), and their values kept. A field that refers to
    // objects of the document stays decoded per copy: its fix-up must point into that copy.
    for (size_t oi = 0; oi < doc.objects.size(); ++oi) {
        const auto& o = doc.objects[oi];
        for (size_t ci = 0; ci < o.components.size(); ++ci) {
            const auto& pc = o.components[ci];
            CopyPlan::Planned planned{pc.type->create(), std::vector<const FieldInfo*>(pc.fields.size())};
            Component* sample = planned.sample.get();
            for (size_t fi = 0; fi < pc.fields.size(); ++fi) {
                const auto& fv = pc.fields[fi];
                if (!fv.field->copy) continue;
                PlanContext ctx(*this, doc);
                ctx.place = {static_cast<int>(oi), static_cast<int>(ci)};
                LoadContext::PathScope scope(ctx, fv.value->Key());
                if (!fv.field->read(sample, *fv.value, ctx) || ctx.failed() || ctx.referenced) continue;
                planned.copied[fi] = fv.field;
            }
            plan.components.push_back(std::move(planned));
        }
    }
    plan.ready = true;
    return &plan;
}

bool AssetLibrary::Build(const TemplateDoc& doc, Scene& scene, std::vector<GameObject*>& out) {
    out.clear();
    out.reserve(doc.objects.size());
    std::unique_ptr<FirstBuild> first;
    if (!firstBuilds_.empty())  // spawning is frequent: most builds have nothing to look up
        if (auto it = firstBuilds_.find(&doc); it != firstBuilds_.end()) {
            first = std::move(it->second);
            firstBuilds_.erase(it);
        }
    const CopyPlan* plan = PlanFor(doc);
    size_t planIndex = 0, firstIndex = 0;
    BuildContext built(*this, doc);
    DocumentContext& ctx = first ? static_cast<DocumentContext&>(*first->check) : built;
    for (size_t oi = 0; oi < doc.objects.size() && !ctx.failed(); ++oi) {
        const auto& o = doc.objects[oi];
        GameObject* go = scene.CreateUnbuilt(std::string(o.name));
        go->tag = o.tag;
        go->layer = o.layer;
        if (!o.active) go->SetActive(false);
        Transform& t = go->transform();
        if (o.parent >= 0) t.SetParent(&out[static_cast<size_t>(o.parent)]->transform(), false);
        t.SetLocalPosition(o.position);
        t.SetLocalRotation(o.rotation);
        t.SetLocalScale(o.scale);
        out.push_back(go);
        go->ReserveComponents(o.components.size());
        for (size_t ci = 0; ci < o.components.size(); ++ci) {
            const auto& pc = o.components[ci];
            if (first) {
                go->AddComponent(std::move(first->components[firstIndex++]), pc.type);
                continue;
            }
            Component* c = go->AddComponent(pc.type->create(), pc.type);
            const CopyPlan::Planned* planned = plan ? &plan->components[planIndex++] : nullptr;
            ctx.path.clear();
            for (size_t fi = 0; fi < pc.fields.size(); ++fi) {
                if (planned && planned->copied[fi]) {
                    const FieldInfo& field = *planned->copied[fi];
                    field.copy(field, planned->sample.get(), c);
                    continue;
                }
                const auto& fv = pc.fields[fi];
                ctx.place = {static_cast<int>(oi), static_cast<int>(ci), fv.value};
                if (!fv.field->read(c, *fv.value, ctx)) break;
            }
            if (ctx.failed()) break;
        }
    }
    if (!ctx.failed()) ctx.RunFixups([&](int target) { return out[static_cast<size_t>(target)]; });
    if (ctx.failed()) {
        Fail(ctx.error());
        scene.DiscardUnbuilt(out);
        out.clear();
        return false;
    }
    return true;
}

GameObject* AssetLibrary::Instantiate(const TemplateDoc& doc, Scene& scene, const glm::vec3& position,
                                      const glm::quat& rotation, Transform* parent) {
    // The list of built objects comes from a pool: spawning is frequent, and Activate may spawn in turn.
    std::vector<GameObject*> built;
    if (!spareLists_.empty()) {
        built = std::move(spareLists_.back());
        spareLists_.pop_back();
    }
    GameObject* root = nullptr;
    if (Build(doc, scene, built) && !built.empty()) {
        root = built.front();
        if (parent) root->transform().SetParent(parent, false);
        root->transform().SetPositionAndRotation(position, rotation);
        // The root's activeInHierarchy follows its new parent.
        scene.Activate(built);
    }
    built.clear();
    spareLists_.push_back(std::move(built));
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
