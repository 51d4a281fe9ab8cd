/*
 * Does its work once, in Awake: two stored progress values, the theme index and the level counter,
 * become active flags on objects the scene already holds. Nothing is created or destroyed here,
 * and a missing model or object is logged while the rest of the choice still applies.
 */
#include "combat/BigEnemy.h"

#include <string>

#include "core/ProgressStore.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace game {

void BigEnemy::Describe(platform::FieldList<BigEnemy>& f) {
    f.Add("indexCount", &BigEnemy::indexCount)
        .Add("bigEnemy", &BigEnemy::bigEnemy)
        .Add("smallEnemy", &BigEnemy::smallEnemy)
        .Add("enemies", &BigEnemy::enemies);
}

void BigEnemy::Awake() {
    indexCount = ProgressStore::GetThemeIndex();

    for (const auto& model : enemies)
        if (platform::GameObject* m = model.Get()) m->SetActive(false);
    // A negative index becomes a huge size_t, so the single comparison below rejects both ends:
    // with five entries, -1 and 5 alike give no model and log the error.
    const size_t index = static_cast<size_t>(indexCount);
    platform::GameObject* model = index < enemies.size() ? enemies[index].Get() : nullptr;
    if (model)
        model->SetActive(true);
    else
        platform::Log::Error("BigEnemy on \"" + gameObject()->name + "\": enemies has no model for theme " +
                             std::to_string(indexCount) + " (" + std::to_string(enemies.size()) +
                             " entries, five needed)");

    const bool boss = ProgressStore::GetLevelCounter() >= kBossFromLevelCounter;
    platform::GameObject* b = bigEnemy.Get();
    platform::GameObject* s = smallEnemy.Get();
    if (b) b->SetActive(boss);
    if (s) s->SetActive(!boss);
    if (!b || !s)
        platform::Log::Error("BigEnemy on \"" + gameObject()->name + "\": no " + (!b ? "bigEnemy" : "smallEnemy") +
                             " set");
}

}  // namespace game
