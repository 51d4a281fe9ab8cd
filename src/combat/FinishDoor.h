#pragma once
// The gate at the end of the road: the first touch by the squad (tagged "Player") swings both wings open,
// moves the red trigger bar and plays the door sound, all starting in the same frame; then the gate's
// collider goes off, so it opens once.
#include <string>

#include <glm/vec3.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

namespace platform {
class GameObject;
}

namespace game {

class FinishDoor final : public platform::Component {
public:
    glm::vec3 leftDoorRotation{0.0f, -90.0f, 0.0f};
    glm::vec3 rightDoorRotation{0.0f, 90.0f, 0.0f};
    float rotationTime = 0.5f;
    platform::Ease easeType = platform::Ease::OutQuad;
    std::string doorSound;
    float triggerMove = 0.0f;
    float moveTime = 0.5f;
    platform::Ease moveEaseType = platform::Ease::OutQuad;
    platform::Handle<platform::GameObject> leftDoor, rightDoor, redTrigger;

    static void Describe(platform::FieldList<FinishDoor>& f);

    void OnContact(const platform::Contact& contact) override;

private:
    void Open();
    bool opened_ = false;
};

}  // namespace game
