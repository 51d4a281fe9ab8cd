#pragma once
// A coin that flies from a point of the world to a UI element (the coin counter): StartCoinMove spawns a
// copy of the coin template under this object and moves it every frame by a share of the remaining way
// (time x frame time) toward the element as seen by the camera, until it is within 0.5 units and vanishes.
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Routine.h"

namespace game {

class CoinCollecting final : public platform::Component {
public:
    static constexpr float kArriveDistance = 0.5f;

    float time = 0.0f;  // rate factor
    platform::Handle<platform::Camera> cam;  // the main camera unless the scene sets one
    platform::TemplateRef coin;
    platform::Handle<platform::GameObject> target;

    static void Describe(platform::FieldList<CoinCollecting>& f) {
        f.Add("time", &CoinCollecting::time)
            .Add("cam", &CoinCollecting::cam)
            .Add("coin", &CoinCollecting::coin)
            .Add("target", &CoinCollecting::target);
    }

    void Start() override;
    void StartCoinMove(const glm::vec3& inital);

private:
    platform::Routine MoveCoin(platform::Handle<platform::GameObject> copy, glm::vec3 inital);
    // Where the coin heads this frame: the target's screen point, brought back into the world by the camera
    // at a depth equal to the camera's own world z.
    bool TargetPoint(glm::vec3& out) const;
};

}  // namespace game
