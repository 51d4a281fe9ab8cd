#pragma once
// Spawns a UI image (a collected coin) on the canvas at the screen point where a world object is seen.
// Nothing moves the image afterwards.
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

class Collectable_UI final : public platform::Component {
public:
    platform::Handle<platform::Camera> cam;  // the main camera unless the scene sets one
    platform::Handle<platform::CanvasGroup> canvas;
    glm::vec2 WorldToScreen{0.0f};
    platform::TemplateRef coinSpwan;
    platform::Handle<platform::GameObject> newCollectionUIImage;
    glm::vec2 startingpos{0.0f};
    glm::vec2 endingpos{0.0f};
    float speed = 1.0f;

    static void Describe(platform::FieldList<Collectable_UI>& f) {
        f.Add("cam", &Collectable_UI::cam)
            .Add("canvas", &Collectable_UI::canvas)
            .Add("WorldToScreen", &Collectable_UI::WorldToScreen)
            .Add("coinSpwan", &Collectable_UI::coinSpwan)
            .Add("newCollectionUIImage", &Collectable_UI::newCollectionUIImage)
            .Add("startingpos", &Collectable_UI::startingpos)
            .Add("endingpos", &Collectable_UI::endingpos)
            .Add("speed", &Collectable_UI::speed);
    }

    void CoinSpawner(platform::GameObject* spwanPos);
};

}  // namespace game
