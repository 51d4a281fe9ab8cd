#include "platform/scene/Component.h"

#include <mutex>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

// Slabs per size class (multiples of 16 bytes up to kMaxPooled), carved in order, freed slots reused first.
// Never returned to the system: a game's component count climbs to a plateau and stays there. Under
// AddressSanitizer every component comes from the general heap, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define COMPONENT_POOL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)  // clang's way of saying it
#define COMPONENT_POOL_UNDER_ASAN 1
#endif
#endif
#if defined(COMPONENT_POOL_UNDER_ASAN)
constexpr bool kPoolComponents = false;
#else
constexpr bool kPoolComponents = true;
#endif
constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 512;
constexpr std::size_t kSlabBytes = 64 * 1024;

class ComponentPool {
public:
    void* Allocate(std::size_t size) {
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        const std::size_t bytes = cls * kGranule;
        std::lock_guard lock(mutex_);
        SizeClass& sc = classes_[cls];
        if (sc.freeList) {
            void* p = sc.freeList;
            sc.freeList = *static_cast<void**>(p);
            return p;
        }
        // Compared as a size: before the first slab both pointers are null, and null + bytes is undefined.
        if (static_cast<std::size_t>(sc.end - sc.next) < bytes) {
            // The old slab's tail (less than one slot) is left unused.
            // On a cache line, so that a component of 64 bytes takes exactly one.
            sc.next = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t{64}));
            sc.end = sc.next + kSlabBytes;
        }
        void* p = sc.next;
        sc.next += bytes;
        return p;
    }
    void Free(void* p, std::size_t size) {
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        std::lock_guard lock(mutex_);
        SizeClass& sc = classes_[cls];
        *static_cast<void**>(p) = sc.freeList;
        sc.freeList = p;
    }

private:
    struct SizeClass {
        void* freeList = nullptr;
        char* next = nullptr;
        char* end = nullptr;
    };
    std::mutex mutex_;  // game code creates components on the main thread; the lock is for safety only
    SizeClass classes_[kMaxPooled / kGranule + 1];
};

// Never destroyed: components may be freed while the process shuts down.
ComponentPool& Pool() {
    static ComponentPool* pool = new ComponentPool;
    return *pool;
}

}  // namespace

void* Component::operator new(std::size_t size) {
    if (!kPoolComponents || size > kMaxPooled) return ::operator new(size);
    return Pool().Allocate(size);
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPoolComponents || size > kMaxPooled) return ::operator delete(p, size);
    Pool().Free(p, size);
}

Component::~Component() = default;

Transform* Component::transform() const { return &owner_->transform(); }

Engine& Component::engine() const { return owner_->scene().engine(); }

const std::string& Component::name() const { return owner_->name; }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->built_ && owner_->activeInHierarchy_; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_->built_ || !owner_->activeInHierarchy_ || destroying_) return;
    if (on)
        owner_->scene_->EnableComponent(this);
    else
        owner_->scene_->DisableComponent(this);
}

}  // namespace platform
