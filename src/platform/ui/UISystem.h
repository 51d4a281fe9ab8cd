#pragma once
// The UI model: canvases of rect-transformed elements (Canvas, RectTransform, CanvasGroup, Image, Text,
// WorldText) and the controls on them (Button, Toggle, Slider, InputField); this system does the pointer
// side.
//
// ProcessPointer runs right after the input is sampled each frame. It replays the frame's pointer events
// in order: a press hit-tests the UI (the top-most graphic with raycastTarget under the point whose
// canvas groups block rays; later siblings and children draw on top, higher canvas sortOrder on top) and
// presses the nearest enabled control on or above that graphic if it is interactable; a release over the
// same control clicks it. A graphic without an interactable control still swallows the press. Game code
// that must ignore touches on the UI asks PointerOverUI() or pressStartedOnUI().
//
// BuildDrawList gives the renderer every visible graphic in draw order with its screen rect and combined
// alpha. Canvases register themselves while enabled; the system holds only weak handles to them.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/scene/Object.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Engine;
class GameObject;
class Canvas;
class Graphic;
class Selectable;
class InputField;
class KeyShortcut;

// Registers Canvas, RectTransform, CanvasGroup, Image, Text, WorldText, Button, Toggle, Slider and
// InputField with the type registry (idempotent).
void RegisterUiTypes();

struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    UiFrame frame;        // layout in the canvas's units
    Rect canvasRect;      // frame.canvasRect()
    Rect screenRect;      // pixels (overlay canvases only; world-space items keep canvas units here)
    float alpha = 1.0f;   // canvas groups combined
    Color tint{1, 1, 1, 1};  // the control's state colour, when the graphic belongs to one
    bool worldSpace = false;
};

class UISystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // Hit-tests this frame's pointer presses and releases against the UI and fires clicks; then hands
    // typed text, Backspace and Return to the focused input field.
    void ProcessPointer();

    // The object of the top-most graphic at a screen point that takes presses; null when none.
    GameObject* Hit(glm::vec2 screenPos) const;
    // The pointer's current position is over a graphic that takes presses.
    bool PointerOverUI() const;
    // This frame's press landed on the UI.
    bool pointerDownOnUI() const { return pointerDownOnUI_; }
    // The current press (or the one released this frame) began on the UI.
    bool pressStartedOnUI() const { return pressStartedOnUI_; }

    // Taps the named active object through the input, as a finger would: a down and an up at the centre
    // of its rect, applied by the next frame. False (and an error line) when there is no such object or
    // it is not on a canvas.
    bool PressByName(const std::string& objectName);
    // Centre of an object's rect in screen pixels; nullopt when it is not part of a UI tree.
    std::optional<glm::vec2> ScreenCenterOf(GameObject* go) const;
    // The object's rect in screen pixels (origin bottom-left, y up); nullopt when it is not part of a UI tree.
    std::optional<Rect> ScreenRectOf(GameObject* go) const;

    InputField* focusedInputField() const;
    // Moves the focus; the field that loses it ends its edit (onEndEdit). Null clears the focus.
    void SetFocus(InputField* field);
    void ClearFocusSilently();

    // Every visible graphic in draw order (back to front): screen-space canvases by sortOrder, then
    // world-space canvases.
    void BuildDrawList(std::vector<UiDrawItem>& out) const;

    // Called by Canvas while it is enabled.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Called by KeyShortcut while it is enabled.
    void AddShortcut(KeyShortcut* shortcut);
    void RemoveShortcut(KeyShortcut* shortcut);

    // Texts that code will write into labels later ("已满级!" on a capped panel): a renderer prepares
    // their glyphs ahead, so that showing them does not stall a frame. TakePreparedTexts hands them over.
    // A text already waiting is not added twice, so a game without a renderer keeps a short list.
    void PrepareText(std::string text) {
        if (std::find(preparedTexts_.begin(), preparedTexts_.end(), text) == preparedTexts_.end())
            preparedTexts_.push_back(std::move(text));
    }
    std::vector<std::string> TakePreparedTexts() { return std::exchange(preparedTexts_, {}); }

private:
    struct HitResult {
        const Graphic* graphic = nullptr;
        GameObject* object = nullptr;
    };
    HitResult HitTest(glm::vec2 screenPos) const;
    std::vector<Canvas*> SortedRootCanvases() const;
    Selectable* SelectableFor(GameObject* go) const;
    void OnPointerDown(glm::vec2 pos);
    void OnPointerUp(glm::vec2 pos);
    // The shortcut keys that went down this frame press their control.
    void ProcessShortcuts();

    Engine& engine_;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<KeyShortcut>> shortcuts_;
    std::vector<std::string> preparedTexts_;
    Handle<Selectable> pressed_;
    Handle<InputField> focused_;
    bool pointerDownOnUI_ = false;
    bool pressStartedOnUI_ = false;
    bool wasHeld_ = false;
};

}  // namespace platform
