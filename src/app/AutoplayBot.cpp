#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/BigEnemyHealth.h"
#include "combat/BulletBonus.h"
#include "combat/BulletsHandler.h"
#include "combat/Door.h"
#include "combat/Enemy.h"
#include "combat/EnemyHealth.h"
#include "combat/FlyingAnimations.h"
#include "combat/FlyingEnemyHealth.h"
#include "combat/ItemHealth.h"
#include "core/GameEvents.h"
#include "core/PlayerController.h"
#include "core/ProgressStore.h"
#include "core/SlideInput.h"
#include "core/UIManager.h"
#include "meta/CharacterShop.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"
#include "sdk/SDKManager.h"

namespace game {

namespace {
constexpr float kLookAhead = 36.0f;    // how far ahead gates and doors are weighed
constexpr float kRetarget = 0.25f;     // a new target this far from the current one starts a new drag
constexpr int kResultScreenWait = 90;  // let the result screen slide in before pressing its buttons
constexpr int kShopEvery = 4;          // levels between two visits of the shop
constexpr int kChests = 6;             // chests on the gift screen, of which three can be opened
constexpr int kLookEvery = 6;          // frames between two looks at what lies on the road
constexpr int kAdvertLook = 20;        // frames an advert card is looked at before it is closed

// What a gate is worth: its count, with the random gate at its mean.
float GateValue(int32_t count) { return count == BulletBonus::kRandomCount ? 3.5f : static_cast<float>(count); }

bool ColliderOn(const platform::GameObject* go) {
    if (!go) return false;
    const auto* c = go->GetComponent<platform::Collider>();
    return c && c->enabled();
}
}  // namespace

AutoplayBot::AutoplayBot(platform::Engine& engine, int levels) : engine_(engine), levels_(levels) {}

bool AutoplayBot::PressControl(const char* name) {
    if (pressCooldown_ > 0) return false;
    Release();
    if (!engine_.ui().PressByName(name)) return false;
    pressCooldown_ = 20;
    return true;
}

bool AutoplayBot::Pressable(const char* name) const {
    const platform::GameObject* go = engine_.scene().Find(name);
    if (!go) return false;
    const auto* b = go->GetComponent<platform::Button>();
    if (!b || !b->IsInteractable()) return false;
    // Popping in or out: wait until it has its full size.
    for (const platform::Transform* t = &go->transform(); t; t = t->parent())
        if (t->localScale().x < 0.99f) return false;
    return true;
}

void AutoplayBot::Release() {
    if (!pressing_) return;
    engine_.input().PushPointerUp(glm::vec2(engine_.input().mousePosition()));
    pressing_ = false;
    releaseFrames_ = 1;
}

bool AutoplayBot::Shown(const char* name) const { return engine_.scene().Find(name) != nullptr; }

namespace {
bool On(const platform::Handle<platform::GameObject>& placeholder) {
    const platform::GameObject* go = placeholder.Get();
    return go && go->activeInHierarchy();
}
}  // namespace

bool AutoplayBot::Adverts() {
    // The scene's ADManager knows its placeholders; it is looked for once per scene load.
    if (adsLoad_ != engine_.scenes().loadCount()) {
        adsLoad_ = engine_.scenes().loadCount();
        ads_ = engine_.scene().FindObjectOfType<ADManager>();
    }
    const ADManager* ads = ads_.Get();
    if (!ads) {
        advertFrames_ = 0;
        return false;
    }
    // The video first: it lies over everything, and it is watched to its end.
    if (On(ads->video)) {
        Release();
        advertFrames_ = 0;
        return true;
    }
    // The cards, top-most first (the interstitial lies over the big native card).
    const std::pair<const platform::Handle<platform::GameObject>*, const char*> cards[] = {
        {&ads->inter, "AdInterstitialClose"}, {&ads->bigNative, "AdBigNativeClose"}};
    for (const auto& [card, close] : cards) {
        if (!On(*card)) continue;
        Release();
        if (++advertFrames_ > kAdvertLook && PressControl(close)) advertFrames_ = 0;
        return true;
    }
    advertFrames_ = 0;
    return false;
}

void AutoplayBot::BeforeFrame() {
    if (pressCooldown_ > 0) --pressCooldown_;
    if (Adverts()) return;
    if (engine_.scenes().activeName() == "Shop") {
        Shop();
        return;
    }
    const GameState state = UIManager::gameState;
    switch (state) {
        case GameState::MENU:
            Release();
            Menu();
            break;
        case GameState::GAME:
            Steer();
            break;
        case GameState::LEVELCOMPLETE:
            Release();
            if (stateFrames_ > kResultScreenWait) Claim();
            break;
        case GameState::GIFT:
            Release();
            if (stateFrames_ > kResultScreenWait) Gift();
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

void AutoplayBot::Claim() {
    // No video to double the claim with (the tip says so): switch the doubling off and claim plainly.
    const platform::GameObject* toggle = engine_.scene().Find("ClaimToggle");
    const auto* t = toggle ? toggle->GetComponent<platform::Toggle>() : nullptr;
    if (t && t->isOn() && Shown("TipsPanel")) {
        PressControl("ClaimToggle");
        return;
    }
    PressControl("ClaimButton");
}

void AutoplayBot::Menu() {
    if (played_ >= levels_ || stateFrames_ <= 30 || engine_.scenes().loadPending()) return;
    if (menuVisit_ != played_) {  // a new visit: the scene was loaded again
        menuVisit_ = played_;
        advertUsed_ = false;
        shopVisited_ = false;
        chestsOpened_ = 0;
    }
    if (pressCooldown_ > 0) return;
    // Every upgrade the wallet covers, bullets and guns in turn; with none covered, one by advert.
    for (const char* b : {"BulletCoinsBtn", "GunCoinsBtn"})
        if (Pressable(b)) {
            PressControl(b);
            return;
        }
    if (!advertUsed_) {
        for (const char* b : {"BulletAdBtn", "GunAdBtn"})
            if (Pressable(b)) {
                advertUsed_ = true;
                PressControl(b);
                return;
            }
    }
    if (!shopVisited_ && played_ % kShopEvery == kShopEvery - 1 && Pressable("ShopButton")) {
        shopVisited_ = true;
        shopFrames_ = 0;
        boughtInShop_ = false;
        PressControl("ShopButton");
        return;
    }
    PressControl("StartButton");
}

void AutoplayBot::Shop() {
    Release();
    if (++shopFrames_ < 30 || pressCooldown_ > 0 || engine_.scenes().loadPending()) return;
    const CharacterShop* shop = engine_.scene().FindObjectOfType<CharacterShop>();
    if (!shop || boughtInShop_) {
        PressControl("BackButton");
        return;
    }
    // The cheapest locked character the wallet can pay for (the price must stay below the wallet).
    const int32_t wallet = ProgressStore::GetCoins();
    int best = -1;
    for (size_t i = 0; i < shop->characters.size(); ++i) {
        const CharacterBlueprint& c = shop->characters[i];
        if (c.isUnlocked || c.price >= wallet) continue;
        if (best < 0 || c.price < shop->characters[static_cast<size_t>(best)].price) best = static_cast<int>(i);
    }
    if (best < 0) {
        PressControl("BackButton");
    } else if (shop->currentCharIndex != best) {
        PressControl("NextButton");
    } else if (PressControl("BuyButton")) {
        boughtInShop_ = true;
    }
}

void AutoplayBot::Gift() {
    if (pressCooldown_ > 0) return;
    // Three chests close the series; the bonus gift is opened when it is there; then on.
    if (chestsOpened_ < 3) {
        for (int i = 1; i <= kChests; ++i) {
            const std::string name = "GiftChest" + std::to_string(i);
            if (Pressable(name.c_str())) {
                if (PressControl(name.c_str())) ++chestsOpened_;
                return;
            }
        }
        chestsOpened_ = 3;  // no chest left to open
    }
    if (Pressable("BonusGiftBox")) {
        PressControl("BonusGiftBox");
        return;
    }
    if (Pressable("NextButton")) PressControl("NextButton");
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
            const uint32_t theme = 1u << ProgressStore::GetThemeIndex();
            if (!(themesSeen_ & theme)) GameEvents::Count("themes_seen");
            themesSeen_ |= theme;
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
                        std::to_string(ProgressStore::GetLevel()) + ", theme " +
                        std::to_string(ProgressStore::GetIndexCount()));
    }
}

template <class T>
void AutoplayBot::Keep(std::vector<platform::Handle<T>>& list) {
    list.clear();
    for (T* t : engine_.scene().FindObjectsOfType<T>()) list.emplace_back(t);
}

void AutoplayBot::LookAround() {
    Keep(seen_.gates);
    Keep(seen_.doors);
    Keep(seen_.enemies);
    Keep(seen_.bosses);
    Keep(seen_.flyers);
    Keep(seen_.items);
}

template <class T>
std::vector<T*> AutoplayBot::Live(const std::vector<platform::Handle<T>>& list) {
    std::vector<T*> out;
    for (const auto& h : list)
        if (T* t = h.Get(); t && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

float AutoplayBot::ChooseTargetX(const platform::GameObject& squad) const {
    const glm::vec3 pos = squad.transform().position();
    const auto* handler = squad.GetComponent<BulletsHandler>();
    const float current = handler ? static_cast<float>(handler->bulletsCount) : 0.0f;

    // Passing a gate that would lower the count, or the second door of a used pair: hold the lane.
    for (BulletBonus* g : Live(seen_.gates)) {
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
    for (BulletBonus* g : Live(seen_.gates)) {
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
    for (Door* d : Live(seen_.doors)) {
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

    // Otherwise line up with the nearest live enemy ahead (or charging): on the ground, the boss or in
    // the air; then the nearest item.
    float nearest = std::numeric_limits<float>::infinity();
    float x = 0.0f;
    auto consider = [&](const platform::Component* e) {
        const glm::vec3 ep = e->transform()->position();
        const float dz = ep.z - pos.z;
        if (dz < -1.0f || dz > 45.0f || dz >= nearest) return;
        nearest = dz;
        x = ep.x;
    };
    for (EnemyHealth* e : Live(seen_.enemies))
        if (!e->dead) consider(e);
    for (BigEnemyHealth* e : Live(seen_.bosses))
        if (!e->dead) consider(e);
    for (FlyingEnemyHealth* e : Live(seen_.flyers)) {
        if (e->dead) continue;
        consider(e);
        // A swooping enemy is met where it is heading, not where it is now.
        const auto* swoop = e->GetComponent<FlyingAnimations>();
        if (swoop && swoop->swooping && nearest == e->transform()->position().z - pos.z) x = swoop->endPoint.x;
    }
    if (std::isfinite(nearest)) return x;
    for (ItemHealth* it : Live(seen_.items)) {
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
    if (!squad_) squad_ = engine_.scene().Find("Player");
    platform::GameObject* squad = squad_.Get();
    if (!squad) return;
    // What lies on the road is looked up a few times a second: new enemies appear, nothing moves far.
    if (seenFrames_-- <= 0) {
        seenFrames_ = kLookEvery;
        LookAround();
    }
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
