/*
 * Keeps a tree of local poses and turns them into world poses on demand. Setters write the local
 * values and end in MarkDirty, which flags the whole subtree; the matrices are rebuilt on the next
 * read, pulling the parents' matrices up the chain. World setters convert through the parent into
 * local values and then use the local setters, so local pose and parent link are the only source
 * of truth. SetParent edits both ends of the link and reports to the owner last.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/scene/GameObject.h"

namespace platform {

// Shared by all transforms, so a later change anywhere gets a higher number than any earlier one.
// version() relies on this when it takes a maximum.
uint64_t Transform::versionCounter_ = 0;

// The rightmost factor acts first: roll, then pitch, then yaw.
glm::quat QuatFromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    // Inverse of Y * X * Z: the rotation matrix's elements give pitch from m[2][1] (row 1, column 2).
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the element just past 1, where asin would return NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near 90 degrees of pitch (from about 89.74) cos x is almost zero, and the atan2 arguments
    // below would be mostly noise.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold roll into yaw
        // With pitch 90 only yaw minus roll is defined: yaw 50 and roll 20 come back as yaw 30 and
        // roll 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float deg = glm::degrees(rad);
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // Keeps a tiny negative angle from showing as nearly 360; -30 still becomes 330.
        if (deg >= 359.9995f) deg = 0.0f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

void Transform::MarkDirty() {
    dirty_ = true;
    inverseDirty_ = true;
    localVersion_ = ++versionCounter_;
    for (Transform* c : children_) c->MarkDirty();
}

// The highest number on the chain changes whenever this transform or an ancestor does, and also on
// a new parent, since SetParent marks the transform dirty.
uint64_t Transform::version() const {
    uint64_t v = localVersion_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->localVersion_);
    return v;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Renormalising stops repeated Rotate calls from drifting away from unit length.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

const glm::mat4& Transform::worldToLocal() const {
    // localToWorld clears only dirty_, so the inverse needs a flag of its own; otherwise reading
    // the world matrix first would leave a stale inverse here.
    if (inverseDirty_ || dirty_) {
        inverse_ = glm::inverse(localToWorld());
        inverseDirty_ = false;
    }
    return inverse_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

// Multiplies the local rotations up the chain instead of splitting the matrix, so scale cannot
// distort the result.
glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

// A product per axis, which ignores the skew that a rotated child gets under an unevenly scaled
// parent.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(localRotation_ * QuatFromEuler(eulerDegrees)); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    const float len = glm::length(dir);
    // Written as a negation so that a NaN length returns as well.
    if (!(len > 1e-6f)) return;
    const glm::vec3 f = dir / len;
    glm::vec3 up = worldUp;
    // An up vector parallel to the view direction gives a zero cross product; looking straight up
    // with the default up uses +Z instead.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH builds a rotation whose +Z looks along f, matching our forward axis.
    SetRotation(glm::quatLookAtLH(f, up));
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // would make a cycle
    glm::vec3 worldPos{};
    glm::quat worldRot{};
    glm::vec3 worldScale{};
    // Must be read before the links change, as these values depend on the old parent.
    if (keepWorldPose) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 gives local 0.5. A parent axis of zero gives 0
        // instead of a division by zero.
        localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                ps.z != 0 ? worldScale.z / ps.z : 0);
        dirty_ = true;
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Needed even when the local pose is kept, because the new parent alone changes the world
    // matrices of the subtree.
    MarkDirty();
    if (owner_) owner_->OnParentChanged();
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->owner_ && c->owner_->name == childName) return c;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Looks at strict ancestors at any depth; a transform is not its own child, which is why SetParent
// tests that case separately.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Each SetParent call removes the child from children_, so a plain loop over the list would be
// invalidated. Taking the last one avoids shifting the rest.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace platform
