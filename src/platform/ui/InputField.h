#pragma once
// A one-line text entry. A click focuses it; while it is focused the UI system hands it the text typed
// this frame, Backspace and Return. Editing ends (onEndEdit fires with the text) on Return or when a
// press lands elsewhere. characterLimit counts code points (0: no limit); line breaks are dropped.
//
// textComponent, when set, shows the text, or the placeholder while the text is empty.
#include <cstdint>
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class InputField final : public Selectable {
public:
    std::string placeholder;
    int32_t characterLimit = 0;
    Handle<Text> textComponent;
    ValueEvent<std::string> onValueChanged;
    ValueEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit); fires onValueChanged when it changed.
    void SetText(const std::string& utf8);

    void AppendText(const std::string& utf8);
    void Backspace();
    // Ends editing: onEndEdit with the text, focus dropped.
    void Submit();

    bool isFocused() const;
    void ActivateInputField();    // focus
    void DeactivateInputField();  // ends editing when focused (fires onEndEdit)

    void Awake() override;
    void Start() override;  // shows fields set from code after creation
    void OnDisable() override;

    static void Describe(FieldList<InputField>& f);

protected:
    void OnPointerClick() override;

private:
    void Changed();
    void UpdateLabel();
    std::string text_;
};

}  // namespace platform
