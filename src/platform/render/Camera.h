#pragma once
// A camera looking along its object's forward axis (+Z), with +Y up and +X to the right on screen. Screen
// points are pixels of the input's screen size with the origin at the bottom-left; their z is the depth
// in world units along the camera's forward axis.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"

namespace platform {

template <class C> class FieldList;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<const char*, CameraClearFlags> values[] = {{"Skybox", CameraClearFlags::Skybox},
                                                                          {"SolidColor", CameraClearFlags::SolidColor},
                                                                          {"Depth", CameraClearFlags::Depth},
                                                                          {"Nothing", CameraClearFlags::Nothing}};
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera final : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null when none (or
    // no engine is running).
    static Camera* main();

    // x, y in pixels; z the depth in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The inverse: screen x, y in pixels at depth z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    float aspect() const;  // screen width over height
    // For a GL-style renderer: view (camera looks down -Z) and projection matrices.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<Camera>& f);

private:
    uint64_t creationOrder_ = 0;
};

}  // namespace platform
