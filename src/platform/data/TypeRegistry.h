#pragma once
// The serialized-field registry: which component types exist, how to create them, which of their fields a
// data document may set, and which of their methods can be called by name (buttons, timed calls, host
// messages).
//
// Each component type describes itself once:
//     static void Describe(FieldList<EnemyHealth>& f) { f.Add("health", &EnemyHealth::health); }
// and is registered by name: TypeRegistry::Get().Register<EnemyHealth>("EnemyHealth"). Plain records used
// inside components (catalogue entries and the like) describe themselves the same way.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/data/NameTable.h"
#include "platform/scene/Component.h"

namespace platform {

class LoadContext;
class DataValue;

struct FieldInfo {
    std::string name;
    // Reads the JSON value into the field of `object`; reports problems through the context.
    std::function<bool(void* object, const DataValue& value, LoadContext& ctx)> read;
    // Copies the field from one object of the type to another: spawning a template copies the values
    // decoded once into a sample instead of decoding the document again. A plain function of the member's
    // type, with the member pointer kept in `member` (one small function per field, no closures: the web
    // build is downloaded). Null for a field whose type cannot be copied.
    void (*copy)(const FieldInfo& field, const void* from, void* to) = nullptr;
    alignas(std::max_align_t) unsigned char member[2 * sizeof(void*)] = {};
};

template <class C>
class FieldList {
public:
    template <class M>
    FieldList& Add(const char* name, M C::*member);
    const std::vector<FieldInfo>& fields() const { return fields_; }
    std::vector<FieldInfo>& fields() { return fields_; }

    // Methods callable by name (parameterless) and host messages (one string argument).
    FieldList& Method(const char* name, void (C::*fn)());
    FieldList& Message(const char* name, void (C::*fn)(const std::string&));
    FieldList& Message(const char* name, void (C::*fn)(std::string));

    std::unordered_map<std::string, std::function<void(void*)>> methods;
    std::unordered_map<std::string, std::function<void(void*, const std::string&)>> messages;

private:
    std::vector<FieldInfo> fields_;
};

// Hashing for maps keyed by name that are looked up with a string_view (a key read from a document),
// so a look-up builds no string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    NameTable<size_t> fieldIndex;  // names point into `fields`: filled once the registry holds the entry
    NameMap<std::function<void(Component*)>> methods;
    NameMap<std::function<void(Component*, const std::string&)>> messages;
    std::function<bool(const Component*)> isInstance;
    bool wantsUpdate = true;
    bool wantsFixedUpdate = true;
    bool wantsLateUpdate = true;

    const FieldInfo* FindField(std::string_view n) const;
    // Runs a named parameterless method; false when the type has none of that name.
    bool Call(Component* c, std::string_view method) const;
    bool Send(Component* c, std::string_view method, const std::string& arg) const;
};

template <class T>
concept Describable = requires(FieldList<T>& f) { T::Describe(f); };

class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <class T>
    TypeInfo& Register(const char* name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index t) const;
    template <class T> const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }
    // The registered name of a C++ type, for error lines ("object has no Slider").
    std::string NameOf(std::type_index t) const;

private:
    TypeInfo& Insert(TypeInfo info);
    NameMap<std::unique_ptr<TypeInfo>> byName_;
    NameTable<const TypeInfo*> lookup_;  // the same by name, for the loader's look-ups (names point into byName_)
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Describes a plain record type once (its own FieldList, built on first use).
template <class S>
const FieldList<S>& RecordFields() {
    static const FieldList<S> list = [] {
        FieldList<S> f;
        S::Describe(f);
        return f;
    }();
    return list;
}

}  // namespace platform

#include "platform/data/FieldCodec.h"

namespace platform {

template <class C>
template <class M>
FieldList<C>& FieldList<C>::Add(const char* name, M C::*member) {
    FieldInfo info{name, [member](void* obj, const DataValue& v, LoadContext& ctx) {
                       return FieldCodec<M>::Read(v, static_cast<C*>(obj)->*member, ctx);
                   }};
    if constexpr (std::is_copy_assignable_v<M>) {
        using Member = M C::*;
        static_assert(sizeof(Member) <= sizeof(info.member) && std::is_trivially_copyable_v<Member>);
        std::memcpy(info.member, &member, sizeof(Member));
        info.copy = [](const FieldInfo& field, const void* from, void* to) {
            Member m;
            std::memcpy(&m, field.member, sizeof(Member));
            static_cast<C*>(to)->*m = static_cast<const C*>(from)->*m;
        };
    }
    fields_.push_back(std::move(info));
    return *this;
}

template <class C>
FieldList<C>& FieldList<C>::Method(const char* name, void (C::*fn)()) {
    methods[name] = [fn](void* obj) { (static_cast<C*>(obj)->*fn)(); };
    return *this;
}

template <class C>
FieldList<C>& FieldList<C>::Message(const char* name, void (C::*fn)(const std::string&)) {
    messages[name] = [fn](void* obj, const std::string& s) { (static_cast<C*>(obj)->*fn)(s); };
    return *this;
}

template <class C>
FieldList<C>& FieldList<C>::Message(const char* name, void (C::*fn)(std::string)) {
    messages[name] = [fn](void* obj, const std::string& s) { (static_cast<C*>(obj)->*fn)(s); };
    return *this;
}

template <class T>
TypeInfo& TypeRegistry::Register(const char* name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info;
    info.name = name;
    info.type = std::type_index(typeid(T));
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    info.wantsUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info.wantsFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    info.wantsLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    if constexpr (Describable<T>) {
        FieldList<T> f;
        T::Describe(f);
        info.fields = std::move(f.fields());
        // The stored functions take the record pointer as void*; cast through T so the address is right.
        for (auto& [n, fn] : f.methods)
            info.methods[n] = [fn = fn](Component* c) { fn(static_cast<T*>(c)); };
        for (auto& [n, fn] : f.messages)
            info.messages[n] = [fn = fn](Component* c, const std::string& s) { fn(static_cast<T*>(c), s); };
    }
    return Insert(std::move(info));
}

}  // namespace platform
