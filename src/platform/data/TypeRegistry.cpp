/*
 * Keeps one entry per registered component type and turns values of a data document into C++
 * fields, references and event calls. Registration goes through Insert, which builds the name and
 * type look-ups that the readers, NameOf and the reference search rely on, so a type must be
 * registered before a document names it. Readers return false on bad input and leave the text in
 * the LoadContext, where path scopes supply the position. References to objects are handed to the
 * context as callbacks that search an object's components.
 */
#include "platform/data/TypeRegistry.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "platform/data/TemplateDoc.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace platform {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    const size_t* index = fieldIndex.Find(n);
    return index ? &fields[*index] : nullptr;
}

// The stored function casts c to the described type without a check, so c must be an instance of
// this type. False means that the name is unknown; it says nothing about how the method went.
bool TypeInfo::Call(Component* c, std::string_view method) const {
    auto it = methods.find(method);
    if (it == methods.end()) return false;
    it->second(c);
    return true;
}

bool TypeInfo::Send(Component* c, std::string_view method, const std::string& arg) const {
    auto it = messages.find(method);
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
    // The entry gets its final heap address before anything is indexed: the keys of fieldIndex and
    // lookup_ are views of its strings, and moving a TypeInfo afterwards could leave them
    // dangling. Moving the unique_ptr into byName_ does not move the entry.
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    byType_[raw->type] = raw;
    // Emplace keeps the value of a name already present, so the assignment makes the last field of
    // that name win, as in ReadFields. With "a" at positions 0 and 2, the index ends up holding 2.
    for (size_t i = 0; i < raw->fields.size(); ++i) *raw->fieldIndex.Emplace(raw->fields[i].name, i).first = i;
    lookup_.Emplace(raw->name, raw);
    byName_[raw->name] = std::move(owned);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    // The table stores pointers, so a hit is a pointer to a slot's value; it is copied out because
    // a later registration may rehash the slots.
    const TypeInfo* const* info = lookup_.Find(name);
    return info ? *info : nullptr;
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
    AppendPathPrefix(p);
    for (const PathSegment& s : path) {
        p += '/';
        if (s.index == PathSegment::kKey)
            p += s.key;
        else
            p += std::to_string(s.index);
    }
    return p.empty() ? "/" : p;
}

std::string DescribeValue(const DataValue& v) {
    std::string s = v.Dump();
    if (s.size() > 60) {
        // 57 bytes plus the three dots make the limit of 60. If a three-byte UTF-8 character fills
        // bytes 56 to 58, s[57] is a continuation byte, so the cut moves back to 56 and drops the
        // character whole.
        size_t cut = 57;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xc0) == 0x80) --cut;  // not inside a character
        s = s.substr(0, cut) + "...";
    }
    return s;
}

bool ReadFloat(const DataValue& v, float& out) {
    if (!v.IsNumber()) return false;
    const double d = v.Double();
    // Written as a negated "in range" so that NaN, which fails every comparison, is rejected along
    // with the infinities and values such as 1e39 that no float can hold.
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

bool LoadContext::Fail(std::string_view expected, const DataValue& found) {
    return FailMessage("expected " + std::string(expected) + ", found " + DescribeValue(found));
}

bool LoadContext::FailMessage(std::string_view message) {
    // Only the first failure is kept, with the path as it stands at that moment; callers that pass
    // the false upwards can't overwrite it with a vaguer message.
    if (!failed_) {
        failed_ = true;
        error_ = file + ": " + PathText() + ": " + std::string(message);
    }
    return false;
}

Component* FindComponentForRef(GameObject* go, const std::type_info& type, bool (*matches)(Component*)) {
    // The registry is asked only when a component fails the cheaper tests (the first one usually passes).
    const TypeInfo* wanted = nullptr;
    // Remembers that the registry was asked even when it had no entry, so an unregistered type
    // costs one look-up, not one per component. The isInstance test is what also accepts
    // components derived from the wanted type.
    bool looked = false;
    for (const auto& c : go->components()) {
        if (matches && matches(c.get())) return c.get();
        if (std::type_index(typeid(*c)) == std::type_index(type)) return c.get();
        if (!looked) {
            wanted = TypeRegistry::Get().Find(std::type_index(type));
            looked = true;
        }
        if (wanted && wanted->isInstance(c.get())) return c.get();
    }
    return nullptr;
}

std::string TypeNameForRef(const std::type_info& type) { return TypeRegistry::Get().NameOf(std::type_index(type)); }

bool ReadReferenceId(const DataValue& v, std::string& id, LoadContext& ctx) {
    const std::string_view s = v.String();
    // A lone "@" is too short, and null fails here as well, so a caller that permits null has to
    // test for it first. On failure id is left as it was.
    if (!v.IsString() || s.size() < 2 || s[0] != '@') return ctx.Fail("reference \"@id\" or null", v);
    id.assign(s.substr(1));
    return true;
}

bool FieldCodec<glm::quat>::Read(const DataValue& v, glm::quat& out, LoadContext& ctx) {
    glm::vec3 e{0.0f};
    if (!ReadFloats<3>(v, &e.x, ctx, 3)) return false;
    out = QuatFromEuler(e);
    return true;
}

bool FieldCodec<Color>::Read(const DataValue& v, Color& out, LoadContext& ctx) {
    if (v.IsString()) {
        const std::string_view s = v.String();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1 and is overwritten only by the nine-character form. "#ff8000"
            // gives 255/255, 128/255 and 0/255, that is 1, about 0.502 and 0, with alpha 1. Both
            // accepted lengths are odd, so s[i + 1] stays inside the string.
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

bool FieldCodec<TemplateRef>::Read(const DataValue& v, TemplateRef& out, LoadContext& ctx) {
    if (v.IsNull()) {
        out = {};
        return true;
    }
    if (!v.IsString() || v.String().empty()) return ctx.Fail("template name", v);
    const std::string name(v.String());
    // Cleared so that a problem left by an earlier look-up is not reported for this name.
    ctx.templateProblem.clear();
    const TemplateDoc* doc = ctx.FindTemplate(name);
    if (!doc)
        return ctx.FailMessage(ctx.templateProblem.empty() ? "expected an existing template, found \"" + name + "\""
                                                           : ctx.templateProblem);
    out = {name, doc};
    return true;
}

bool FieldCodec<EventList>::Read(const DataValue& v, EventList& out, LoadContext& ctx) {
    if (!v.IsArray()) return ctx.Fail(std::string("array of ") + kEventCallShape, v);
    // Sized once before the loop because ReadEventTarget hands out the address of each call's
    // target; growing the vector later would move those targets.
    out.calls.assign(v.Size(), {});
    for (size_t i = 0; i < v.Size(); ++i) {
        LoadContext::PathScope scope(ctx, i);
        EventCallParts call;
        if (!ReadEventCallParts(v[i], call, ctx)) return false;
        if (!call.type->methods.count(call.method))
            return ctx.FailMessage("expected a method of " + call.type->name + ", found \"" + call.method + "\"");
        out.calls[i].method = call.method;
        if (!ReadEventTarget(*call.target, *call.type, out.calls[i].target, ctx)) return false;
    }
    return true;
}

bool ReadEventCallParts(const DataValue& e, EventCallParts& out, LoadContext& ctx) {
    const DataValue* target = e.Find("target");
    const DataValue* component = e.Find("component");
    const DataValue* method = e.Find("method");
    if (!target || !component || !method || !component->IsString() || !method->IsString())
        return ctx.Fail(kEventCallShape, e);
    out.type = TypeRegistry::Get().Find(component->String());
    if (!out.type) return ctx.Fail("a registered component type", *component);
    out.method = std::string(method->String());
    // Points into e, so the parts are usable only while the document's value lives.
    out.target = target;
    return true;
}

bool ReadEventTarget(const DataValue& v, const TypeInfo& type, Handle<Component>& target, LoadContext& ctx) {
    LoadContext::PathScope t(ctx, "target");
    std::string id;
    if (!ReadReferenceId(v, id, ctx)) return false;
    Handle<Component>* slot = &target;
    const TypeInfo* wanted = &type;
    // The id is captured by copy, as the local string ends with this function, while slot is a
    // bare address: the target must stay in place until the callback has run. The first matching
    // component in the object's order is taken.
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
        // A failed call is logged and the loop goes on, so the remaining calls and the listeners
        // still run.
        if (!c->type() || !c->type()->Call(c, call.method))
            Log::Error("event call " + call.method + ": the target has no such method");
    }
    for (const auto& fn : listeners) fn();
}

// Fields absent from v keep their present value, while an unknown key is an error. Values are
// written as they are read, so after a failure the object may be partly filled.
bool ReadFields(const std::vector<FieldInfo>& fields, void* object, const DataValue& v, LoadContext& ctx,
                std::string_view typeName) {
    if (!v.IsObject()) return ctx.Fail("object", v);
    for (const DataValue& val : v) {
        const std::string_view k = val.Key();
        const FieldInfo* f = nullptr;
        for (const auto& fi : fields)
            if (fi.name == k) f = &fi;
        // Entered before the unknown-field check so that this error's path also ends in the
        // offending key.
        LoadContext::PathScope scope(ctx, k);
        if (!f)
            return ctx.FailMessage("expected a field of the " + std::string(typeName) + ", found \"" + std::string(k) +
                                   "\"");
        if (!f->read(object, val, ctx)) return false;
    }
    return true;
}

}  // namespace platform
