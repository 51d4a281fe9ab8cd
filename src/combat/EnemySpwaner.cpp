/*
 * Uses spwanCount as a countdown: every GAME frame takes one off and instantiates the template
 * that indexCount selects, so a group of 5 is spread over 5 frames. The theme is read once in
 * Awake and kept for the whole group.
 */
#include "combat/EnemySpwaner.h"

#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace game {

void EnemySpwaner::Describe(platform::FieldList<EnemySpwaner>& f) {
    f.Add("spwanCount", &EnemySpwaner::spwanCount)
        .Add("indexCount", &EnemySpwaner::indexCount)
        .Add("enemyParent", &EnemySpwaner::enemyParent)
        .Add("enemies", &EnemySpwaner::enemies);
}

// The theme index comes through the store's guarded read, so a damaged stored value cannot index past
// the five per-theme templates.
void EnemySpwaner::Awake() { indexCount = ProgressStore::GetThemeIndex(); }

void EnemySpwaner::Update() {
    if (!UIManager::IsGame()) return;
    if (spwanCount <= 0) return;
    // Counted down before the template check, so a missing template uses up the attempts too and
    // the spawner falls quiet at 0.
    --spwanCount;
    // With five entries, 0 to 4 pass; a negative index stops at the sign test, before the cast.
    const bool known = indexCount >= 0 && static_cast<size_t>(indexCount) < enemies.size();
    const platform::TemplateRef* ref = known ? &enemies[static_cast<size_t>(indexCount)] : nullptr;
    if (!ref || !ref->doc) {
        if (!reported_)
            platform::Log::Error("EnemySpwaner on \"" + gameObject()->name + "\": no enemy template for theme " +
                                 std::to_string(indexCount) + " (enemies has " + std::to_string(enemies.size()) +
                                 " entries, five needed)");
        reported_ = true;
        return;
    }
    platform::GameObject* parent = enemyParent.Get();
    // Without enemyParent the spawner's own transform is both spawn point and parent.
    platform::Transform& at = parent ? parent->transform() : *transform();
    engine().assets().Instantiate(*ref->doc, engine().scene(), at.position(), at.rotation(), &at);
}

}  // namespace game
