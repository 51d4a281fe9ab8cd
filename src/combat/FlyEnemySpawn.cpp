/*
 * Runs a countdown that moves only in GAME frames: Update subtracts the frame time and, at 0 or
 * below, makes one LaunchAttempt and adds the interval. The attempt checks the squad, the range,
 * the remaining count and the setup in that order before it launches. playerDistance is therefore
 * refreshed per attempt, not per frame.
 */
#include "combat/FlyEnemySpawn.h"

#include <glm/glm.hpp>

#include "core/UIManager.h"
#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace game {

void FlyEnemySpawn::Describe(platform::FieldList<FlyEnemySpawn>& f) {
    f.Add("distance", &FlyEnemySpawn::distance)
        .Add("spwanCount", &FlyEnemySpawn::spwanCount)
        .Add("delayToSpawn", &FlyEnemySpawn::delayToSpawn)
        .Add("parent", &FlyEnemySpawn::parent)
        .Add("flyEnemy", &FlyEnemySpawn::flyEnemy)
        .Add("timer", &FlyEnemySpawn::timer)
        .Add("player", &FlyEnemySpawn::player)
        .Add("playerDistance", &FlyEnemySpawn::playerDistance);
}

void FlyEnemySpawn::Awake() {
    if (platform::GameObject* p = engine().scene().Find("Player")) player = p;
}

void FlyEnemySpawn::Update() {
    if (!UIManager::IsGame()) return;
    timer -= engine().time().deltaTime;
    if (timer <= 0.0f) {
        LaunchAttempt();
        // Adding keeps the overshoot: with a delay of 1, a timer at -0.02 becomes 0.98, so late
        // frames do not push later attempts back. After a very long frame the timer can stay
        // negative, and the next frame tries again.
        timer += delayToSpawn;
    }
}

void FlyEnemySpawn::LaunchAttempt() {
    platform::GameObject* p = player.Get();
    if (!p) return;  // the squad is gone: an empty attempt
    const glm::vec3 at = transform()->position();
    playerDistance = glm::distance(at, p->transform().position());
    if (playerDistance > distance || spwanCount < 1) return;

    platform::GameObject* holder = parent.Get();
    if (!flyEnemy.doc || !holder) {
        if (!reported_)
            platform::Log::Error("FlyEnemySpawn on \"" + gameObject()->name + "\": " +
                                 (!flyEnemy.doc ? "no flyEnemy template" : "no parent") + ", nothing launched");
        reported_ = true;
        return;
    }
    // Counted only after every check has passed, so attempts out of range or without a template
    // use up no enemy.
    --spwanCount;
    engine().assets().Instantiate(*flyEnemy.doc, engine().scene(), at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                  &holder->transform());
}

}  // namespace game
