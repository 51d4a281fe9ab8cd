/*
 * Shows one model out of a list: Start reads the stored theme index, hides the listed models and
 * activates the entry at that index.
 */
#include "combat/FlytingEnemySlector.h"

#include <string>

#include "core/ProgressStore.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace game {

void FlytingEnemySlector::Describe(platform::FieldList<FlytingEnemySlector>& f) {
    f.Add("currentCharIndex", &FlytingEnemySlector::currentCharIndex)
        .Add("flyEnemyTypes", &FlytingEnemySlector::flyEnemyTypes);
}

void FlytingEnemySlector::Start() {
    currentCharIndex = ProgressStore::GetThemeIndex();
    // Hiding comes first, so a model listed twice still ends up visible.
    for (const auto& model : flyEnemyTypes)
        if (platform::GameObject* m = model.Get()) m->SetActive(false);
    // A negative index would become a huge size_t and fail the single bounds test, as 5 does with
    // five entries. An empty handle at a valid index ends in the same error.
    const size_t index = static_cast<size_t>(currentCharIndex);
    platform::GameObject* model = index < flyEnemyTypes.size() ? flyEnemyTypes[index].Get() : nullptr;
    if (model)
        model->SetActive(true);
    else
        platform::Log::Error("FlytingEnemySlector on \"" + gameObject()->name +
                             "\": flyEnemyTypes has no model for theme " + std::to_string(currentCharIndex) +
                             " (" + std::to_string(flyEnemyTypes.size()) + " entries, five needed)");
}

}  // namespace game
