/*
 * Keeps a list of tweens and, once per Tick, writes each one's current value to its object or
 * passes it to a setter. Add and FloatTo append an entry and hand back a handle holding its id;
 * handle calls look the entry up again through Find, so they must come before the Tick that should
 * see them. Tick runs Begin when the delay is over, works out the progress from the game clock and
 * lets Apply write the value. Killing or finishing only clears the alive flag, and entries leave
 * the list at the end of Tick, so indices stay valid while callbacks run.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// Game time is a float sum of frame times; a tween due at 1.0 s ends on the frame whose clock reads
// 0.99999994 too.
constexpr float kEndSlack = 1e-4f;

// One bit for each part of the transform a tween writes; Begin compares them to find rivals. World
// and local moves share the position bits, so they compete with each other, while a y tween and a
// scale tween do not.
constexpr uint8_t kPosX = 1, kPosY = 2, kPosZ = 4, kScale = 8, kRotation = 16;

// Negative, NaN and infinite times all become 0, so the arithmetic in Tick sees only finite delays
// and durations.
float CleanSeconds(float s) { return std::isfinite(s) && s > 0.0f ? s : 0.0f; }

}  // namespace

// Handle side.

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (system_)
        if (auto* t = system_->Find(id_)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // The delay counts from the tween's creation, not from this call. After the start it is
    // ignored, because changing it would shift the elapsed time and make the value jump.
    if (system_)
        if (auto* t = system_->Find(id_); t && !t->started) t->delay = CleanSeconds(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int runs, LoopType type) {
    if (system_)
        if (auto* t = system_->Find(id_)) {
            // Tick derives the current run from the elapsed time, so a change while playing counts
            // from the next tick: cutting the total to 1 during the third run ends the tween
            // there, at its target.
            t->runs = runs < 0 ? kEndless : std::max(runs, 1);
            t->loopType = type;
        }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (system_)
        if (auto* t = system_->Find(id_)) t->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::Kill() {
    // Only marks the entry. Erasing it here would shift the list under a Tick whose callback made
    // this call.
    if (system_)
        if (auto* t = system_->Find(id_)) t->alive = false;
}

bool TweenHandle::IsActive() const { return system_ && system_->Find(id_) != nullptr; }

// System side.

TweenSystem::Tween* TweenSystem::Find(uint64_t id) {
    // The binary search needs ascending ids: new entries are appended with a growing id and Tick's
    // removal keeps the order. The pointer returned holds only until the next tween is added,
    // which may move the list.
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id, [](const Tween& t, uint64_t v) { return t.id < v; });
    return it != tweens_.end() && it->id == id && it->alive ? &*it : nullptr;
}

const TweenSystem::Tween* TweenSystem::Find(uint64_t id) const { return const_cast<TweenSystem*>(this)->Find(id); }

// The start value is not read here but in Begin, so a delayed tween sets off from wherever the
// object is by then.
TweenHandle TweenSystem::Add(GameObject* go, Property property, const glm::vec3& to, float duration) {
    // The empty handle has no system, so calls chained onto it do nothing.
    if (!go) return {};
    Tween t;
    t.id = nextId_++;
    t.target = go;
    t.property = property;
    switch (property) {
        case Property::Position:
        case Property::LocalPosition: t.channels = kPosX | kPosY | kPosZ; break;
        case Property::LocalY:
        case Property::WorldY: t.channels = kPosY; break;
        case Property::Anchor: t.channels = kPosX | kPosY; break;
        case Property::LocalScale: t.channels = kScale; break;
        case Property::Rotation:
        case Property::LocalRotation: t.channels = kRotation; break;
        case Property::Float: t.channels = 0; break;
    }
    t.createdAt = engine_.time().time;
    t.duration = CleanSeconds(duration);
    t.to = to;
    tweens_.push_back(std::move(t));
    return TweenHandle(this, tweens_.back().id);
}

TweenHandle TweenSystem::MoveTo(GameObject* go, const glm::vec3& target, float duration) {
    return Add(go, Property::Position, target, duration);
}
TweenHandle TweenSystem::MoveLocal(GameObject* go, const glm::vec3& target, float duration) {
    return Add(go, Property::LocalPosition, target, duration);
}
TweenHandle TweenSystem::MoveLocalY(GameObject* go, float y, float duration) {
    // Single-number tweens carry their value in x, whichever axis they drive; Begin and Apply
    // follow the same convention.
    return Add(go, Property::LocalY, glm::vec3(y, 0.0f, 0.0f), duration);
}
TweenHandle TweenSystem::MoveY(GameObject* go, float y, float duration) {
    return Add(go, Property::WorldY, glm::vec3(y, 0.0f, 0.0f), duration);
}
TweenHandle TweenSystem::ScaleTo(GameObject* go, const glm::vec3& scale, float duration) {
    return Add(go, Property::LocalScale, scale, duration);
}
TweenHandle TweenSystem::ScaleTo(GameObject* go, float scale, float duration) {
    return Add(go, Property::LocalScale, glm::vec3(scale), duration);
}
TweenHandle TweenSystem::RotateTo(GameObject* go, const glm::vec3& euler, float duration) {
    return Add(go, Property::Rotation, euler, duration);
}
TweenHandle TweenSystem::RotateLocalTo(GameObject* go, const glm::vec3& euler, float duration) {
    return Add(go, Property::LocalRotation, euler, duration);
}
TweenHandle TweenSystem::AnchorTo(GameObject* go, const glm::vec2& anchored, float duration) {
    return Add(go, Property::Anchor, glm::vec3(anchored, 0.0f), duration);
}

// Unlike the transform tweens, the start value comes from the caller and the owner may be null, in
// which case no object's destruction ends the tween.
TweenHandle TweenSystem::FloatTo(GameObject* owner, float from, float to, float duration,
                                 std::function<void(float)> setter) {
    // Calling an empty std::function throws, so such a tween is never added.
    if (!setter) return {};
    Tween t;
    t.id = nextId_++;
    t.target = owner;
    t.owned = owner != nullptr;
    t.property = Property::Float;
    t.createdAt = engine_.time().time;
    t.duration = CleanSeconds(duration);
    t.from = glm::vec3(from, 0.0f, 0.0f);
    t.to = glm::vec3(to, 0.0f, 0.0f);
    t.setter = std::move(setter);
    tweens_.push_back(std::move(t));
    return TweenHandle(this, tweens_.back().id);
}

void TweenSystem::Kill(GameObject* go) {
    const Handle<GameObject> h(go);
    for (Tween& t : tweens_)
        if (t.owned && t.target == h) t.alive = false;
}

bool TweenSystem::IsTweening(GameObject* go) const {
    const Handle<GameObject> h(go);
    for (const Tween& t : tweens_)
        if (t.alive && t.owned && t.target == h) return true;
    return false;
}

// Dead entries stay in the list until the end of Tick, so its size would count too many. Tweens
// still waiting for their delay are included.
size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (const Tween& t : tweens_) n += t.alive ? 1 : 0;
    return n;
}

// Runs once per tween, on its first due tick: captures the start value, then ends the older tweens
// it replaces. For angles, a reading of 359 with a target of 10 differs by 349, which the
// remainder turns into -11, so the start becomes -1 and the axis turns 11 degrees.
void TweenSystem::Begin(size_t index, GameObject* go) {
    Tween& t = tweens_[index];
    t.started = true;
    if (t.property != Property::Float) {
        const Transform& tr = go->transform();
        switch (t.property) {
            case Property::Position: t.from = tr.position(); break;
            case Property::LocalPosition: t.from = tr.localPosition(); break;
            case Property::LocalY: t.from = glm::vec3(tr.localPosition().y, 0.0f, 0.0f); break;
            case Property::WorldY: t.from = glm::vec3(tr.position().y, 0.0f, 0.0f); break;
            case Property::LocalScale: t.from = tr.localScale(); break;
            case Property::Rotation: t.from = tr.eulerAngles(); break;
            case Property::LocalRotation: t.from = tr.localEulerAngles(); break;
            case Property::Anchor: t.from = glm::vec3(tr.localPosition().x, tr.localPosition().y, 0.0f); break;
            case Property::Float: break;
        }
        // Current angles read back in [0, 360): a wiggle that dipped to -1 degree reads 359. Start from the
        // equivalent angle nearest the target so each axis turns the short way.
        if (t.property == Property::Rotation || t.property == Property::LocalRotation)
            for (int a = 0; a < 3; ++a) t.from[a] = t.to[a] + std::remainder(t.from[a] - t.to[a], 360.0f);
    }
    // The newest tween to start wins a shared channel. Older ones are killed whole, without their
    // completion callback and even if still waiting for their delay: a LocalY tween also ends a
    // running MoveLocal, x and z included.
    if (t.channels == 0) return;
    // Everything created earlier sits before this tween in the list.
    for (size_t j = 0; j < index; ++j) {
        Tween& other = tweens_[j];
        if (other.alive && other.owned && (other.channels & t.channels) && other.target == t.target)
            other.alive = false;
    }
}

// Here e is the eased share, which may leave [0, 1] with Back or Elastic; the mix then runs past
// the end values.
void TweenSystem::Apply(size_t index, GameObject* go, float e) {
    Tween& t = tweens_[index];
    // mix(a, b, 1) is exactly b and mix(a, b, 0) exactly a, so the ends land on the exact values.
    const glm::vec3 v = glm::mix(t.from, t.to, e);
    switch (t.property) {
        case Property::Position: go->transform().SetPosition(v); break;
        case Property::LocalPosition: go->transform().SetLocalPosition(v); break;
        case Property::LocalY: {
            // Reads the position afresh and replaces y only, so changes made to x and z meanwhile
            // survive.
            glm::vec3 p = go->transform().localPosition();
            p.y = v.x;
            go->transform().SetLocalPosition(p);
            break;
        }
        case Property::WorldY: {
            // Move by the change of height in the parent's space rather than setting the world position:
            // a tween restarted every frame would otherwise let x and z creep by rounding.
            Transform& tr = go->transform();
            const float dy = v.x - tr.position().y;
            if (dy == 0.0f) break;
            glm::vec3 p = tr.localPosition();
            if (const Transform* parent = tr.parent()) {
                // A w of 0 makes this a direction, so the parent's translation drops out. Under an
                // unrotated parent scaled by 2, a rise of 1 becomes 0.5 in local space.
                const glm::vec3 d(parent->worldToLocal() * glm::vec4(0.0f, dy, 0.0f, 0.0f));
                if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) break;  // flat parent
                p += d;
            } else {
                p.y = v.x;
            }
            tr.SetLocalPosition(p);
            break;
        }
        case Property::LocalScale: go->transform().SetLocalScale(v); break;
        case Property::Rotation: go->transform().SetEulerAngles(v); break;
        case Property::LocalRotation: go->transform().SetLocalEulerAngles(v); break;
        case Property::Anchor: {
            glm::vec3 p = go->transform().localPosition();
            p.x = v.x;
            p.y = v.y;
            go->transform().SetLocalPosition(p);
            break;
        }
        case Property::Float: {
            // The setter may create tweens (moving the list) or kill this one: call it from a local.
            const uint64_t id = t.id;
            // Moved out because a std::function must not be relocated while it runs. It is put
            // back by id afterwards, since the reference t may dangle by then.
            std::function<void(float)> setter = std::move(t.setter);
            setter(v.x);
            auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                                       [](const Tween& x, uint64_t val) { return x.id < val; });
            if (it != tweens_.end() && it->id == id) it->setter = std::move(setter);
            break;
        }
    }
}

void TweenSystem::Tick(float /*dt*/) {
    // Progress comes from the clock rather than from summed frame times, so the dt argument is not
    // needed and rounding does not build up per tween.
    const float now = engine_.time().time;
    // Index loop: callbacks may append tweens, which then start in this same tick from elapsed 0.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (!tweens_[i].alive) continue;
        GameObject* go = nullptr;
        if (tweens_[i].owned) {
            go = tweens_[i].target.Get();
            if (!go || go->destroying()) {
                tweens_[i].alive = false;
                continue;
            }
        }
        const float startAt = tweens_[i].createdAt + tweens_[i].delay;
        if (now + kEndSlack < startAt) continue;
        if (!tweens_[i].started) Begin(i, go);

        Tween& t = tweens_[i];
        // The slack can start a tween slightly before startAt, which would give a negative elapsed
        // time.
        const float elapsed = std::max(0.0f, now - startAt);
        bool finished = false;
        int64_t run = 0;
        float local = 1.0f;  // progress inside the current run
        // With no duration the end value is applied on the first due tick. An endless tween of
        // this kind never finishes and writes its target every tick.
        if (t.duration <= 0.0f) {
            finished = t.runs >= 0;
            run = finished ? t.runs - 1 : 0;
        } else if (t.runs >= 0 && elapsed + kEndSlack >= t.duration * static_cast<float>(t.runs)) {
            finished = true;
            // The end is placed in the last run at progress 1, however late the frame is. A
            // ping-pong of 2 runs ends in run 1, played backwards, so the eased progress is 0 and
            // the start value is restored exactly.
            run = t.runs - 1;
        } else {
            // With a duration of 0.5 and 0.75 s elapsed this gives 1.5: run 1, half way through. A
            // long frame can skip whole runs without losing the rhythm.
            const double runs = static_cast<double>(elapsed) / t.duration;
            run = static_cast<int64_t>(std::floor(runs));
            local = static_cast<float>(runs - static_cast<double>(run));
        }
        const bool backwards = t.loopType == LoopType::PingPong && (run % 2) == 1;
        const float e = EaseValue(t.ease, backwards ? 1.0f - local : local);
        Apply(i, go, e);
        if (!finished) continue;

        Tween& done = tweens_[i];  // Apply may have moved the list
        if (!done.alive) continue;  // killed by its own setter
        // Cleared before the callback, so inside it the handle already reads inactive. The
        // callback is moved to a local because it may add tweens and so move the list.
        done.alive = false;
        std::function<void()> callback = std::move(done.onComplete);
        if (callback) callback();
    }
    // Drop finished and killed tweens, keeping creation order.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.alive; }),
                  tweens_.end());
}

}  // namespace platform
