#pragma once
// The hub of the game scene: the current game state, one screen (canvas group) per state, the coin total
// on every coin label, the level label and the distance progress bar, and the sixteen notification lists
// through which the other components ask for screen changes ("set" lists) or hear about them ("on" lists).
//
// The state, the coin total and the lists are static so they survive the scene reload that starts every
// level; the screens and labels belong to the scene and are wired in the scene document.
//
// A screen takes presses only once it has settled: kSettleSeconds after it appears, or when its pop-in
// and slide-in animations have ended if they take longer. Taps meant for the screen before (the finish,
// a lost run) then never land on the one that replaces it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/HandlerList.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
class Text;
class Slider;
}  // namespace platform

namespace game {

using SetMenuDelegate = HandlerList<>;
using OnMenuSet = HandlerList<>;
using SetGameDelegate = HandlerList<>;
using OnGameSet = HandlerList<>;
using SetLevelCompleteDelegate = HandlerList<>;
using OnLevelCompleteSet = HandlerList<>;
using SetGiftDelegate = HandlerList<>;
using OnGiftSet = HandlerList<>;
using SetGameoverDelegate = HandlerList<>;
using OnGameoverSet = HandlerList<>;
using SetSettingsDelegate = HandlerList<>;
using OnSettingsSet = HandlerList<>;
using UpdateProgressBarDelegate = HandlerList<float>;
using OnNextLevelButtonPressed = HandlerList<>;
using OnContinueButtonPressed = HandlerList<>;
using OnRetryButtonPressed = HandlerList<>;

class UIManager final : public platform::Component {
public:
    static constexpr float kSettleSeconds = 0.3f;

    // Process-wide state.
    static inline GameState gameState = GameState::MENU;
    static inline int32_t COINS = 0;
    static inline platform::Handle<UIManager> instance;

    static inline SetMenuDelegate setMenuDelegate;
    static inline OnMenuSet onMenuSet;
    static inline SetGameDelegate setGameDelegate;
    static inline OnGameSet onGameSet;
    static inline SetLevelCompleteDelegate setLevelCompleteDelegate;
    static inline OnLevelCompleteSet onLevelCompleteSet;
    static inline SetGiftDelegate setGiftDelegate;
    static inline OnGiftSet onGiftSet;
    static inline SetGameoverDelegate setGameoverDelegate;
    static inline OnGameoverSet onGameoverSet;
    static inline SetSettingsDelegate setSettingsDelegate;
    static inline OnSettingsSet onSettingsSet;
    static inline UpdateProgressBarDelegate updateProgressBarDelegate;
    static inline OnNextLevelButtonPressed onNextLevelButtonPressed;
    static inline OnContinueButtonPressed onContinueButtonPressed;
    static inline OnRetryButtonPressed onRetryButtonPressed;

    // Screens, labels and sounds, set in the scene.
    platform::Handle<platform::CanvasGroup> MENU, GAME, LEVELCOMPLETE, GIFT, GAMEOVER, SETTINGS;
    std::vector<platform::Handle<platform::CanvasGroup>> canvases;
    platform::Handle<platform::Text> menuCoinsText, gameCoinsText, levelCompleteCoinsText, giftUICoins,
        gamOverCoinsText;
    platform::Handle<platform::Slider> progressBar;
    platform::Handle<platform::Text> levelText;
    std::string keySounds, startSound, levelCompleteSounds, gameOverSound;

    static void Describe(platform::FieldList<UIManager>& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetMenu();
    void SetGame();
    void SetLevelComplete();
    void SetGiftUI();
    void SetGameover();
    void SetSettings();
    void NextLevelButtonCallback();
    void ContinueButtonCallback();
    void RetryButtonCallback();
    void CloseSettings();
    void UpdateProgressBar(float value);
    void UpdateCoins();

    static void AddCoins(int32_t amount);
    static void DecreaseCoins(int32_t amount);
    static bool IsGame() { return gameState == GameState::GAME; }
    static bool IsLevelComplete() { return gameState == GameState::LEVELCOMPLETE; }
    static bool IsGift() { return gameState == GameState::GIFT; }
    static bool IsGameover() { return gameState == GameState::GAMEOVER; }

    // Repairs missing stored defaults; runs when the manager is created and every frame.
    static void FixingVariables();

    // Back to a fresh process: state MENU, no coins, no manager, empty lists (tests).
    static void ResetStatics();

private:
    void ShowState(GameState state, platform::CanvasGroup* screen);
    void RunDeveloperKeys();
    // Runs the named presentation call on a scene object found by name; a missing object is logged once.
    void PositionCome(const char* objectName);
    void ContinueBtn(const char* objectName);
    void PopupOpen(const char* objectName);
    void PopupClose(const char* objectName);
    void PlaySound(const std::string& name);
    // Keeps the screen just shown from taking presses until its pop-in has ended.
    void SettleFor(float seconds);

    bool levelCompletePending_ = false;  // the gift screen's continue has scheduled the switch
    platform::Handle<platform::CanvasGroup> settling_;  // shown, not yet taking presses
    float settleUntil_ = 0.0f;                          // game time
};

}  // namespace game
