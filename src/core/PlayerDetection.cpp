#include "core/PlayerDetection.h"

#include <algorithm>
#include <cmath>

#include "combat/BulletsHandler.h"
#include "combat/FinishLine.h"
#include "core/AnimatorControl.h"
#include "core/PlayerController.h"
#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "core/WrapMath.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"

namespace game {

using platform::Log;

namespace {
// A jump longer than this many zone radii in one frame is a teleport, not a run; it is still swept, but
// with wider spacing, so one bad frame cannot cost thousands of queries.
constexpr int kMaxSweepSamples = 1024;
}  // namespace

void PlayerDetection::Describe(platform::FieldList<PlayerDetection>& f) {
    f.Add("finishLayer", &PlayerDetection::finishLayer)
        .Add("stopLayer", &PlayerDetection::stopLayer)
        .Add("delay", &PlayerDetection::delay)
        .Add("changeAfterLevel", &PlayerDetection::changeAfterLevel)
        .Add("levelCount", &PlayerDetection::levelCount)
        .Add("indexCount", &PlayerDetection::indexCount)
        .Add("maxEHP", &PlayerDetection::maxEHP)
        .Add("maxxFEHP", &PlayerDetection::maxxFEHP)
        .Add("MaxBEHP", &PlayerDetection::MaxBEHP)
        .Add("enemyHP", &PlayerDetection::enemyHP)
        .Add("flyingEHP", &PlayerDetection::flyingEHP)
        .Add("bigEnemyHP", &PlayerDetection::bigEnemyHP);
    f.Method("IncreaseLevelCountIndex", &PlayerDetection::IncreaseLevelCountIndex)
        .Method("SetLevelComplete", &PlayerDetection::SetLevelComplete);
}

void PlayerDetection::ResetStatics() { live_.Reset(); }

bool PlayerDetection::IsFinished() {
    const PlayerDetection* d = live_.Get();
    return d && d->finished_;
}

void PlayerDetection::Awake() {
    live_ = this;
    finished_ = false;
    levelCount = ProgressStore::GetLevelCounter();
    indexCount = ProgressStore::GetIndexCount();
    enemyHP = ProgressStore::GetEnemyHealthPoint();
    flyingEHP = ProgressStore::GetFlyEnemyHealthPoint();
    bigEnemyHP = ProgressStore::GetBigEnemyHealthPoint();
    ProgressStore::SaveLevelCoins(1);
}

void PlayerDetection::Start() {
    UIManager::onLevelCompleteSet.Add(this, "IncreaseLevelCountIndex", [this] { IncreaseLevelCountIndex(); });
    previous_ = transform()->position();
    havePrevious_ = true;
}

void PlayerDetection::OnDestroy() { UIManager::onLevelCompleteSet.Remove(this, "IncreaseLevelCountIndex"); }

bool PlayerDetection::SweepHits(const glm::vec3& from, const glm::vec3& to, int32_t mask) const {
    platform::PhysicsWorld& physics = engine().physics();
    const uint32_t layers = static_cast<uint32_t>(mask);
    const float length = glm::length(to - from);
    // Spheres at most one radius apart cover every point of the path: a thin zone crossed between two
    // samples is within half a radius of one of them.
    int segments = static_cast<int>(std::ceil(length / kZoneRadius));
    segments = std::clamp(segments, 1, kMaxSweepSamples);
    // From the new position backwards: the usual case (no jump) costs one query.
    for (int i = segments; i >= 0; --i) {
        const glm::vec3 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(segments));
        if (!physics.OverlapSphere(p, kZoneRadius, layers).empty()) return true;
        if (length == 0.0f) break;
    }
    return false;
}

void PlayerDetection::Update() {
    const glm::vec3 here = transform()->position();
    const glm::vec3 from = havePrevious_ ? previous_ : here;
    previous_ = here;
    havePrevious_ = true;
    if (!UIManager::IsGame()) return;
    if (SweepHits(from, here, stopLayer)) {
        if (AnimatorControl* a = gameObject()->GetComponentInChildren<AnimatorControl>()) a->PlayerRoll();
    }
    if (!finished_ && SweepHits(from, here, finishLayer)) ReachFinish();
}

void PlayerDetection::ReachFinish() {
    finished_ = true;
    platform::Scene& scene = engine().scene();
    if (FinishLine* line = scene.FindObjectOfType<FinishLine>())
        line->PlayConfettiParticles();
    else
        Log::Error("PlayerDetection: the scene has no FinishLine for the confetti");
    if (PlayerController* pc = scene.FindObjectOfType<PlayerController>()) pc->SetEnabled(false);
    if (BulletsHandler* guns = GetComponent<BulletsHandler>()) guns->SetEnabled(false);
    if (AnimatorControl* a = gameObject()->GetComponentInChildren<AnimatorControl>()) a->PlayerWin();
    engine().scheduler().Invoke(this, "SetLevelComplete", delay);
}

void PlayerDetection::SetLevelComplete() {
    // The run may have ended otherwise during the delay (a game over, a menu): a win must not overwrite it.
    if (!UIManager::IsGame()) return;
    if (levelCount >= 4)
        UIManager::setGiftDelegate.Invoke();
    else
        UIManager::setLevelCompleteDelegate.Invoke();
}

void PlayerDetection::IncreaseLevelCountIndex() {
    levelCount = WrapAdd(levelCount, 1);
    if (levelCount <= changeAfterLevel) {
        ProgressStore::SaveLevelCounter(levelCount);
        return;
    }
    indexCount = WrapAdd(indexCount, 1);
    ProgressStore::SaveLevelCounter(0);
    ProgressStore::SaveIndexCounter(indexCount);
    if (enemyHP <= maxEHP) ProgressStore::SaveEnemyHealthPoint(WrapAdd(enemyHP, 10));
    if (flyingEHP <= maxxFEHP) ProgressStore::SaveFlyEnemyHealthPoint(WrapAdd(flyingEHP, 20));
    if (bigEnemyHP <= MaxBEHP) ProgressStore::SaveBigEnemyHealthPoint(WrapAdd(bigEnemyHP, 50));
}

}  // namespace game
