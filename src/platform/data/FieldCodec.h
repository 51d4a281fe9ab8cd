#pragma once
// How each kind of field is read from JSON. Supported: bool, 32-bit integers, floats, strings, vectors
// ([x, y(, z(, w))]), colours, rotations (Euler degrees [x, y, z]), enums (by name), references to objects
// and components in the same document ("@id"), template references (by name), event lists (buttons),
// plain records with their own Describe, and std::vector of any of these.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/DataValue.h"
#include "platform/scene/Object.h"

namespace platform {

class GameObject;
struct FieldInfo;
class Component;
class TemplateDoc;
template <class C> class FieldList;
template <class S> const FieldList<S>& RecordFields();

// RGBA, 0..1. Documents write [r, g, b(, a)] or "#rrggbb(aa)".
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color FromHex(uint32_t rgb, float a = 1.0f) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
};

// A template (spawnable document) named in data: resolved and validated when the referring document loads.
struct TemplateRef {
    std::string name;
    const TemplateDoc* doc = nullptr;
    explicit operator bool() const { return doc != nullptr; }
};

// A list of (target component, method name) calls, the wiring of buttons and toggles in the scene.
struct EventCall {
    Handle<Component> target;
    std::string method;
};
struct EventList {
    std::vector<EventCall> calls;
    std::vector<std::function<void()>> listeners;  // added from code
    void AddListener(std::function<void()> fn) { listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners.clear(); }
    void Invoke() const;
};

// Enum names for the loader: specialise EnumNames<E>::values as a list of {name, value}.
template <class E>
struct EnumNames;

// The state of one document load: where we are (for error lines) and the references to fix up once every
// object of the document exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Reports "file: path: expected X, found Y" (once; later errors of the same load are dropped).
    bool Fail(std::string_view expected, const DataValue& found);
    bool FailMessage(std::string_view message);
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

    std::string file;
    // JSON path of the value being read: a prefix that the context knows how to write (the object and the
    // component being read) followed by segments, keys or array indices. Nothing of it is turned into text
    // unless an error line needs it: a document load reads thousands of values and fails at most once.
    struct PathSegment {
        static constexpr size_t kKey = SIZE_MAX;
        std::string_view key;  // points into the document or at a literal, which outlive the load
        size_t index = kKey;   // an array index, or kKey for a key
    };
    std::vector<PathSegment> path;
    std::string PathText() const;

    struct PathScope {
        PathScope(LoadContext& c, std::string_view key) : ctx(c) { ctx.path.push_back({key}); }
        PathScope(LoadContext& c, const char* key) : PathScope(c, std::string_view(key)) {}
        PathScope(LoadContext& c, size_t index) : ctx(c) { ctx.path.push_back({{}, index}); }
        // A segment keeps no text of its own, so a temporary string would leave it dangling.
        PathScope(LoadContext& c, std::string&& key) = delete;
        ~PathScope() { ctx.path.pop_back(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;
        LoadContext& ctx;
    };

    // Reference fix-ups, run after all objects are built. The resolver receives the referenced object.
    using Fixup = std::function<bool(GameObject* target, LoadContext& ctx)>;
    virtual bool AddReference(const std::string& id, Fixup fixup) = 0;
    // Null when the template cannot be used; templateProblem then says why, as "expected X, found Y".
    virtual const TemplateDoc* FindTemplate(const std::string& name) = 0;
    std::string templateProblem;
    virtual int LayerByName(const std::string& name) const = 0;

protected:
    // Writes the part of the path in front of the segments ("/objects/2/components/0"); none by default.
    virtual void AppendPathPrefix(std::string& out) const { (void)out; }

    bool failed_ = false;
    std::string error_;
};

// Finds the first component of a C++ type on an object; resolves through the type registry's names for
// error lines. Defined in FieldCodec.cpp.
Component* FindComponentForRef(GameObject* go, const std::type_info& type,
                               bool (*matches)(Component*) = nullptr);
std::string TypeNameForRef(const std::type_info& type);

// A JSON value as it appears in an error line: compact, cut at about 60 bytes (on a character boundary).
std::string DescribeValue(const DataValue& v);

template <class M, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(M) == 0, "no FieldCodec for this field type");
};

template <>
struct FieldCodec<bool> {
    static bool Read(const DataValue& v, bool& out, LoadContext& ctx) {
        if (!v.IsBool()) return ctx.Fail("boolean", v);
        out = v.Bool();
        return true;
    }
};

template <>
struct FieldCodec<int32_t> {
    static bool Read(const DataValue& v, int32_t& out, LoadContext& ctx) {
        // Unsigned first: a value above the int64 range would wrap when read as signed.
        if (v.IsUnsigned()) {
            if (v.Uint64() > static_cast<uint64_t>(INT32_MAX)) return ctx.Fail("32-bit integer", v);
            out = static_cast<int32_t>(v.Uint64());
            return true;
        }
        if (v.IsInteger()) {
            const int64_t x = v.Int64();
            if (x < INT32_MIN || x > INT32_MAX) return ctx.Fail("32-bit integer", v);
            out = static_cast<int32_t>(x);
            return true;
        }
        return ctx.Fail("integer", v);
    }
};

// A JSON number that fits a float (converting a larger one is undefined behaviour, and an infinity in a
// speed or a position would spread through the simulation).
bool ReadFloat(const DataValue& v, float& out);

template <>
struct FieldCodec<float> {
    static bool Read(const DataValue& v, float& out, LoadContext& ctx) {
        if (!ReadFloat(v, out)) return ctx.Fail("number", v);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const DataValue& v, std::string& out, LoadContext& ctx) {
        if (!v.IsString()) return ctx.Fail("string", v);
        out = std::string(v.String());
        return true;
    }
};

template <int N>
inline bool ReadFloats(const DataValue& v, float* out, LoadContext& ctx, int minCount) {
    if (!v.IsArray() || static_cast<int>(v.Size()) < minCount || v.Size() > static_cast<size_t>(N))
        return ctx.Fail(N == minCount ? "array of " + std::to_string(N) + " numbers"
                                      : "array of " + std::to_string(minCount) + " to " + std::to_string(N) +
                                            " numbers",
                        v);
    for (size_t i = 0; i < v.Size(); ++i) {
        if (!ReadFloat(v[i], out[i])) {
            LoadContext::PathScope scope(ctx, i);
            return ctx.Fail("number", v[i]);
        }
    }
    return true;
}

template <>
struct FieldCodec<glm::vec2> {
    static bool Read(const DataValue& v, glm::vec2& out, LoadContext& ctx) {
        return ReadFloats<2>(v, &out.x, ctx, 2);
    }
};
template <>
struct FieldCodec<glm::vec3> {
    static bool Read(const DataValue& v, glm::vec3& out, LoadContext& ctx) {
        return ReadFloats<3>(v, &out.x, ctx, 3);
    }
};
template <>
struct FieldCodec<glm::vec4> {
    static bool Read(const DataValue& v, glm::vec4& out, LoadContext& ctx) {
        return ReadFloats<4>(v, &out.x, ctx, 4);
    }
};

template <>
struct FieldCodec<glm::quat> {
    static bool Read(const DataValue& v, glm::quat& out, LoadContext& ctx);
};

template <>
struct FieldCodec<Color> {
    static bool Read(const DataValue& v, Color& out, LoadContext& ctx);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const DataValue& v, E& out, LoadContext& ctx) {
        if (v.IsString()) {
            for (const auto& [n, val] : EnumNames<E>::values)
                if (v.String() == n) {
                    out = val;
                    return true;
                }
        }
        if (v.IsInteger()) {
            for (const auto& [n, val] : EnumNames<E>::values)
                if (static_cast<int64_t>(val) == v.Int64()) {
                    out = val;
                    return true;
                }
        }
        std::string names;
        for (const auto& [n, val] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(n);
        return ctx.Fail("one of " + names, v);
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const DataValue& v, TemplateRef& out, LoadContext& ctx);
};

bool ReadReferenceId(const DataValue& v, std::string& id, LoadContext& ctx);
struct TypeInfo;
// Reads the "@id" target of an event call and binds it, once the document is built, to the first
// component of that type on the object.
bool ReadEventTarget(const DataValue& v, const TypeInfo& type, Handle<Component>& target, LoadContext& ctx);
// One event call {"target": "@id", "component": "Type", "method": "Name"}: the component type must be
// registered; the method and the target are left to the caller, which knows what kind of call it wires.
inline constexpr const char* kEventCallShape = "{\"target\": \"@id\", \"component\": \"Type\", \"method\": \"Name\"}";
struct EventCallParts {
    const TypeInfo* type = nullptr;
    std::string method;
    const DataValue* target = nullptr;
};
bool ReadEventCallParts(const DataValue& e, EventCallParts& out, LoadContext& ctx);

template <class T>
struct FieldCodec<Handle<T>> {
    static bool Read(const DataValue& v, Handle<T>& out, LoadContext& ctx) {
        if (v.IsNull()) {
            out.Reset();
            return true;
        }
        std::string id;
        if (!ReadReferenceId(v, id, ctx)) return false;
        Handle<T>* slot = &out;
        // Two pointers, small enough to be stored without an allocation; the value (in the document, which
        // outlives the load) gives the id back for an error line.
        const DataValue* value = &v;
        return ctx.AddReference(id, [slot, value](GameObject* target, LoadContext& c) {
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = target;
                return true;
            } else {
                // The match is a dynamic_cast so that a reference to a base type (any Collider) finds the
                // derived component (a BoxCollider) even when the base type itself is not registered.
                Component* comp = FindComponentForRef(target, typeid(T), [](Component* c) {
                    return dynamic_cast<T*>(c) != nullptr;
                });
                if (!comp)
                    return c.FailMessage("expected a reference to an object with a " + TypeNameForRef(typeid(T)) +
                                         ", found " + value->Dump());
                *slot = static_cast<T*>(comp);
                return true;
            }
        });
    }
};

template <>
struct FieldCodec<EventList> {
    static bool Read(const DataValue& v, EventList& out, LoadContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const DataValue& v, std::vector<T>& out, LoadContext& ctx) {
        if (!v.IsArray()) return ctx.Fail("array", v);
        out.clear();
        out.resize(v.Size());  // sized up front: reference fix-ups point into the elements
        for (size_t i = 0; i < v.Size(); ++i) {
            LoadContext::PathScope scope(ctx, i);
            if (!FieldCodec<T>::Read(v[i], out[i], ctx)) return false;
        }
        return true;
    }
};

// Reads a JSON object into a record or component through its field list; unknown keys are errors.
bool ReadFields(const std::vector<FieldInfo>& fields, void* object, const DataValue& v, LoadContext& ctx,
                std::string_view typeName);

template <class S>
    requires requires(FieldList<S>& f) { S::Describe(f); }
struct FieldCodec<S> {
    static bool Read(const DataValue& v, S& out, LoadContext& ctx) {
        return ReadFields(RecordFields<S>().fields(), &out, v, ctx, "record");
    }
};

}  // namespace platform
