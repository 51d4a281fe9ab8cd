#pragma once
// Lets the keyboard press a control: put it on an object with a Button and list the keys. When one of
// them goes down, the UI clicks the shortcut that can take a press now (its control interactable, its
// canvas groups too, on screen at full size) with the lowest priority number; on a tie, the first
// created. So Enter presses whatever the screen shown offers first, and a hidden screen's controls never
// answer. Keys go to a focused input field instead, while one is being edited.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/Key.h"
#include "platform/scene/Component.h"

namespace platform {

template <class C> class FieldList;
class Button;

class KeyShortcut final : public Component {
public:
    std::vector<std::string> keys;  // key names ("Return", "Space")
    int32_t priority = 0;           // lower answers first

    // Whether the key is one of this shortcut's.
    bool Listens(Key key) const;
    // The button it presses, when that button can take a press right now.
    Button* PressableButton() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<KeyShortcut>& f);

private:
    void Resolve() const;

    mutable std::vector<std::string> resolvedNames_;
    mutable std::vector<Key> resolved_;
    uint64_t creationOrder_ = 0;
    friend class UISystem;
};

}  // namespace platform
