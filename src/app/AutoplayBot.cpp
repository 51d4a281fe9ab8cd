#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/BulletBonus.h"
#include "combat/BulletsHandler.h"
#include "combat/Door.h"
#include "combat/Enemy.h"
#include "combat/EnemyHealth.h"
#include "combat/ItemHealth.h"
#include "core/GameEvents.h"
#include "core/PlayerController.h"
#include "core/ProgressStore.h"
#include "core/SlideInput.h"
#include "core/UIManager.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UISystem.h"

namespace game {

namespace {
constexpr float kLookAhead = 36.0f;    // how far ahead gates and doors are weighed
constexpr float kRetarget = 0.25f;     // a new target this far from the current one starts a new drag
constexpr int kResultScreenWait = 90;  // let the result screen slide in before pressing its buttons

// What a gate is worth: its count, with the random gate at its mean.
float GateValue(int32_t count) { return count == BulletBonus::kRandomCount ? 3.5f : static_cast<float>(count); }

bool ColliderOn(const platform::GameObject* go) {
    if (!go) return false;
    const auto* c = go->GetComponent<platform::Collider>();
    return c && c->enabled();
}
}  // namespace

AutoplayBot::AutoplayBot(platform::Engine& engine, int levels) : engine_(engine), levels_(levels) {}

void AutoplayBot::PressControl(const char* name) {
    if (pressCooldown_ > 0) return;
    Release();
    if (engine_.ui().PressByName(name)) pressCooldown_ = 20;
}

void AutoplayBot::Release() {
    if (!pressing_) return;
    engine_.input().PushPointerUp(glm::vec2(engine_.input().mousePosition()));
    pressing_ = false;
    releaseFrames_ = 1;
}

void AutoplayBot::BeforeFrame() {
    if (pressCooldown_ > 0) --pressCooldown_;
    const GameState state = UIManager::gameState;
    switch (state) {
        case GameState::MENU:
            Release();
            if (played_ < levels_ && stateFrames_ > 30) PressControl("StartButton");
            break;
        case GameState::GAME:
            Steer();
            break;
        case GameState::LEVELCOMPLETE:
            Release();
            if (stateFrames_ > kResultScreenWait) PressControl("ClaimButton");
            break;
        case GameState::GIFT:
            Release();
            if (stateFrames_ > kResultScreenWait) PressControl("ContinueButton");
            break;
        case GameState::GAMEOVER:
            Release();
            if (stateFrames_ > kResultScreenWait) PressControl("Retry Btn");
            break;
        case GameState::SETTINGS:
            Release();
            if (stateFrames_ > kResultScreenWait) PressControl("CloseButton");
            break;
    }
}

void AutoplayBot::FinishLevel(bool won) {
    if (levelCounted_) return;
    levelCounted_ = true;
    ++played_;
    (won ? won_ : lost_) += 1;
    pendingLine_ = "level " + std::to_string(played_) + (won ? " won" : " lost") + ": kills " +
                   std::to_string(GameEvents::Get("kills") - killsAtStart_);
    settled_ = false;
}

void AutoplayBot::AfterFrame() {
    const GameState state = UIManager::gameState;
    if (state != lastState_) {
        if (state == GameState::GAME) {
            levelCounted_ = false;
            killsAtStart_ = GameEvents::Get("kills");
        }
        if (state == GameState::LEVELCOMPLETE || state == GameState::GIFT) FinishLevel(true);
        if (state == GameState::GAMEOVER) FinishLevel(false);
        lastState_ = state;
        stateFrames_ = 0;
    } else {
        ++stateFrames_;
    }
    // A level is settled once the reloaded scene waits in the menu again.
    if (!settled_ && state == GameState::MENU && stateFrames_ > 2 && !engine_.scenes().loadPending()) {
        settled_ = true;
        if (onLevelLine)
            onLevelLine(pendingLine_ + ", wallet " + std::to_string(UIManager::COINS) + ", stored level " +
                        std::to_string(ProgressStore::GetLevel()));
    }
}

float AutoplayBot::ChooseTargetX(const platform::GameObject& squad) const {
    const glm::vec3 pos = squad.transform().position();
    const auto* handler = squad.GetComponent<BulletsHandler>();
    const float current = handler ? static_cast<float>(handler->bulletsCount) : 0.0f;

    // Passing a gate that would lower the count, or the second door of a used pair: hold the lane.
    for (BulletBonus* g : engine_.scene().FindObjectsOfType<BulletBonus>()) {
        const glm::vec3 gp = g->transform()->position();
        if (gp.z - pos.z > -2.0f && gp.z - pos.z < 4.0f && ColliderOn(g->gameObject()) &&
            GateValue(g->bulletCount) <= current)
            return pos.x;
    }

    // The nearest decision ahead: a row of bullet gates or a door pair.
    float bestZ = std::numeric_limits<float>::infinity();
    float bestValue = 0.0f;
    float bestX = 0.0f;
    bool decided = false;
    for (BulletBonus* g : engine_.scene().FindObjectsOfType<BulletBonus>()) {
        const glm::vec3 gp = g->transform()->position();
        if (gp.z < pos.z + 0.5f || gp.z > pos.z + kLookAhead || !ColliderOn(g->gameObject())) continue;
        const float value = GateValue(g->bulletCount);
        if (current > 0 && value <= current) continue;  // a worse count than the current one is no help
        const bool nearerRow = gp.z < bestZ - 3.0f;
        const bool sameRow = std::abs(gp.z - bestZ) <= 3.0f;
        if (!decided || nearerRow || (sameRow && value > bestValue)) {
            bestZ = gp.z;
            bestValue = value;
            bestX = gp.x;
            decided = true;
        }
    }
    for (Door* d : engine_.scene().FindObjectsOfType<Door>()) {
        const glm::vec3 dp = d->transform()->position();
        if (dp.z < pos.z + 0.5f || dp.z > pos.z + kLookAhead || dp.z > bestZ) continue;
        bool open = false;
        for (const auto& h : d->doorsColliders)
            if (h && h->enabled()) open = true;
        if (!open) continue;
        bestZ = dp.z;
        bestX = d->rightBonus.GetValue() > d->leftBonus.GetValue() ? 2.0f : -2.0f;
        decided = true;
    }
    if (decided) return bestX;

    // Otherwise line up with the nearest live enemy ahead (or charging), then the nearest item.
    float nearest = std::numeric_limits<float>::infinity();
    float x = 0.0f;
    for (EnemyHealth* e : engine_.scene().FindObjectsOfType<EnemyHealth>()) {
        if (e->dead) continue;
        const glm::vec3 ep = e->transform()->position();
        const float dz = ep.z - pos.z;
        if (dz < -1.0f || dz > 45.0f) continue;
        if (dz < nearest) {
            nearest = dz;
            x = ep.x;
        }
    }
    if (std::isfinite(nearest)) return x;
    for (ItemHealth* it : engine_.scene().FindObjectsOfType<ItemHealth>()) {
        if (it->dead) continue;
        const glm::vec3 ip = it->transform()->position();
        const float dz = ip.z - pos.z;
        if (dz < 2.0f || dz > 30.0f) continue;
        if (dz < nearest) {
            nearest = dz;
            x = ip.x;
        }
    }
    return std::isfinite(nearest) ? x : 0.0f;
}

void AutoplayBot::Steer() {
    platform::GameObject* squad = engine_.scene().Find("Player");
    if (!squad) return;
    if (releaseFrames_ > 0) {  // give the release one frame of its own before a new press
        --releaseFrames_;
        return;
    }
    const auto* controller = squad->GetComponent<PlayerController>();
    const auto* slide = engine_.scene().FindObjectOfType<SlideInput>();
    if (!controller || !slide) return;

    const float target = ChooseTargetX(*squad);
    const float squadX = squad->transform().position().x;
    platform::Input& in = engine_.input();
    const float w = static_cast<float>(in.screenWidth());
    const glm::vec2 centre(w * 0.5f, static_cast<float>(in.screenHeight()) * 0.45f);

    if (pressing_ && std::abs(target - segmentTarget_) > kRetarget) {
        Release();
        return;
    }
    if (!pressing_) {
        if (std::abs(target - squadX) < 0.05f) return;
        in.PushPointerDown(centre);
        pressing_ = true;
        clickedX_ = squadX;
        segmentTarget_ = target;
        return;
    }
    // The drag value is the finger's share of the screen width times the gain; the squad's target is
    // clickedX + drag * moveCoefficient. Invert that for the finger position.
    const float gain = slide->slideCoefficient.x * controller->moveCoefficient;
    const float dx = gain != 0.0f ? (segmentTarget_ - clickedX_) / gain * w : 0.0f;
    in.PushPointerMove(glm::vec2(std::clamp(centre.x + dx, 1.0f, w - 1.0f), centre.y));
}

}  // namespace game
