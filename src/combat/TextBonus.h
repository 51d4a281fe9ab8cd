#pragma once
// The floating coin text that a destroyed target leaves behind ("+5"): it pops in, rises, shrinks out
// after 0.75 s and is removed after 1.5 s. Whoever spawns it writes the text into coinText right away.
#include <string>

#include <glm/vec3.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

namespace platform {
class WorldText;
class GameObject;
}  // namespace platform

namespace game {

class TextBonus final : public platform::Component {
public:
    static constexpr float kShrinkDelay = 0.75f;
    static constexpr float kLifetime = 1.5f;

    platform::Handle<platform::WorldText> coinText;
    glm::vec3 scaleFactor{1.0f};
    float scaleTime = 0.2f;
    platform::Ease ease = platform::Ease::OutBack;
    float positionOnY = 1.0f;
    float posTime = 0.75f;
    glm::vec3 scale2Factor{0.0f};
    float scale2Time = 0.5f;
    platform::Ease ease2 = platform::Ease::InBack;

    static void Describe(platform::FieldList<TextBonus>& f);

    void Awake() override;
    void DestroyAnimation();

    // Spawns a popup from `popup` at `position` (identity rotation, no parent) and writes `text` into it.
    // Returns null when there is no template.
    static platform::GameObject* Spawn(const platform::TemplateRef& popup, const glm::vec3& position,
                                       const std::string& text);
};

}  // namespace game
