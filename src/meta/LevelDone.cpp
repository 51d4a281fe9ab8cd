#include "meta/LevelDone.h"

#include <string>

#include "core/GameEvents.h"
#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "core/WrapMath.h"
#include "meta/SmoothDamp.h"
#include "platform/Engine.h"
#include "platform/time/Time.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

void LevelDone::Describe(platform::FieldList<LevelDone>& f) {
    f.Add("coins", &LevelDone::coins)
        .Add("levelCoinsText", &LevelDone::levelCoinsText)
        .Add("multiPlyText", &LevelDone::multiPlyText)
        .Add("bonusCoinsText", &LevelDone::bonusCoinsText)
        .Add("adBtn", &LevelDone::adBtn)
        .Add("multiB", &LevelDone::multiB)
        .Add("smothTime", &LevelDone::smothTime)
        .Add("bonusCount", &LevelDone::bonusCount)
        .Add("bonusSlider", &LevelDone::bonusSlider)
        .Add("bonusOnDiplay", &LevelDone::bonusOnDiplay)
        .Add("sliderFill", &LevelDone::sliderFill)
        .Add("blueFill", &LevelDone::blueFill)
        .Add("yellowFill", &LevelDone::yellowFill)
        .Add("handleIcon", &LevelDone::handleIcon)
        .Add("blueIcon", &LevelDone::blueIcon)
        .Add("yellowIcon", &LevelDone::yellowIcon)
        .Add("valocity", &LevelDone::valocity)
        .Add("beshu", &LevelDone::beshu)
        .Method("DoubleBonus", &LevelDone::DoubleBonus)
        .Method("BonnusIncrease", &LevelDone::BonnusIncrease);
}

void LevelDone::Awake() {
    // Each load of the game scene starts a new run.
    ProgressStore::SaveLevelCoins(0);
    coins = 0;
    LEVELCOINS = 0;
    if (platform::Slider* s = bonusSlider.Get())
        s->SetValue(0.0f);
    else
        platform::Log::Error("LevelDone on \"" + gameObject()->name + "\": no bonusSlider set; the meter stays idle");
}

void LevelDone::Update() {
    // What the run earned: the tally itself. The stored copy cannot serve, since the repair of stored
    // defaults turns a stored 0 into 1, and a run that earned nothing would show 1 (and 1 x the
    // multiplier) while the claim pays 0.
    coins = LEVELCOINS;
    if (platform::Text* t = levelCoinsText.Get()) t->text = std::to_string(coins);
    // Written before the meter step, so in the frame of a step these still show the old multiplier.
    const std::string multiplier = "X" + std::to_string(multiB);
    if (platform::Text* t = multiPlyText.Get()) t->text = multiplier;
    if (platform::Text* t = bonusOnDiplay.Get()) t->text = multiplier;
    BonnusIncrease();
    if (platform::Text* t = bonusCoinsText.Get()) t->text = std::to_string(WrapMul(coins, multiB));
}

void LevelDone::BonnusIncrease() {
    platform::Slider* slider = bonusSlider.Get();
    if (!slider) return;
    const float dt = engine().time().deltaTime;
    slider->SetValue(SmoothDamp(slider->value(), static_cast<float>(bonusCount), valocity, smothTime, dt));

    // Progress past the maximum is dropped: the count restarts at 0, so at most one step per frame.
    const bool step = slider->maxValue <= static_cast<float>(bonusCount);
    if (step) {
        bonusCount = 0;
        multiB = WrapAdd(multiB, 1);
    }
    if (platform::Image* i = handleIcon.Get()) i->sprite = step ? yellowIcon : blueIcon;
    if (platform::Image* i = sliderFill.Get()) i->sprite = step ? yellowFill : blueFill;
}

void LevelDone::LevelCoins(int32_t bonus) {
    LEVELCOINS = WrapAdd(LEVELCOINS, bonus);
    ProgressStore::SaveLevelCoins(LEVELCOINS);
}

void LevelDone::DoubleBonus() {
    // The wallet already holds the run's coins; only the multiplier's surplus is paid here.
    const int32_t surplus = WrapMul(LEVELCOINS, WrapSub(WrapMul(multiB, beshu), 1));
    UIManager::AddCoins(surplus);
    GameEvents::Count("coins_paid_claims", surplus);
    beshu = 1;
    LEVELCOINS = 0;
    coins = 0;
    ProgressStore::SaveLevelCoins(0);
}

}  // namespace game
