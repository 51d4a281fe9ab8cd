/*
 * Polls the squad's position in every GAME frame and turns it into one step of a charge. Start has
 * to find "Player" first, because Update gives up while that handle is empty. distanceToTarget is
 * written before the range test, so it stays current for enemies too far away to move as well.
 */
#include "combat/Enemy.h"

#include "core/UIManager.h"
#include "platform/Engine.h"
#include "platform/render/Animator.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace game {

void Enemy::Describe(platform::FieldList<Enemy>& f) {
    f.Add("moveSpeed", &Enemy::moveSpeed)
        .Add("attackRange", &Enemy::attackRange)
        .Add("animator", &Enemy::animator)
        .Add("player", &Enemy::player)
        .Add("distanceToTarget", &Enemy::distanceToTarget)
        .Method("EnemyIdle", &Enemy::EnemyIdle);
}

void Enemy::Start() {
    if (platform::GameObject* p = engine().scene().Find("Player")) player = p;
}

void Enemy::EnemyIdle() {
    if (platform::Animator* a = animator.Get()) a->SetFloat("Running", 0.0f);
}

void Enemy::Update() {
    if (!UIManager::IsGame()) {
        EnemyIdle();
        return;
    }
    platform::GameObject* p = player.Get();
    if (!p) return;
    platform::Transform& self = *transform();
    const glm::vec3 target = p->transform().position();
    const glm::vec3 position = self.position();
    distanceToTarget = glm::distance(position, target);
    if (distanceToTarget > attackRange) return;

    // Step toward the squad, never past it.
    const float maxStep = moveSpeed * engine().time().deltaTime;
    // With moveSpeed 5 and a frame of 0.02 s, maxStep is 0.1: from 4 away the enemy moves 0.1
    // along the unit direction, from 0.05 away it lands on the target. Distance 0 takes the first
    // branch, so the division never sees it.
    const glm::vec3 next = (distanceToTarget <= maxStep || distanceToTarget == 0.0f)
                               ? target
                               : position + (target - position) / distanceToTarget * maxStep;
    self.SetPosition(next);
    // Standing exactly on the squad leaves no direction to face: keep the current facing.
    if (glm::length(target - next) > 0.0f) self.LookAt(target);

    if (platform::Animator* a = animator.Get()) a->SetFloat("Running", 1.0f);
    self.SetParent(nullptr, true);
}

}  // namespace game
