#pragma once
// Moves the squad: forward along world +z at `moveSpeed` while the game is running, sideways towards the
// drag target (the x where the finger went down plus the drag value times `moveCoefficient`, kept on the
// road) closing 30 % of the gap per drag event. Every running frame it also keeps the running pose and
// reports the travelled share of the distance to the finish chunk to the progress bar.
//
// Finish detection disables this component at the finish: the run and the progress stop, but drag events
// still nudge the squad sideways until the result screen opens.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class AnimatorControl;

class PlayerController final : public platform::Component {
public:
    static constexpr float kSteerFactor = 0.3f;

    float moveSpeed = 0.0f;
    float moveCoefficient = 0.0f;
    float platformWidth = 0.0f;
    glm::vec3 clickedPosition{0.0f};
    glm::vec3 initialPosition{0.0f};

    static void Describe(platform::FieldList<PlayerController>& f);

    void Start() override;
    void Update() override;

    void StoreClickedPosition();
    void GetSlideValue(glm::vec2 slideInput);

    // ((F - I) - (F - P)) / (F - I) for finish z F, start z I and current z P; 0 when the start is the
    // finish (a road of the finish chunk alone), where the share is undefined.
    static float Progress(float finishZ, float initialZ, float currentZ);

private:
    AnimatorControl* Animation();
    platform::Handle<AnimatorControl> animation_;
};

}  // namespace game
