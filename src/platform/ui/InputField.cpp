/*
 * Keeps the text of a one-line field within its rules and reports edits. SetText and AppendText
 * share one path that filters, cuts and compares before Changed refreshes the label and then calls
 * the listeners; Backspace joins it at Changed. Focus itself is held by the UI system, so ending
 * an edit means asking it to drop the focus.
 */
#include "platform/ui/InputField.h"

#include "platform/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/UISystem.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

std::string WithoutLineBreaks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // Filtering byte by byte cannot split a character: in UTF-8 these two values never occur
    // inside a multi-byte sequence.
    for (char c : s)
        if (c != '\n' && c != '\r') out += c;
    return out;
}

}  // namespace

void InputField::SetText(const std::string& utf8) {
    std::string next = WithoutLineBreaks(utf8);
    // Line breaks go first so they use up none of the limit: with a limit of 3, "ab" plus "c\nd"
    // becomes "abcd", then "abc".
    if (characterLimit > 0) next = Utf8Prefix(next, static_cast<size_t>(characterLimit));
    // Compared after the cut, so typing into a full field fires no event.
    if (next == text_) return;
    text_ = std::move(next);
    Changed();
}

void InputField::AppendText(const std::string& utf8) {
    if (utf8.empty()) return;
    SetText(text_ + utf8);
}

void InputField::Backspace() {
    if (Utf8PopBack(text_)) Changed();
}

void InputField::Submit() {
    // Either branch reports the end once; invoking onEndEdit here as well while focused would
    // report it twice.
    if (isFocused()) engine().ui().SetFocus(nullptr);  // ends the edit: onEndEdit fires there
    else onEndEdit.Invoke(text_);
}

bool InputField::isFocused() const { return engine().ui().focusedInputField() == this; }

void InputField::ActivateInputField() {
    if (isActiveAndEnabled()) engine().ui().SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (isFocused()) engine().ui().SetFocus(nullptr);
}

void InputField::Awake() {
    // Text written by a document goes through the same limit as typed text.
    std::string initial = WithoutLineBreaks(text_);
    if (characterLimit > 0) initial = Utf8Prefix(initial, static_cast<size_t>(characterLimit));
    // Assigned directly rather than through SetText, so the initial text fires no onValueChanged.
    text_ = std::move(initial);
    UpdateLabel();
}

void InputField::Start() { UpdateLabel(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Focus simply goes: a field that disappears does not report an end of edit.
    if (isFocused()) engine().ui().ClearFocusSilently();
}

void InputField::OnPointerClick() { ActivateInputField(); }

void InputField::Changed() {
    // The label is refreshed before listeners run, so they see it already matching the text.
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) label->text = text_.empty() ? placeholder : text_;
}

void InputField::Describe(FieldList<InputField>& f) {
    DescribeSelectable(f);
    f.Add("text", &InputField::text_)
        .Add("placeholder", &InputField::placeholder)
        .Add("characterLimit", &InputField::characterLimit)
        .Add("textComponent", &InputField::textComponent)
        .Add("onValueChanged", &InputField::onValueChanged)
        .Add("onEndEdit", &InputField::onEndEdit);
}

}  // namespace platform
