/*
 * Hands out ids from a shared slot table and turns them back into live objects. The constructor
 * takes a free slot or appends one, the destructor empties it and raises its generation, and
 * Resolve accepts an id only while its generation still matches. The table has no locking, so
 * calls must not overlap between threads.
 */
#include "platform/scene/Object.h"

#include <cassert>
#include <vector>

namespace platform {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays unused so that no live id has index 0
    std::vector<uint32_t> freeList;
    uint32_t live = 0;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    Slot& s = t.slots[index];
    s.object = this;
    id_ = ObjectId{index, s.generation};
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.slots[id_.index];
    assert(s.object == this);
    s.object = nullptr;
    // Id {5, 1} goes stale here: the next object in slot 5 gets {5, 2}, and Resolve rejects the
    // old one.
    if (++s.generation == 0) s.generation = 1;  // wrap past the null generation
    t.freeList.push_back(id_.index);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.IsNull()) return nullptr;
    const SlotTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

uint32_t Object::LiveCount() { return Table().live; }

}  // namespace platform
