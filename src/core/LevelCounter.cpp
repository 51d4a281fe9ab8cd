/*
 * Reads the stored progress once in Awake, adds the badge's offset, and then has Update switch
 * between number and gift icon every frame. A later change in the store does not reach a badge
 * that is already awake.
 */
#include "core/LevelCounter.h"

#include <string>

#include "core/ProgressStore.h"
#include "core/WrapMath.h"
#include "platform/ui/Text.h"

namespace game {

void LevelCounter::Describe(platform::FieldList<LevelCounter>& f) {
    f.Add("multiplayer", &LevelCounter::multiplayer)
        .Add("levelCounter", &LevelCounter::levelCounter)
        .Add("gameLevel", &LevelCounter::gameLevel)
        .Add("levelCol", &LevelCounter::levelCol)
        .Add("levelGift", &LevelCounter::levelGift)
        .Add("levelText1", &LevelCounter::levelText1);
}

void LevelCounter::Awake() {
    levelCounter = WrapAdd(ProgressStore::GetLevelCounter(), multiplayer);
    gameLevel = WrapAdd(ProgressStore::Get("LEVEL"), multiplayer);
    if (platform::Text* t = levelText1.Get()) t->text = std::to_string(gameLevel);
}

// The offset is already in levelCounter: for the current level (offset 1) a stored counter of 4
// gives 5 and shows the gift.
void LevelCounter::Update() {
    const bool gift = levelCounter == kGiftCounter;
    if (platform::GameObject* badge = levelCol.Get()) badge->SetActive(!gift);
    if (platform::GameObject* icon = levelGift.Get()) icon->SetActive(gift);
    if (gift)
        if (platform::Text* t = levelText1.Get()) t->text.clear();
}

}  // namespace game
