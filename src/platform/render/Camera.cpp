/*
 * Picks the main camera and converts between world space, screen pixels and renderer matrices.
 * Enabling and disabling maintain a shared list of weak handles, from which main() chooses by tag
 * and then by age. The point conversions share one path: camera space, division by the view's half
 * extents to get -1..1, then scaling to the screen size. Rays are built on the unprojection, so
 * they agree with it.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// Enabled cameras; weak, so a camera of a finished engine simply reads empty.
std::vector<Handle<Camera>>& EnabledCameras() {
    static std::vector<Handle<Camera>> cameras;
    return cameras;
}
uint64_t gNextCameraOrder = 1;

glm::vec2 ScreenSize(const Camera& cam) {
    const Input& in = cam.engine().input();
    return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

// Half extents of the view at depth 1 (perspective) or at any depth (orthographic).
glm::vec2 HalfExtents(const Camera& cam) {
    const float a = cam.aspect();
    if (cam.orthographic) return {cam.orthographicSize * a, cam.orthographicSize};
    // With a 60 degree field of view t is tan(30°), about 0.577; at aspect 2 the half width is
    // about 1.155.
    const float t = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    return {t * a, t};
}

}  // namespace

Camera* Camera::main() {
    Camera* best = nullptr;
    bool bestTagged = false;
    auto& cams = EnabledCameras();
    // Handles whose camera is gone are dropped first, because the loop below dereferences each one
    // without a null check.
    cams.erase(std::remove_if(cams.begin(), cams.end(), [](const Handle<Camera>& h) { return !h; }), cams.end());
    for (const Handle<Camera>& h : cams) {
        Camera* c = h.Get();
        if (!c->isActiveAndEnabled() || c->gameObject()->destroying()) continue;
        const bool tagged = c->gameObject()->CompareTag("MainCamera");
        // A tag beats age, and age decides between equals: with untagged 1, tagged 3 and tagged 2,
        // the choice moves from 1 to 3 to 2. List order does not matter.
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->creationOrder_ < best->creationOrder_)) {
            best = c;
            bestTagged = tagged;
        }
    }
    return best;
}

// Numbered here rather than in OnEnable, so switching a camera off and on moves its list position
// but not its rank in main().
void Camera::Awake() { creationOrder_ = gNextCameraOrder++; }

void Camera::OnEnable() {
    const Handle<Camera> h(this);
    auto& cams = EnabledCameras();
    if (std::find(cams.begin(), cams.end(), h) == cams.end()) cams.push_back(h);
}

void Camera::OnDisable() {
    const Handle<Camera> h(this);
    auto& cams = EnabledCameras();
    cams.erase(std::remove(cams.begin(), cams.end(), h), cams.end());
}

float Camera::aspect() const {
    const glm::vec2 s = ScreenSize(*this);
    return s.x / s.y;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = *transform();
    const glm::vec3 v = glm::inverse(t.rotation()) * (world - t.position());
    const glm::vec2 half = HalfExtents(*this);
    glm::vec2 ndc;
    if (orthographic) {
        ndc = glm::vec2(v) / half;
    } else {
        // A point in the camera's plane has no projection; nudge it so the result stays finite.
        const float z = std::abs(v.z) < 1e-6f ? (v.z < 0.0f ? -1e-6f : 1e-6f) : v.z;
        // The view widens with depth, so the half extents are multiplied by z. Behind the camera z
        // is negative and x and y come out mirrored; callers must check the returned z.
        ndc = glm::vec2(v) / (half * z);
    }
    const glm::vec2 screen = (ndc * 0.5f + 0.5f) * ScreenSize(*this);
    return {screen, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Transform& t = *transform();
    // Undoes the pixel mapping of WorldToScreenPoint: on an 800 pixel wide screen, x = 600 gives
    // 0.5.
    const glm::vec2 ndc = glm::vec2(screen) / ScreenSize(*this) * 2.0f - 1.0f;
    const glm::vec2 half = HalfExtents(*this);
    const glm::vec2 xy = orthographic ? ndc * half : ndc * half * screen.z;
    return t.position() + t.rotation() * glm::vec3(xy, screen.z);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    Ray r;
    // The ray starts on the near plane, not at the camera. In perspective its direction is taken
    // from the camera position through that point, which needs a non-zero nearClip.
    r.origin = ScreenToWorldPoint({screen, nearClip});
    r.direction = orthographic ? transform()->forward() : glm::normalize(r.origin - transform()->position());
    return r;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = *transform();
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The mirror stands on the left, so it acts after the world-to-camera step: a point 5 units
    // ahead goes from z = 5 to z = -5. It also reverses triangle winding.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const glm::vec2 half = HalfExtents(*this);
        return glm::ortho(-half.x, half.x, -half.y, half.y, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

void Camera::Describe(FieldList<Camera>& f) {
    f.Add("fieldOfView", &Camera::fieldOfView)
        .Add("nearClip", &Camera::nearClip)
        .Add("farClip", &Camera::farClip)
        .Add("backgroundColor", &Camera::backgroundColor)
        .Add("clearFlags", &Camera::clearFlags)
        .Add("orthographic", &Camera::orthographic)
        .Add("orthographicSize", &Camera::orthographicSize);
}

}  // namespace platform
