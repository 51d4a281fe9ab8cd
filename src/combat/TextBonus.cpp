/*
 * Animates a reward popup and removes it without further help from the spawner. Awake starts the
 * growth and the rise together and schedules both the shrink and the removal, so all timing counts
 * from that call. Spawn creates a popup from a template and writes its label through coinText, the
 * handle that Awake fills when the template left it empty.
 */
#include "combat/TextBonus.h"

#include "combat/TimedRemoval.h"
#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/WorldText.h"

namespace game {

void TextBonus::Describe(platform::FieldList<TextBonus>& f) {
    f.Add("coinText", &TextBonus::coinText)
        .Add("scaleFactor", &TextBonus::scaleFactor)
        .Add("scaleTime", &TextBonus::scaleTime)
        .Add("ease", &TextBonus::ease)
        .Add("positionOnY", &TextBonus::positionOnY)
        .Add("posTime", &TextBonus::posTime)
        .Add("scale2Factor", &TextBonus::scale2Factor)
        .Add("scale2Time", &TextBonus::scale2Time)
        .Add("ease2", &TextBonus::ease2)
        .Method("DestroyAnimation", &TextBonus::DestroyAnimation);
}

void TextBonus::Awake() {
    if (!coinText)
        if (auto* t = gameObject()->GetComponentInChildren<platform::WorldText>()) coinText = t;
    platform::TweenSystem& tweens = engine().tweens();
    tweens.ScaleTo(gameObject(), scaleFactor, scaleTime).SetEase(ease);
    tweens.MoveLocalY(gameObject(), positionOnY, posTime);
    // The method is named by a string that matches its entry in Describe, so the two must be
    // renamed together. With the default times the rise ends as the shrink starts at 0.75 s, and
    // the shrink ends at 1.25 s, before the removal.
    engine().scheduler().Invoke(this, "DestroyAnimation", kShrinkDelay);
    TimedRemoval::DestroyAfter(gameObject(), kLifetime);
}

void TextBonus::DestroyAnimation() {
    engine().tweens().ScaleTo(gameObject(), scale2Factor, scale2Time).SetEase(ease2);
}

platform::GameObject* TextBonus::Spawn(const platform::TemplateRef& popup, const glm::vec3& position,
                                       const std::string& text) {
    if (!popup.doc) return nullptr;
    platform::Engine& engine = platform::Engine::Current();
    platform::GameObject* go =
        engine.assets().Instantiate(*popup.doc, engine.scene(), position, glm::quat(1, 0, 0, 0));
    if (!go) return nullptr;
    if (auto* tb = go->GetComponent<TextBonus>())
        if (platform::WorldText* label = tb->coinText.Get()) label->text = text;
    return go;
}

}  // namespace game
