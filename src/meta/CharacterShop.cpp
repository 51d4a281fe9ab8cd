/*
 * Runs the shop from the catalogue in memory, the index of the character on display, and the
 * stored wallet, choice and bought flags. Start works out what is unlocked and shows one model;
 * browsing then moves the index and swaps the visible model. Buying and selecting write to the
 * store and leave the buttons alone, because Update redraws those every frame from the index and
 * the store. The index must pass HasCurrent before it is used on characters.
 */
#include "meta/CharacterShop.h"

#include <algorithm>
#include <string>

#include "core/GameEvents.h"
#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "core/Utils.h"
#include "core/WrapMath.h"
#include "meta/Audio_Manager.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/UISystem.h"

namespace game {

using platform::Log;

namespace {
// A missing player costs only the sound; the shop action that asked for it still goes through.
void PlaySound(const char* name) {
    if (Audio_Manager* audio = Audio_Manager::instance.Get())
        audio->play(name);
    else
        Log::Error(std::string("CharacterShop: no sound player in the scene for \"") + name + "\"");
}

// A null button gives a null label, so UpdateUI can pass in whatever its handle returned.
platform::Text* LabelOf(platform::Button* b) {
    return b ? b->gameObject()->GetComponentInChildren<platform::Text>(true) : nullptr;
}
}  // namespace

void CharacterShop::Describe(platform::FieldList<CharacterShop>& f) {
    f.Add("shopCoinsText", &CharacterShop::shopCoinsText)
        .Add("buyBotton", &CharacterShop::buyBotton)
        .Add("selectedBotton", &CharacterShop::selectedBotton)
        .Add("selectionTick", &CharacterShop::selectionTick)
        .Add("currentCharIndex", &CharacterShop::currentCharIndex)
        .Add("charTypes", &CharacterShop::charTypes)
        .Add("characters", &CharacterShop::characters)
        .Method("NextCharter", &CharacterShop::NextCharter)
        .Method("PrevCharter", &CharacterShop::PrevCharter)
        .Method("ItemSlectection", &CharacterShop::ItemSlectection)
        .Method("UnlockedCharcter", &CharacterShop::UnlockedCharcter)
        .Method("UpdateUI", &CharacterShop::UpdateUI);
}

// With 4 characters a stored 3 is kept, while 4 or -1 gives 0. A count of 0 also gives 0, which is
// no valid index then, so callers must check the count themselves.
int32_t CharacterShop::SelectedIndex(int32_t count) {
    const int32_t stored = ProgressStore::Get(ProgressStore::ITEMSELECTEDKEY);
    return stored >= 0 && stored < count ? stored : 0;
}

// The shorter list sets the limit: 5 records with 4 models offer indices 0 to 3, each valid in
// both lists.
int32_t CharacterShop::Count() const {
    return static_cast<int32_t>(std::min(charTypes.size(), characters.size()));
}

// Checks against charTypes and not Count(), so Start can also hide models that have no record.
void CharacterShop::ShowModel(int32_t index, bool on) {
    if (index < 0 || index >= static_cast<int32_t>(charTypes.size())) return;
    if (platform::GameObject* go = charTypes[index].Get()) go->SetActive(on);
}

void CharacterShop::ShowWallet() {
    if (platform::Text* t = shopCoinsText.Get()) t->text = Utils::FormatAmountString(ProgressStore::GetCoins());
}

void CharacterShop::Start() {
    engine().ui().PrepareText(kUseLabel);
    engine().ui().PrepareText(kInUseLabel);
    const std::string where = "CharacterShop on \"" + gameObject()->name + "\": ";
    if (characters.empty() || charTypes.size() != characters.size())
        Log::Error(where + std::to_string(characters.size()) + " characters and " + std::to_string(charTypes.size()) +
                   " charTypes; the shop offers the first " + std::to_string(Count()));
    for (size_t i = 0; i < charTypes.size(); ++i)
        if (!charTypes[i]) Log::Error(where + "charTypes[" + std::to_string(i) + "] is empty");

    ShowWallet();
    // A price of 0 unlocks without asking the store. The flag is a cached result, so a purchase
    // has to set it as well as the stored value.
    for (CharacterBlueprint& c : characters)
        c.isUnlocked = c.price == 0 || ProgressStore::Get(c.name) != 0;

    const int32_t stored = ProgressStore::Get(ProgressStore::ITEMSELECTEDKEY);
    currentCharIndex = SelectedIndex(Count());
    if (Count() > 0 && stored != currentCharIndex)
        Log::Error(where + "stored ITEMSELECTED " + std::to_string(stored) + " is outside the " +
                   std::to_string(Count()) + " characters; showing character 0");

    // Hides all models first, surplus ones included, so whatever the scene had active can't stand
    // beside the chosen one.
    for (int32_t i = 0; i < static_cast<int32_t>(charTypes.size()); ++i) ShowModel(i, false);
    if (HasCurrent()) ShowModel(currentCharIndex, true);
}

void CharacterShop::Update() { UpdateUI(); }

void CharacterShop::UpdateUI() {
    platform::Button* buy = buyBotton.Get();
    platform::Button* select = selectedBotton.Get();
    if (!HasCurrent()) {
        // Nothing to offer (an empty or broken catalogue, already reported).
        if (buy) buy->gameObject()->SetActive(false);
        if (select) select->gameObject()->SetActive(false);
        if (platform::GameObject* tick = selectionTick.Get()) tick->SetActive(false);
        return;
    }
    const CharacterBlueprint& item = characters[currentCharIndex];
    if (item.isUnlocked) {
        if (buy) buy->gameObject()->SetActive(false);
        if (select) select->gameObject()->SetActive(true);
    } else {
        if (buy) {
            buy->gameObject()->SetActive(true);
            if (platform::Text* label = LabelOf(buy)) label->text = std::to_string(item.price);
            // Strictly less: a wallet equal to the price is not enough.
            buy->interactable = item.price < ProgressStore::GetCoins();
        }
        if (select) select->gameObject()->SetActive(false);
    }

    // Read from the store on each call, so a purchase or selection shows at the next update
    // without any extra notice.
    const bool inUse = SelectedIndex(Count()) == currentCharIndex;
    if (platform::Text* label = LabelOf(select)) label->text = inUse ? kInUseLabel : kUseLabel;
    if (platform::GameObject* tick = selectionTick.Get()) tick->SetActive(inUse);
    if (select) select->interactable = !inUse;
}

void CharacterShop::NextCharter() {
    const int32_t n = Count();
    if (n == 0) return;
    // The old model must be hidden before the index moves, since its position is lost afterwards.
    ShowModel(currentCharIndex, false);
    // Wraps at the end: with 3 characters, 0 goes to 1 and 2 goes back to 0. An index outside the
    // catalogue restarts at 0.
    currentCharIndex = HasCurrent() && currentCharIndex + 1 < n ? currentCharIndex + 1 : 0;
    ShowModel(currentCharIndex, true);
    PlaySound("Key");
}

void CharacterShop::PrevCharter() {
    const int32_t n = Count();
    if (n == 0) return;
    ShowModel(currentCharIndex, false);
    // Wraps at the start: with 3 characters, 0 goes to 2. An index outside the catalogue also
    // lands on the last one.
    currentCharIndex = HasCurrent() && currentCharIndex > 0 ? currentCharIndex - 1 : n - 1;
    ShowModel(currentCharIndex, true);
    PlaySound("Key");
}

void CharacterShop::ItemSlectection() {
    // A locked character on display leaves the stored choice as it was.
    if (!HasCurrent() || !characters[currentCharIndex].isUnlocked) return;
    ProgressStore::Set(ProgressStore::ITEMSELECTEDKEY, currentCharIndex);
    PlaySound("Bonus");
}

// Buying also selects the character, so no separate press is needed to use it.
void CharacterShop::UnlockedCharcter() {
    if (!HasCurrent()) return;
    CharacterBlueprint& item = characters[currentCharIndex];
    ProgressStore::Set(item.name, 1);
    ProgressStore::Set(ProgressStore::ITEMSELECTEDKEY, currentCharIndex);
    item.isUnlocked = true;
    // A wallet of 800 and a price of 500 leave 300, which goes to both the store and
    // UIManager::COINS.
    const int32_t wallet = WrapSub(ProgressStore::GetCoins(), item.price);
    ProgressStore::SaveCoins(wallet);
    // The in-memory total mirrors the store; a later AddCoins must not bring back the spent coins.
    UIManager::COINS = wallet;
    if (UIManager* ui = UIManager::instance.Get()) ui->UpdateCoins();
    GameEvents::Count("characters_bought");
    GameEvents::Count("coins_spent_characters", item.price);
    PlaySound("Bonus");
    // UpdateUI doesn't touch the wallet text, so it has to be refreshed here.
    ShowWallet();
}

}  // namespace game
