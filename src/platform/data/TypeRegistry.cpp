#include "platform/data/TypeRegistry.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "platform/data/TemplateDoc.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace platform {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    auto it = fieldIndex.find(std::string(n));
    return it == fieldIndex.end() ? nullptr : &fields[it->second];
}

bool TypeInfo::Call(Component* c, std::string_view method) const {
    auto it = methods.find(std::string(method));
    if (it == methods.end()) return false;
    it->second(c);
    return true;
}

bool TypeInfo::Send(Component* c, std::string_view method, const std::string& arg) const {
    auto it = messages.find(std::string(method));
    if (it == messages.end()) return false;
    it->second(c, arg);
    return true;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Insert(TypeInfo info) {
    // Registering twice (each test fixture registers the game's types) keeps the first entry.
    if (auto it = byName_.find(info.name); it != byName_.end()) return *it->second;
    for (size_t i = 0; i < info.fields.size(); ++i) info.fieldIndex[info.fields[i].name] = i;
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    byType_[raw->type] = raw;
    byName_[raw->name] = std::move(owned);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(std::type_index t) const {
    const TypeInfo* info = Find(t);
    return info ? info->name : std::string(t.name());
}

// ---- loader helpers ----

std::string LoadContext::PathText() const {
    std::string p;
    if (pathPrefix) p += "/" + *pathPrefix;
    for (const auto& s : path) p += "/" + s;
    return p.empty() ? "/" : p;
}

std::string DescribeValue(const nlohmann::json& v) {
    std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (s.size() > 60) {
        size_t cut = 57;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xc0) == 0x80) --cut;  // not inside a character
        s = s.substr(0, cut) + "...";
    }
    return s;
}

bool ReadFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

bool LoadContext::Fail(std::string_view expected, const nlohmann::json& found) {
    return FailMessage("expected " + std::string(expected) + ", found " + DescribeValue(found));
}

bool LoadContext::FailMessage(std::string_view message) {
    if (!failed_) {
        failed_ = true;
        error_ = file + ": " + PathText() + ": " + std::string(message);
    }
    return false;
}

Component* FindComponentForRef(GameObject* go, const std::type_info& type, bool (*matches)(Component*)) {
    const TypeInfo* wanted = TypeRegistry::Get().Find(std::type_index(type));
    for (const auto& c : go->components()) {
        if (matches && matches(c.get())) return c.get();
        if (std::type_index(typeid(*c)) == std::type_index(type)) return c.get();
        if (wanted && wanted->isInstance(c.get())) return c.get();
    }
    return nullptr;
}

std::string TypeNameForRef(const std::type_info& type) { return TypeRegistry::Get().NameOf(std::type_index(type)); }

bool ReadReferenceId(const nlohmann::json& v, std::string& id, LoadContext& ctx) {
    const std::string* s = v.is_string() ? &v.get_ref<const std::string&>() : nullptr;
    if (!s || s->size() < 2 || (*s)[0] != '@') return ctx.Fail("reference \"@id\" or null", v);
    id.assign(*s, 1);
    return true;
}

bool FieldCodec<glm::quat>::Read(const nlohmann::json& v, glm::quat& out, LoadContext& ctx) {
    glm::vec3 e{0.0f};
    if (!ReadFloats<3>(v, &e.x, ctx, 3)) return false;
    out = QuatFromEuler(e);
    return true;
}

bool FieldCodec<Color>::Read(const nlohmann::json& v, Color& out, LoadContext& ctx) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {1, 1, 1, 1};
            for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                const int hi = hex(s[i]), lo = hex(s[i + 1]);
                if (hi < 0 || lo < 0) return ctx.Fail("colour \"#rrggbb\" or [r, g, b, a]", v);
                ch[k] = (hi * 16 + lo) / 255.0f;
            }
            out = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        return ctx.Fail("colour \"#rrggbb\" or [r, g, b, a]", v);
    }
    float c[4] = {1, 1, 1, 1};
    if (!ReadFloats<4>(v, c, ctx, 3)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool FieldCodec<TemplateRef>::Read(const nlohmann::json& v, TemplateRef& out, LoadContext& ctx) {
    if (v.is_null()) {
        out = {};
        return true;
    }
    if (!v.is_string() || v.get<std::string>().empty()) return ctx.Fail("template name", v);
    const std::string name = v.get<std::string>();
    ctx.templateProblem.clear();
    const TemplateDoc* doc = ctx.FindTemplate(name);
    if (!doc)
        return ctx.FailMessage(ctx.templateProblem.empty() ? "expected an existing template, found \"" + name + "\""
                                                           : ctx.templateProblem);
    out = {name, doc};
    return true;
}

bool FieldCodec<EventList>::Read(const nlohmann::json& v, EventList& out, LoadContext& ctx) {
    if (!v.is_array()) return ctx.Fail("array of {\"target\": \"@id\", \"component\": \"Type\", \"method\": \"Name\"}", v);
    out.calls.assign(v.size(), {});
    for (size_t i = 0; i < v.size(); ++i) {
        LoadContext::PathScope scope(ctx, std::to_string(i));
        const auto& e = v[i];
        if (!e.is_object() || !e.contains("target") || !e.contains("component") || !e.contains("method") ||
            !e["component"].is_string() || !e["method"].is_string())
            return ctx.Fail("{\"target\": \"@id\", \"component\": \"Type\", \"method\": \"Name\"}", e);
        const TypeInfo* type = TypeRegistry::Get().Find(e["component"].get<std::string>());
        if (!type) return ctx.Fail("a registered component type", e["component"]);
        const std::string method = e["method"].get<std::string>();
        if (!type->methods.count(method))
            return ctx.FailMessage("expected a method of " + type->name + ", found \"" + method + "\"");
        out.calls[i].method = method;
        if (!ReadEventTarget(e["target"], *type, out.calls[i].target, ctx)) return false;
    }
    return true;
}

bool ReadEventTarget(const nlohmann::json& v, const TypeInfo& type, Handle<Component>& target, LoadContext& ctx) {
    LoadContext::PathScope t(ctx, "target");
    std::string id;
    if (!ReadReferenceId(v, id, ctx)) return false;
    Handle<Component>* slot = &target;
    const TypeInfo* wanted = &type;
    return ctx.AddReference(id, [slot, wanted, id](GameObject* go, LoadContext& c) {
        for (const auto& comp : go->components())
            if (wanted->isInstance(comp.get())) {
                *slot = comp.get();
                return true;
            }
        return c.FailMessage("expected a reference to an object with a " + wanted->name + ", found \"@" + id + "\"");
    });
}

void EventList::Invoke() const {
    for (const auto& call : calls) {
        Component* c = call.target.Get();
        if (!c) continue;  // the target was destroyed: nothing to call
        if (!c->type() || !c->type()->Call(c, call.method))
            Log::Error("event call " + call.method + ": the target has no such method");
    }
    for (const auto& fn : listeners) fn();
}

bool ReadFields(const std::vector<FieldInfo>& fields, void* object, const nlohmann::json& v, LoadContext& ctx,
                std::string_view typeName) {
    if (!v.is_object()) return ctx.Fail("object", v);
    for (auto& [k, val] : v.items()) {
        const FieldInfo* f = nullptr;
        for (const auto& fi : fields)
            if (fi.name == k) f = &fi;
        LoadContext::PathScope scope(ctx, k);
        if (!f) return ctx.FailMessage("expected a field of the " + std::string(typeName) + ", found \"" + k + "\"");
        if (!f->read(object, val, ctx)) return false;
    }
    return true;
}

}  // namespace platform
