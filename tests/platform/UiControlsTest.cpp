// Toggle, Slider and InputField behaviour, keyboard shortcuts, and the UTF-8 helpers the labels and fields rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"  // the engine configuration holds these by unique_ptr
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/log/Log.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

class UiControlsTest : public ::testing::Test {
protected:
    // Puts a canvas in the scene before a test runs, because MakeRect hangs its controls under it.
    UiControlsTest() {
        RegisterUiTypes();
        canvas = engine.scene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    GameObject* MakeRect(const std::string& name, glm::vec2 centre, glm::vec2 size = {100, 60}) {
        GameObject* go = engine.scene().CreateObject(name, &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors on the same corner, sizeDelta is the full size and the anchored
        // position counts from that corner. A control's centre can then be used directly as the
        // point to tap.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(centre);
        return go;
    }

    void Frame() { engine.RunFrame(1 / 60.f); }
    // Press and release go into separate frames, so the UI sees the pointer down in one frame and
    // up in the next, as with a real tap.
    void Tap(glm::vec2 p) {
        engine.input().PushPointerDown(p);
        Frame();
        engine.input().PushPointerUp(p);
        Frame();
    }

    Engine engine;
    GameObject* canvas = nullptr;
};

TEST_F(UiControlsTest, ToggleFlipsOnClickAndReportsEveryChange) {
    GameObject* go = MakeRect("SoundToggle", {100, 100});
    go->AddComponent<Image>();
    GameObject* check = MakeRect("Check", {100, 100}, {20, 20});
    Image* mark = check->AddComponent<Image>();
    // The mark lies over the middle of the toggle, exactly where the test taps. Taking it out of
    // raycasts lets the tap reach the toggle below.
    mark->raycastTarget = false;
    auto* toggle = go->AddComponent<Toggle>();
    toggle->graphic = mark;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    ASSERT_TRUE(toggle->isOn());

    Tap({100, 100});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled()) << "the check mark shows only while on";
    Tap({100, 100});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());

    toggle->SetIsOn(true);  // no change, no event
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(mark->enabled());
    toggle->SetIsOn(true);
    // The first two entries are the taps. The call that changed nothing and the silent one left no
    // entry, and the third comes from the last SetIsOn, which shows that the silent call really
    // had changed the state.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));

    toggle->interactable = false;
    Tap({100, 100});
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(UiControlsTest, SliderClampsItsValueAndShowsItInFillAndHandle) {
    GameObject* go = MakeRect("ProgressBar", {270, 900}, {400, 20});
    GameObject* fillGo = MakeRect("Fill", {0, 0});
    GameObject* handleGo = MakeRect("Handle", {0, 0});
    auto* slider = go->AddComponent<Slider>();
    slider->fillImage = fillGo->AddComponent<Image>();
    slider->fillRect = fillGo->GetComponent<RectTransform>();
    slider->handleRect = handleGo->GetComponent<RectTransform>();
    slider->maxValue = 10;
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    struct Case {
        float set;
        bool whole;
        float want;
    };
    const Case cases[] = {{-5, false, 0}, {15, false, 10}, {3.6f, false, 3.6f}, {2.4f, true, 2}, {3.6f, true, 4},
                          {NAN, false, 0}};
    for (const Case& c : cases) {
        // Set before SetValue because the rounding happens there: 2.4 becomes 2 and 3.6 becomes 4,
        // while the same 3.6 is kept as it is without whole numbers.
        slider->wholeNumbers = c.whole;
        // NaN compares false with everything and can slip through a plain min/max clamp; the last
        // case wants it turned into 0 before it reaches the rects.
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.want) << c.set;
        EXPECT_FLOAT_EQ(slider->fillImage->fillAmount, c.want / 10) << c.set;
        EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, c.want / 10) << c.set;
        EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, c.want / 10) << c.set;
        // The handle has both anchors at the same x, so it keeps its width and slides along, while
        // the fill stretches because only its right anchor is checked to move.
        EXPECT_FLOAT_EQ(slider->handleRect->anchorMax.x, c.want / 10) << c.set;
    }
    EXPECT_EQ(changes, (std::vector<float>{10, 3.6f, 2, 4, 0})) << "-5 clamps to the old value: no event";

    slider->SetValue(8);
    slider->maxValue = 4;  // the range shrank under the value
    // Nobody called SetValue after the range changed, so the value must be held to the current
    // range when it is read.
    EXPECT_FLOAT_EQ(slider->value(), 4);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    slider->minValue = slider->maxValue = 4;
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0) << "an empty range must not divide by zero";
}

TEST_F(UiControlsTest, InputFieldTakesTypedUtf8UpToItsLimitAndEndsEditOnReturnOrPressElsewhere) {
    GameObject* go = MakeRect("GetGiftInputField", {270, 480}, {300, 60});
    go->AddComponent<Image>();
    GameObject* labelGo = MakeRect("Label", {270, 480}, {300, 60});
    Text* label = labelGo->AddComponent<Text>();
    auto* field = go->AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = "兑换码";
    // The limit counts code points and not bytes: each of the Chinese characters below takes three
    // bytes, and four characters must still fit.
    field->characterLimit = 4;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    GameObject* other = MakeRect("Other", {100, 100});
    other->AddComponent<Image>();

    // Text typed without a focused field is dropped and not kept for later, so it must not turn up
    // once the field is tapped.
    engine.input().PushText("ignored");  // nothing is focused yet
    Frame();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(label->text, "兑换码");

    Tap({270, 480});
    ASSERT_TRUE(field->isFocused());
    engine.input().PushText("等级AB\n级");  // five code points, a line break dropped
    Frame();
    EXPECT_EQ(field->text(), "等级AB");
    EXPECT_EQ(label->text, "等级AB");
    engine.input().PushKeyDown(Key::Backspace);
    Frame();
    // The release has to come before the next press, or the key would still count as held. Both
    // are queued for the same frame and the second press still deletes: B went first, now A goes.
    engine.input().PushKeyUp(Key::Backspace);
    engine.input().PushKeyDown(Key::Backspace);
    Frame();
    EXPECT_EQ(field->text(), "等级");
    engine.input().PushKeyDown(Key::Return);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"等级"});

    // The first tap focuses the field and the second lands on it while it is being edited. The
    // second must not end the edit, or the list below would hold one more entry.
    Tap({270, 480});
    Tap({270, 480});  // pressing the field being edited keeps it
    EXPECT_TRUE(field->isFocused());
    Tap({100, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"等级", "等级"}));

    field->ActivateInputField();
    // Deactivating is not an end of editing: the focus is cleared without an event, so the list
    // stays at the two entries from Return and from the press elsewhere.
    go->SetActive(false);  // a field that disappears just loses the focus
    EXPECT_EQ(engine.ui().focusedInputField(), nullptr);
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UiControlsTest, KeyShortcutsPressTheFirstControlThatCanTakeAPress) {
    GameObject* hiddenScreen = MakeRect("MenuScreen", {270, 480}, {540, 960});
    GameObject* shownScreen = MakeRect("GameOverScreen", {270, 480}, {540, 960});
    std::vector<std::string> clicks;
    // Each button answers to the same two keys, so only priority and state decide which one is
    // pressed. Lower numbers come first.
    auto makeButton = [&](const std::string& name, GameObject* screen, int32_t priority) {
        GameObject* go = MakeRect(name, {270, 300});
        go->transform().SetParent(&screen->transform(), false);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // The name is captured by value because the parameter is gone by the time of a click; the
        // list is captured by reference because it outlives the buttons' use.
        b->onClick.AddListener([&clicks, name] { clicks.push_back(name); });
        auto* k = go->AddComponent<KeyShortcut>();
        k->keys = {"Return", "Space"};
        k->priority = priority;
        return b;
    };
    makeButton("StartButton", hiddenScreen, 0);
    Button* retry = makeButton("Retry Btn", shownScreen, 1);
    Button* other = makeButton("Other", shownScreen, 2);
    hiddenScreen->SetActive(false);
    // The release gets a frame of its own, so that the next call with the same key counts as a new
    // press and not as one long hold.
    auto press = [&](Key key) {
        engine.input().PushKeyDown(key);
        Frame();
        engine.input().PushKeyUp(key);
        Frame();
    };

    press(Key::Return);
    EXPECT_EQ(clicks, std::vector<std::string>{"Retry Btn"}) << "the hidden screen's button never answers";
    engine.input().PushKeyDown(Key::Space);
    Frame();
    Frame();  // held down: one press, not one per frame
    engine.input().PushKeyUp(Key::Space);
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Retry Btn", "Retry Btn"}));
    press(Key::Tab);  // not a shortcut's key
    EXPECT_EQ(clicks.size(), 2u);

    // Traces three presses: Retry disabled, so Other answers; Retry at half scale, so Other again;
    // then the menu is shown, and its button wins with priority 0 although Retry is ready once
    // more.
    clicks.clear();
    retry->interactable = false;
    press(Key::Return);
    retry->interactable = true;
    retry->transform()->SetLocalScale({0.5f, 0.5f, 1});  // still popping in
    press(Key::Return);
    retry->transform()->SetLocalScale({1, 1, 1});
    hiddenScreen->SetActive(true);
    press(Key::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Other", "Other", "StartButton"}));

    // While a field is being edited, Return ends the edit and presses nothing.
    clicks.clear();
    GameObject* fieldGo = MakeRect("Field", {270, 800}, {300, 60});
    fieldGo->AddComponent<Image>();
    auto* field = fieldGo->AddComponent<InputField>();
    field->ActivateInputField();
    // One Return must not do two jobs. The field takes the first, and only the next one, with no
    // field focused, reaches the shortcut.
    press(Key::Return);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(field->isFocused());
    press(Key::Return);
    EXPECT_EQ(clicks, std::vector<std::string>{"StartButton"});

    // A key name that does not exist is reported, and the others still work.
    LogCapture log;
    // Keys are changed on a live component, so names have to be looked up again after a change.
    // With the menu hidden and Retry disabled, Other is the one left to answer Space.
    other->GetComponent<KeyShortcut>()->keys = {"Entr", "Space"};
    hiddenScreen->SetActive(false);
    retry->interactable = false;
    press(Key::Space);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Entr"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"StartButton", "Other"}));
}

// Valid sequences give one code point: E5 B0 8F carries the bits 5, 110000 and 001111, which make
// 0x5C0F. A broken one gives U+FFFD for one byte and decoding resumes at the next, so a good
// character after it is not lost. Split literals such as "\xE5" "A" keep the A from being read as
// a further hex digit.
TEST(Utf8Test, NextDecodesCharactersAndReplacesBrokenBytes) {
    const struct {
        std::string bytes;
        std::vector<char32_t> expected;
    } cases[] = {
        {"A1+", {U'A', U'1', U'+'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE5\xB0\x8F\xE9\x98\x9F", {0x5C0F, 0x961F}},        // 小队
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xE5\xB0", {0xFFFD, 0xFFFD}},                        // cut short: one replacement per byte
        {"\xE5" "A", {0xFFFD, U'A'}},                          // a lead byte without its continuation
        {"\x80x", {0xFFFD, U'x'}},                             // a stray continuation byte
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                        // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},            // a surrogate half
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
    };
    for (const auto& c : cases) {
        std::vector<char32_t> got;
        // The loop has no step of its own: Utf8Next moves i forward. It must consume at least one
        // byte even on bad input, or this would not end.
        for (size_t i = 0; i < c.bytes.size();) got.push_back(Utf8Next(c.bytes, i));
        EXPECT_EQ(got, c.expected) << "bytes of size " << c.bytes.size();
    }
}

TEST(Utf8Test, CountsAndCutsCodePointsAndSurvivesMalformedBytes) {
    EXPECT_EQ(Utf8Length("等级 3"), 4u);
    // Cuts after three code points, which is nine bytes, and not in the middle of a character.
    EXPECT_EQ(Utf8Prefix("已满级!", 3), "已满级");
    EXPECT_EQ(Utf8Prefix("ab", 5), "ab");
    std::string s = "a等";
    // Removes the whole three-byte character and not just its last byte.
    EXPECT_TRUE(Utf8PopBack(s));
    EXPECT_EQ(s, "a");
    EXPECT_EQ(Utf8Decode("a等😀"), (std::vector<char32_t>{U'a', U'等', U'😀'}));

    const std::string bad = "a\xE7\xAD" "b\xFF";  // a cut-off sequence and a byte that is never valid
    // The cut-off E7 AD counts as two and FF as one, which with a and b makes five, the same
    // number that decoding yields.
    EXPECT_EQ(Utf8Length(bad), 5u);
    EXPECT_EQ(Utf8Decode(bad), (std::vector<char32_t>{U'a', U'\uFFFD', U'\uFFFD', U'b', U'\uFFFD'}));
    std::string cut = bad;
    // Ends only if each call removes something, even from malformed bytes, and returns false once
    // the string is empty.
    while (Utf8PopBack(cut)) {
    }
    EXPECT_TRUE(cut.empty());
    EXPECT_FALSE(Utf8PopBack(cut));
}

}  // namespace
}  // namespace platform
