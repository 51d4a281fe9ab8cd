#pragma once
// The coins one run earns and how they are paid out at the finish.
//
// Every destroyed target pays its coins into the wallet at once (UIManager::AddCoins) and, through
// LevelCoins, into the run's tally LEVELCOINS (mirrored in the store). The wallet therefore already holds
// the run's coins when the level ends, so the claim pays only the multiplier's surplus:
// tally x (multiplier x claim factor - 1). The multiplier grows with a kill meter that fills during the
// run: each destroyed target raises bonusCount, and each time the count reaches the slider's maximum the
// multiplier steps up by one and the count starts again from 0.
#include <cstdint>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class LevelDone final : public platform::Component {
public:
    // The run's tally; a static so it outlives the component. Every path that ends a run clears it.
    static inline int32_t LEVELCOINS = 0;

    int32_t coins = 0;  // the run's tally as the panel shows it, refreshed every frame
    platform::Handle<platform::Text> levelCoinsText;
    platform::Handle<platform::Text> multiPlyText;
    platform::Handle<platform::Text> bonusCoinsText;
    platform::Handle<platform::GameObject> adBtn;
    int32_t multiB = 1;
    float smothTime = 0.3f;
    int32_t bonusCount = 0;  // targets destroyed since the last multiplier step
    platform::Handle<platform::Slider> bonusSlider;
    platform::Handle<platform::Text> bonusOnDiplay;
    platform::Handle<platform::Image> sliderFill;
    std::string blueFill, yellowFill;
    platform::Handle<platform::Image> handleIcon;
    std::string blueIcon, yellowIcon;
    float valocity = 0.0f;
    int32_t beshu = 1;  // claim factor: 2 after a video advert

    static void Describe(platform::FieldList<LevelDone>& f);

    void Awake() override;
    void Update() override;

    // Adds one target's coins to the run's tally and stores it.
    static void LevelCoins(int32_t bonus);
    // Pays the claim: the multiplier's surplus, times beshu; then clears the tally.
    void DoubleBonus();
    // One meter step: smooth the slider toward bonusCount; step the multiplier when the count is full.
    void BonnusIncrease();

    static void ResetStatics() { LEVELCOINS = 0; }
};

}  // namespace game
