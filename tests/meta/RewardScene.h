#pragma once
// A small game scene with the level-complete and game-over pieces wired the way a real scene wires them:
// the hub, the reward meter with its labels and sprites, the claim button and its toggle, the game-over
// coin line and button, the coin pulse, and the two settings toggles. It is build index 0, so the claim's
// reload of the game brings it back.
#include "core/UIManager.h"
#include "meta/LevelDone.h"
#include "platform/data/AssetLibrary.h"
#include "platform/scene/Scene.h"
#include "support/GameFixture.h"

namespace game::testing {

inline constexpr const char* kRewardScene = R"({"objects": [
  {"name": "Hub", "components": [{"type": "UIManager"}]},
  {"name": "Rewards", "components": [
    {"type": "LevelDone", "smothTime": 0.2, "bonusSlider": "@Meter", "levelCoinsText": "@LevelCoinsText",
     "multiPlyText": "@MultiPlyText", "bonusCoinsText": "@BonusCoinsText", "bonusOnDiplay": "@BonusOnDiplay",
     "sliderFill": "@MeterFill", "handleIcon": "@MeterHandle", "blueFill": "fill_blue", "yellowFill": "fill_yellow",
     "blueIcon": "icon_blue", "yellowIcon": "icon_yellow"},
    {"type": "ClaimButton", "levelDone": "@Rewards", "btnText": "@ClaimLabel", "toggle": "@DoubleToggle"}]},
  {"name": "Lose", "components": [{"type": "GameLose", "coinsText": "@LoseCoinsText"}]},
  {"name": "CoinCounter"},
  {"name": "Pulse", "components": [
    {"type": "CoinPanel", "ObjforAnimation": "@CoinCounter", "scale": [1.5, 1.5, 1.5], "time": 0.25, "ease": "OutQuad"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "LevelCoinsText", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "MultiPlyText", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "BonusCoinsText", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "BonusOnDiplay", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "LoseCoinsText", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "Meter", "transform": {"position": [0, 400, 0]}, "components": [
      {"type": "RectTransform", "sizeDelta": [300, 20]},
      {"type": "Slider", "maxValue": 10, "fillImage": "@MeterFill", "handleRect": "@MeterHandle"}],
     "children": [
      {"name": "MeterFill", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
      {"name": "MeterHandle", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]},
    {"name": "ClaimButton", "transform": {"position": [0, 250, 0]}, "components": [
      {"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@Rewards", "component": "ClaimButton", "method": "BtnOnClick"}]}],
     "children": [{"name": "ClaimLabel", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "DoubleToggle", "transform": {"position": [0, 100, 0]}, "components": [
      {"type": "RectTransform"}, {"type": "Image"},
      {"type": "Toggle", "onValueChanged": [{"target": "@Rewards", "component": "ClaimButton", "method": "ToggleOnClick"}]}]},
    {"name": "LoseButton", "transform": {"position": [0, -50, 0]}, "components": [
      {"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@Lose", "component": "GameLose", "method": "LoseCoins"}]}]},
    {"name": "SoundToggle", "transform": {"position": [-150, -250, 0]}, "components": [
      {"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@SoundToggle", "component": "SoundButton", "method": "SwitchSoundState"}]},
      {"type": "SoundButton", "image": "@SoundToggle", "soundOnSprite": "sound_on", "soundOffSprite": "sound_off"}]},
    {"name": "ShockToggle", "transform": {"position": [150, -250, 0]}, "components": [
      {"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@ShockToggle", "component": "ShockButton", "method": "SwitchShockState"}]},
      {"type": "ShockButton", "image": "@ShockToggle", "shockOnSprite": "shock_on", "shockOffSprite": "shock_off"}]}
  ]}
]})";

class RewardSceneFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(engine->assets().AddDocument("scenes/rewards.json", kRewardScene), nullptr)
            << engine->assets().lastError();
        engine->scenes().SetBuildList({{"Game", "scenes/rewards.json"}});
    }
    // Builds the scene (components created) without running a frame.
    void Build() { ASSERT_TRUE(engine->scenes().LoadNow(0)) << engine->scenes().fatalError(); }
    // Builds it and runs the first frame (everything started).
    void Load() {
        Build();
        Frames(1);
    }
    LevelDone& levelDone() { return *engine->scene().FindObjectOfType<LevelDone>(); }
    // What a destroyed target does with its coins: the wallet at once, the run's tally and the meter.
    void Kill(int32_t coins) {
        UIManager::AddCoins(coins);
        LevelDone::LevelCoins(coins);
        ++levelDone().bonusCount;
    }
};

}  // namespace game::testing
