/*
 * Keeps one game state and the screen that goes with it, and reloads the level scene for the next
 * level or a retry. A request reaches a Set method through a button, a scheduled call or one of
 * the static lists. ShowState records the state and swaps the canvas groups; the method then adds
 * what its screen needs, such as animations or sounds, and tells the matching "on" list. Presses
 * are held back until Update sees that the settle time has passed. The lists outlive the scene, so
 * Start adds this object's handlers and OnDestroy has to take them out.
 */
#include "core/UIManager.h"

#include <algorithm>

#include "core/DevKeys.h"
#include "core/GameEvents.h"
#include "core/ProgressStore.h"
#include "core/Utils.h"
#include "core/WrapMath.h"
#include "meta/Audio_Manager.h"
#include "meta/GiftBoxAnimations.h"
#include "meta/PopUpAnimations.h"
#include "meta/PositionAnimation.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "sdk/MineSDKManager.h"

namespace game {

using platform::Log;

void UIManager::Describe(platform::FieldList<UIManager>& f) {
    f.Add("MENU", &UIManager::MENU)
        .Add("GAME", &UIManager::GAME)
        .Add("LEVELCOMPLETE", &UIManager::LEVELCOMPLETE)
        .Add("GIFT", &UIManager::GIFT)
        .Add("GAMEOVER", &UIManager::GAMEOVER)
        .Add("SETTINGS", &UIManager::SETTINGS)
        .Add("menuCoinsText", &UIManager::menuCoinsText)
        .Add("gameCoinsText", &UIManager::gameCoinsText)
        .Add("levelCompleteCoinsText", &UIManager::levelCompleteCoinsText)
        .Add("giftUICoins", &UIManager::giftUICoins)
        .Add("gamOverCoinsText", &UIManager::gamOverCoinsText)
        .Add("progressBar", &UIManager::progressBar)
        .Add("levelText", &UIManager::levelText)
        .Add("keySounds", &UIManager::keySounds)
        .Add("startSound", &UIManager::startSound)
        .Add("levelCompleteSounds", &UIManager::levelCompleteSounds)
        .Add("gameOverSound", &UIManager::gameOverSound);
    // ContinueButtonCallback and CloseSettings hand two of these names to the scheduler as
    // strings, so a rename has to cover those calls too.
    f.Method("SetMenu", &UIManager::SetMenu)
        .Method("SetGame", &UIManager::SetGame)
        .Method("SetLevelComplete", &UIManager::SetLevelComplete)
        .Method("SetGiftUI", &UIManager::SetGiftUI)
        .Method("SetGameover", &UIManager::SetGameover)
        .Method("SetSettings", &UIManager::SetSettings)
        .Method("NextLevelButtonCallback", &UIManager::NextLevelButtonCallback)
        .Method("ContinueButtonCallback", &UIManager::ContinueButtonCallback)
        .Method("RetryButtonCallback", &UIManager::RetryButtonCallback)
        .Method("CloseSettings", &UIManager::CloseSettings)
        .Method("UpdateCoins", &UIManager::UpdateCoins);
}

void UIManager::ResetStatics() {
    gameState = GameState::MENU;
    COINS = 0;
    instance.Reset();
    for (auto* l : {&setMenuDelegate, &onMenuSet, &setGameDelegate, &onGameSet, &setLevelCompleteDelegate,
                    &onLevelCompleteSet, &setGiftDelegate, &onGiftSet, &setGameoverDelegate, &onGameoverSet,
                    &setSettingsDelegate, &onSettingsSet, &onNextLevelButtonPressed, &onContinueButtonPressed,
                    &onRetryButtonPressed})
        l->Clear();
    // Its handlers take a float, so it has another type and cannot join the loop above.
    updateProgressBarDelegate.Clear();
}

// A stored zero counts as missing, so none of the first four values stays at zero: a bullet damage
// saved as 0 by the developer keys becomes 1 later in the same Update. The index counter goes back
// to 0 once it reaches 5.
void UIManager::FixingVariables() {
    if (ProgressStore::GetBulletDamage() == 0) ProgressStore::SaveBulletDamage(1);
    if (ProgressStore::GetBulletsUpgradeCoins() == 0) ProgressStore::SaveBulletsUpgradeCoins(300);
    if (ProgressStore::GetWeaponsUpgradeCoins() == 0) ProgressStore::SaveWeaponsUpgradeCoins(300);
    if (ProgressStore::GetLevelCoins() == 0) ProgressStore::SaveLevelCoins(1);
    if (ProgressStore::GetIndexCount() >= 5) ProgressStore::SaveIndexCounter(0);
}

void UIManager::Awake() {
    FixingVariables();
    // The first manager keeps the role; a second one alive at the same time does not replace it.
    if (!instance) instance = this;
    COINS = ProgressStore::GetCoins();
}

void UIManager::Start() {
    // Filled before SetMenu below, since ShowState shows and hides only the groups in this list.
    canvases = {MENU, GAME, LEVELCOMPLETE, GAMEOVER, SETTINGS, GIFT};
    setMenuDelegate.Add(this, "SetMenu", [this] { SetMenu(); });
    setGameDelegate.Add(this, "SetGame", [this] { SetGame(); });
    setLevelCompleteDelegate.Add(this, "SetLevelComplete", [this] { SetLevelComplete(); });
    setGiftDelegate.Add(this, "SetGiftUI", [this] { SetGiftUI(); });
    setGameoverDelegate.Add(this, "SetGameover", [this] { SetGameover(); });
    setSettingsDelegate.Add(this, "SetSettings", [this] { SetSettings(); });
    updateProgressBarDelegate.Add(this, "UpdateProgressBar", [this](float v) { UpdateProgressBar(v); });
    SetMenu();
    UpdateCoins();
}

void UIManager::Update() {
    if (DevKeys::Enabled()) RunDeveloperKeys();
    FixingVariables();
    // If the screen was destroyed in the meantime the handle gives null, and nothing is switched
    // on.
    if (platform::CanvasGroup* screen = settling_.Get(); screen && engine().time().time >= settleUntil_) {
        screen->interactable = true;
        settling_.Reset();
    }
}

void UIManager::OnDestroy() {
    // The names match those in Start, which is how each entry is found again. The handlers capture
    // this object, so one left in a static list would be called after the object is gone.
    setMenuDelegate.Remove(this, "SetMenu");
    setGameDelegate.Remove(this, "SetGame");
    setLevelCompleteDelegate.Remove(this, "SetLevelComplete");
    setGiftDelegate.Remove(this, "SetGiftUI");
    setGameoverDelegate.Remove(this, "SetGameover");
    setSettingsDelegate.Remove(this, "SetSettings");
    updateProgressBarDelegate.Remove(this, "UpdateProgressBar");
    // Another manager may hold the role, and then its handle must stay.
    if (instance.Get() == this) instance.Reset();
}

void UIManager::RunDeveloperKeys() {
    const platform::Input& in = engine().input();
    if (in.GetKeyDown(platform::Key::C)) SetLevelComplete();
    // Acts on every frame the key is held, unlike C, which acts once per press.
    if (in.GetKey(platform::Key::D)) {
        ProgressStore::SaveCoins(0);
        ProgressStore::SaveLevel(0);
        ProgressStore::SaveBulletsUpgradeCoins(300);
        ProgressStore::SaveBulletsLevel(1);
        ProgressStore::SaveWeaponsUpgradeCoins(300);
        ProgressStore::SaveWeaponLevel(1);
        ProgressStore::SaveBulletDamage(0);
        ProgressStore::SaveLevelCounter(0);
        ProgressStore::SaveIndexCounter(0);
        ProgressStore::SaveEnemyHealthPoint(0);
        ProgressStore::SaveBigEnemyHealthPoint(0);
        ProgressStore::SaveFlyEnemyHealthPoint(0);
    }
}

void UIManager::ShowState(GameState state, platform::CanvasGroup* screen) {
    gameState = state;
    // This also turns on presses for the new screen, so they have to be switched off after the
    // call, not before it.
    Utils::HideAllCGs(canvases, screen);
    // Shown at once, but taking presses only once it has settled (Update hands them over).
    settling_ = screen;
    // Starts afresh: SettleFor only moves the time later, so a long wait left from the previous
    // screen would otherwise carry over.
    settleUntil_ = engine().time().time;
    if (screen) screen->interactable = false;
    SettleFor(kSettleSeconds);
}

void UIManager::SettleFor(float seconds) {
    // The longest wait wins. A screen shown at time 10 settles at 10.3; a 0.5 second animation
    // moves that to 10.5, and a 0.2 second one then leaves it there.
    settleUntil_ = std::max(settleUntil_, engine().time().time + seconds);
}

void UIManager::PlaySound(const std::string& name) {
    if (Audio_Manager* audio = Audio_Manager::instance.Get())
        audio->play(name);
    else
        Log::Error("UIManager: no sound player in the scene for \"" + name + "\"");
}

namespace {
// Gives null both when the object is not found and when it lacks the component, so callers simply
// skip the animation and the screen still appears.
template <class T>
T* FindAnimation(platform::Scene& scene, const char* objectName) {
    platform::GameObject* go = scene.Find(objectName);
    T* anim = go ? go->GetComponent<T>() : nullptr;
    if (!anim) Log::Error(std::string("UIManager: scene object \"") + objectName + "\" or its animation is missing");
    return anim;
}
}  // namespace

void UIManager::PositionCome(const char* objectName) {
    if (auto* a = FindAnimation<PositionAnimation>(engine().scene(), objectName)) {
        a->PositionCome();
        SettleFor(a->timeCome);
    }
}
void UIManager::ContinueBtn(const char* objectName) {
    // Adds no settle time, so this animation does not hold back presses.
    if (auto* a = FindAnimation<PositionAnimation>(engine().scene(), objectName)) a->ContinueBtn();
}
void UIManager::PopupOpen(const char* objectName) {
    if (auto* a = FindAnimation<PopUpAnimations>(engine().scene(), objectName)) {
        a->PopupOpen();
        SettleFor(PopUpAnimations::kOpenSeconds);
    }
}
void UIManager::PopupClose(const char* objectName) {
    if (auto* a = FindAnimation<PopUpAnimations>(engine().scene(), objectName)) a->PopupClose();
}

void UIManager::SetMenu() {
    ShowState(GameState::MENU, MENU.Get());
    onMenuSet.Invoke();
}

void UIManager::SetGame() {
    ShowState(GameState::GAME, GAME.Get());
    onGameSet.Invoke();
    UpdateProgressBar(0.0f);
    // The stored level counts from 0, so a stored 0 is shown as 1.
    if (platform::Text* t = levelText.Get()) t->text = std::to_string(WrapAdd(ProgressStore::GetLevel(), 1));
    PlaySound(startSound);
}

void UIManager::SetLevelComplete() {
    // Lets the gift screen's continue button schedule the switch again next time.
    levelCompletePending_ = false;
    // Has to come before the animations: it resets the settle time, which they then extend.
    ShowState(GameState::LEVELCOMPLETE, LEVELCOMPLETE.Get());
    PositionCome("WinTittle");
    PositionCome("ClaimButton");
    ContinueBtn("ClaimButton");
    PopupOpen("Earning Cont");
    onLevelCompleteSet.Invoke();
    PlaySound(levelCompleteSounds);
    MineSDKManager::Instance().ShowInters();
    MineSDKManager::Instance().ShowBigNative();
}

void UIManager::SetGiftUI() {
    ShowState(GameState::GIFT, GIFT.Get());
    PopupOpen("GiftPopUp");
    for (GiftBoxAnimations* box : engine().scene().FindObjectsOfType<GiftBoxAnimations>()) box->GiftBoxRotation();
    onGiftSet.Invoke();
}

void UIManager::SetGameover() {
    ShowState(GameState::GAMEOVER, GAMEOVER.Get());
    PositionCome("You Lose Title");
    PositionCome("Retry Btn");
    ContinueBtn("Retry Btn");
    PopupOpen("EarnDetail");
    onGameoverSet.Invoke();
    PlaySound(gameOverSound);
    MineSDKManager::Instance().ShowBigNative();
    MineSDKManager::Instance().ShowInters();
}

void UIManager::SetSettings() {
    ShowState(GameState::SETTINGS, SETTINGS.Get());
    PlaySound(keySounds);
    PopupOpen("SetingPopup");
    MineSDKManager::Instance().ShowInters();
    onSettingsSet.Invoke();
}

namespace {
// The next level and a retry are a fresh load of the scene the level is played in (the game scene),
// never of the loading scene that came before it at start-up.
void ReloadLevelScene() {
    platform::SceneManager& scenes = platform::Engine::Current().scenes();
    scenes.LoadScene(scenes.activeIndex());
}
}  // namespace

void UIManager::NextLevelButtonCallback() {
    // The state is static and outlives the reload, so it is set back to MENU here. The listeners
    // then run before the load is requested.
    SetMenu();
    onNextLevelButtonPressed.Invoke();
    ReloadLevelScene();
}

// Takes the same steps as the next-level button; only the list it tells differs, which is how
// listeners can tell a retry from an advance.
void UIManager::RetryButtonCallback() {
    SetMenu();
    onRetryButtonPressed.Invoke();
    ReloadLevelScene();
}

void UIManager::ContinueButtonCallback() {
    // A second press while the switch is pending would run the level-complete step twice.
    if (gameState != GameState::GIFT || levelCompletePending_) return;
    // The state stays GIFT for the second until SetLevelComplete runs, so the state check alone
    // would let another press through.
    levelCompletePending_ = true;
    engine().scheduler().Invoke(this, "SetLevelComplete", 1.0f);
    onContinueButtonPressed.Invoke();
}

void UIManager::CloseSettings() {
    // The state stays SETTINGS for these 1.2 seconds, which gives the popup time to play its
    // closing animation before the menu replaces the screen.
    engine().scheduler().Invoke(this, "SetMenu", 1.2f);
    PopupClose("SetingPopup");
    PlaySound(keySounds);
}

void UIManager::UpdateProgressBar(float value) {
    if (platform::Slider* s = progressBar.Get()) s->SetValue(value);
}

// The menu label is the source for the others: the total is formatted once and copied, and without
// that label none of them changes.
void UIManager::UpdateCoins() {
    platform::Text* master = menuCoinsText.Get();
    if (!master) return;
    master->text = Utils::FormatAmountString(COINS);
    for (auto* h : {&gameCoinsText, &levelCompleteCoinsText, &giftUICoins, &gamOverCoinsText})
        if (platform::Text* t = h->Get()) t->text = master->text;
}

// Static, so coins can be added with no manager alive: the total and the store still change, and
// the next manager reads the stored total in Awake.
void UIManager::AddCoins(int32_t amount) {
    GameEvents::Count("coins_added", amount);
    COINS = WrapAdd(COINS, amount);
    if (UIManager* m = instance.Get()) m->UpdateCoins();
    ProgressStore::SaveCoins(COINS);
}

// Sets no lower limit: taking 80 from 50 leaves -30. A price has to be compared with COINS before
// the call.
void UIManager::DecreaseCoins(int32_t amount) {
    GameEvents::Count("coins_removed", amount);
    COINS = WrapSub(COINS, amount);
    if (UIManager* m = instance.Get()) m->UpdateCoins();
    ProgressStore::SaveCoins(COINS);
}

}  // namespace game
