#pragma once
// Identity and weak references for everything that lives in a scene.
//
// Every GameObject and Component registers in one process-wide slot table and gets an id made of a slot
// index and a generation. A Handle<T> stores only that id; Get() returns the object while it lives and
// nullptr once it has been destroyed (the slot's generation moved on), so game code can keep references
// across frames and ask "is it still there?" without ever holding a dangling pointer.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never issued: a zero id is the null id
    bool IsNull() const { return generation == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // Looks an id up in the slot table: the live object, or nullptr.
    static Object* Resolve(ObjectId id);
    static uint32_t LiveCount();

private:
    ObjectId id_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

private:
    ObjectId id_;
};

}  // namespace platform
