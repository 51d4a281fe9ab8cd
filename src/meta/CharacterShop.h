#pragma once
// The character shop: browse the catalogue one character at a time, buy locked ones with coins, and
// choose the one in use. The choice is stored under "ITEMSELECTED" as an index into the catalogue;
// each bought character has 1 stored under its name. Everything shown is rebuilt from the store when
// the shop scene starts.
//
// The catalogue (characters) and its display models (charTypes) go together by position. A stored
// choice that lies outside them (a catalogue made shorter, a negative value) counts as character 0;
// the stored value itself is left alone.
#include <cstdint>
#include <vector>

#include "meta/CharacterBlueprint.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

class CharacterShop final : public platform::Component {
public:
    static inline const char* kUseLabel = "使用";
    static inline const char* kInUseLabel = "已使用";

    platform::Handle<platform::Text> shopCoinsText;
    platform::Handle<platform::Button> buyBotton;       // its child label shows the price
    platform::Handle<platform::Button> selectedBotton;  // its child label shows kUseLabel or kInUseLabel
    platform::Handle<platform::GameObject> selectionTick;
    int32_t currentCharIndex = 0;  // the character on display
    std::vector<platform::Handle<platform::GameObject>> charTypes;
    std::vector<CharacterBlueprint> characters;

    static void Describe(platform::FieldList<CharacterShop>& f);

    void Start() override;
    void Update() override;

    void NextCharter();
    void PrevCharter();
    void ItemSlectection();
    void UnlockedCharcter();
    void UpdateUI();

    // The stored choice as the shop and the game scene use it: 0 when it lies outside count entries.
    static int32_t SelectedIndex(int32_t count);

private:
    // Characters that have both a record and a model.
    int32_t Count() const;
    bool HasCurrent() const { return currentCharIndex >= 0 && currentCharIndex < Count(); }
    void ShowModel(int32_t index, bool on);
    void ShowWallet();
};

}  // namespace game
