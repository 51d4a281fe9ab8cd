#include "platform/time/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// Game time is a float sum of frame times, so sixty frames of 1/60 s can land a hair below 1.0; a call
// due at 1.0 still belongs to that frame.
constexpr float kDueSlack = 1e-4f;

// Heap order: earliest due first, then earliest scheduled.
struct LaterFirst {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        if (a.due != b.due) return a.due > b.due;
        return a.seq > b.seq;
    }
};

float CleanDelay(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

}  // namespace

Scheduler::~Scheduler() {
    // Frame destructors run game code (locals going out of scope); take the list first so anything they
    // ask of the scheduler sees no routines.
    while (!routines_.empty()) {
        std::vector<RoutineRecord> records = std::move(routines_);
        routines_.clear();
        for (RoutineRecord& r : records)
            if (r.handle) r.handle.destroy();
    }
}

bool Scheduler::OwnerGone(const Handle<Component>& owner, bool owned) {
    if (!owned) return false;
    Component* c = owner.Get();
    return !c || !c->gameObject() || c->gameObject()->destroying();
}

void Scheduler::Push(Timed t) {
    timed_.push_back(std::move(t));
    std::push_heap(timed_.begin(), timed_.end(), LaterFirst{});
}

void Scheduler::Invoke(Component* owner, float seconds, std::function<void()> fn) {
    if (!fn) return;
    Timed t;
    t.due = engine_.time().time + CleanDelay(seconds);
    t.seq = nextSeq_++;
    t.owner = owner;
    t.owned = owner != nullptr;
    t.fn = std::move(fn);
    Push(std::move(t));
}

bool Scheduler::Invoke(Component* owner, const std::string& method, float seconds) {
    if (!owner) {
        Log::Error("Invoke " + method + ": no component to call it on");
        return false;
    }
    const TypeInfo* type = owner->type();
    if (!type || !type->methods.count(method)) {
        Log::Error("Invoke " + method + ": " + (type ? type->name : std::string("unregistered component")) +
                   " on '" + (owner->gameObject() ? owner->gameObject()->name : std::string()) +
                   "' has no such method");
        return false;
    }
    Timed t;
    t.due = engine_.time().time + CleanDelay(seconds);
    t.seq = nextSeq_++;
    t.owner = owner;
    t.owned = true;
    t.method = method;
    Push(std::move(t));
    return true;
}

void Scheduler::CancelInvoke(Component* owner) {
    const Handle<Component> h(owner);
    for (Timed& t : timed_)
        if (t.routine == 0 && t.owned && t.owner == h) {
            t.cancelled = true;
            t.fn = nullptr;  // free what the closure holds now, not when it would have been due
        }
}

void Scheduler::CancelInvoke(Component* owner, const std::string& method) {
    const Handle<Component> h(owner);
    for (Timed& t : timed_)
        if (t.routine == 0 && t.owned && t.owner == h && t.method == method) t.cancelled = true;
}

bool Scheduler::IsInvoking(Component* owner) const {
    const Handle<Component> h(owner);
    for (const Timed& t : timed_)
        if (t.routine == 0 && !t.cancelled && t.owned && t.owner == h) return true;
    return false;
}

bool Scheduler::IsInvoking(Component* owner, const std::string& method) const {
    const Handle<Component> h(owner);
    for (const Timed& t : timed_)
        if (t.routine == 0 && !t.cancelled && t.owned && t.owner == h && t.method == method) return true;
    return false;
}

Scheduler::RoutineRecord* Scheduler::Find(RoutineId id) {
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const RoutineRecord& r, RoutineId v) { return r.id < v; });
    return it != routines_.end() && it->id == id ? &*it : nullptr;
}

const Scheduler::RoutineRecord* Scheduler::Find(RoutineId id) const {
    return const_cast<Scheduler*>(this)->Find(id);
}

RoutineId Scheduler::StartRoutine(Component* owner, Routine routine) {
    if (!routine.valid()) return 0;
    Routine::Handle h = routine.Release();
    const RoutineId id = nextRoutine_++;
    h.promise().scheduler = this;
    h.promise().id = id;
    RoutineRecord r;
    r.id = id;
    r.handle = h;
    r.owner = owner;
    r.owned = owner != nullptr;
    routines_.push_back(r);  // ids only grow, so the list stays sorted
    Resume(id);
    return id;
}

void Scheduler::StopRoutine(RoutineId id) {
    RoutineRecord* r = Find(id);
    if (!r) return;
    if (r->running)
        r->stopRequested = true;
    else
        DestroyRecord(id);
}

void Scheduler::StopAllRoutines(Component* owner) {
    const Handle<Component> h(owner);
    for (size_t i = 0; i < routines_.size();) {
        RoutineRecord& r = routines_[i];
        if (r.owned && r.owner == h && !r.stopRequested) {
            if (r.running) {
                r.stopRequested = true;
            } else {
                DestroyRecord(r.id);
                continue;  // the next record moved into slot i
            }
        }
        ++i;
    }
}

bool Scheduler::IsRunning(RoutineId id) const {
    const RoutineRecord* r = Find(id);
    return r && !r->stopRequested;
}

void Scheduler::DestroyRecord(RoutineId id) {
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const RoutineRecord& r, RoutineId v) { return r.id < v; });
    if (it == routines_.end() || it->id != id) return;
    Routine::Handle h = it->handle;
    routines_.erase(it);  // before the frame's destructors run, which may call back in here
    if (h) h.destroy();
}

void Scheduler::Resume(RoutineId id) {
    RoutineRecord* r = Find(id);
    if (!r || r->running) return;
    if (r->stopRequested || OwnerGone(r->owner, r->owned)) {
        DestroyRecord(id);
        return;
    }
    r->running = true;
    Routine::Handle h = r->handle;
    h.resume();
    r = Find(id);  // routines started meanwhile may have moved the list
    r->running = false;
    if (h.done() || r->stopRequested || OwnerGone(r->owner, r->owned)) DestroyRecord(id);
}

void Scheduler::SuspendFor(RoutineId id, float seconds) {
    Timed t;
    t.due = engine_.time().time + CleanDelay(seconds);
    t.seq = nextSeq_++;
    t.routine = id;
    Push(std::move(t));
}

void Scheduler::SuspendFrames(RoutineId id, bool nextFrame) {
    const uint64_t frame = engine_.time().frameCount;
    // From inside the tick, "this frame's tick" has already passed.
    frameWaits_.push_back(FrameWait{id, (nextFrame || ticking_) ? frame + 1 : frame});
}

void Scheduler::SuspendUntil(RoutineId id, std::function<bool()> condition) {
    untilWaits_.push_back(UntilWait{id, std::move(condition)});
}

void Scheduler::SweepDeadOwners() {
    for (size_t i = 0; i < routines_.size();) {
        const RoutineRecord& r = routines_[i];
        if (!r.running && OwnerGone(r.owner, r.owned)) {
            DestroyRecord(r.id);
            continue;
        }
        ++i;
    }
}

void Scheduler::Tick() {
    ticking_ = true;
    const float now = engine_.time().time;
    const uint64_t frame = engine_.time().frameCount;
    const uint64_t firstNew = nextSeq_;  // anything scheduled from here on waits for the next tick

    // Routines of owners destroyed since the last tick go now, not whenever their wait would end.
    SweepDeadOwners();

    // Timed calls and WaitSeconds wake-ups. Entries scheduled during this tick that are already due are
    // set aside and put back afterwards.
    std::vector<Timed> later;
    while (!timed_.empty() && timed_.front().due <= now + kDueSlack) {
        std::pop_heap(timed_.begin(), timed_.end(), LaterFirst{});
        Timed t = std::move(timed_.back());
        timed_.pop_back();
        if (t.seq >= firstNew) {
            later.push_back(std::move(t));
            continue;
        }
        if (t.cancelled) continue;
        if (t.routine != 0) {
            Resume(t.routine);
            continue;
        }
        if (OwnerGone(t.owner, t.owned)) continue;
        if (!t.method.empty()) {
            Component* c = t.owner.Get();
            if (!c->type() || !c->type()->Call(c, t.method))
                Log::Error("Invoke " + t.method + ": the component has no such method");
        } else {
            t.fn();
        }
    }
    for (Timed& t : later) Push(std::move(t));

    // Frame waits. Routines resumed here that wait again land in frameWaits_ for a later frame.
    frameScratch_.clear();
    std::swap(frameScratch_, frameWaits_);
    for (size_t i = 0; i < frameScratch_.size(); ++i) {
        const FrameWait w = frameScratch_[i];
        if (w.frame <= frame)
            Resume(w.routine);
        else
            frameWaits_.push_back(w);
    }
    frameScratch_.clear();

    // Conditions. The owner is checked before the condition runs: it may read the owner's fields.
    untilScratch_.clear();
    std::swap(untilScratch_, untilWaits_);
    for (size_t i = 0; i < untilScratch_.size(); ++i) {
        UntilWait& w = untilScratch_[i];
        const RoutineRecord* r = Find(w.routine);
        if (!r) continue;
        if (r->stopRequested || OwnerGone(r->owner, r->owned)) {
            DestroyRecord(w.routine);
            continue;
        }
        if (w.condition())
            Resume(w.routine);
        else
            untilWaits_.push_back(std::move(w));
    }
    untilScratch_.clear();
    ticking_ = false;
}

// Shorthands.

void Invoke(Component* self, float seconds, std::function<void()> fn) {
    self->engine().scheduler().Invoke(self, seconds, std::move(fn));
}
bool Invoke(Component* self, const std::string& method, float seconds) {
    return self->engine().scheduler().Invoke(self, method, seconds);
}
void CancelInvoke(Component* self) { self->engine().scheduler().CancelInvoke(self); }
void CancelInvoke(Component* self, const std::string& method) { self->engine().scheduler().CancelInvoke(self, method); }
bool IsInvoking(Component* self) { return self->engine().scheduler().IsInvoking(self); }
RoutineId StartRoutine(Component* self, Routine routine) {
    return self->engine().scheduler().StartRoutine(self, std::move(routine));
}
void StopRoutine(RoutineId id) { Engine::Current().scheduler().StopRoutine(id); }
void StopAllRoutines(Component* self) { self->engine().scheduler().StopAllRoutines(self); }

}  // namespace platform
