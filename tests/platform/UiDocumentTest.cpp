// The UI components built from a scene document: fields, references between them, a button wired to a
// method of another component, and a bad value rejected with one clear line.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"  // the engine configuration holds these by unique_ptr
#include "platform/data/AssetLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/render/RenderModel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/WorldText.h"

namespace platform {
namespace {

// Loads a whole menu from JSON text, checks that it comes up as authored and reacts to presses,
// then feeds in broken documents and checks the error text. The data goes through the type
// registry into a template document and from there into the engine's scene, and a frame runs
// before values are read. Presses are queued by object name and take effect in the next frame,
// where the button and the toggle call methods that the document names as text; this probe counts
// those calls. Types must be registered before a document that uses them is added.
class UiDocProbe : public Component {
public:
    int clicks = 0;
    int toggles = 0;
    void Clicked() { ++clicks; }
    void Toggled() { ++toggles; }
    // A document's "method" entry is matched against the names given here, so renaming one means
    // changing the JSON text as well.
    static void Describe(FieldList<UiDocProbe>& f) {
        f.Method("Clicked", &UiDocProbe::Clicked).Method("Toggled", &UiDocProbe::Toggled);
    }
};

// Objects are found by name, through "@" references here and through Find in the test, so no name
// is used twice. A reference may point forward: StartButton names Confetti, which comes later in
// the text. Some values do not come through as written, such as value 12 with maxValue 10,
// fillAmount 0 under a full slider, and seven letters with a characterLimit of 5, which lets the
// test tell a corrected value from a copied one.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Game", "components": [{"type": "UiDocProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceWidth": 540, "referenceHeight": 960, "sortOrder": 2}],
   "children": [
     {"name": "MENU", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "CanvasGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true}],
      "children": [
        {"name": "StartButton", "transform": {"position": [0, 100, 0]},
         "components": [
           {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [200, 80]},
           {"type": "Image", "sprite": "button_green", "color": "#80ff80"},
           {"type": "Button", "pressedColor": [0.5, 0.5, 0.5],
            "onClick": [{"target": "@Game", "component": "UiDocProbe", "method": "Clicked"},
                        {"target": "@Confetti", "component": "ParticleSystem", "method": "Play"}]}],
         "children": [
           {"name": "Label", "components": [
             {"type": "Text", "text": "开始", "fontSize": 40, "alignment": "MiddleCenter", "fontStyle": "Bold",
              "color": [1, 1, 1, 1]}]}]},
        {"name": "ProgressBar", "components": [
           {"type": "RectTransform", "sizeDelta": [400, 20]},
           {"type": "Slider", "maxValue": 10, "value": 12, "wholeNumbers": true, "fillImage": "@Fill", "handleRect": "@Knob"}],
         "children": [
           {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "fillMethod": "Radial360", "fillAmount": 0}]},
           {"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]}]}]},
        {"name": "SoundToggle", "transform": {"position": [0, -200, 0]},
         "components": [{"type": "RectTransform"}, {"type": "Image"},
           {"type": "Toggle", "isOn": false, "graphic": "@Check",
            "onValueChanged": [{"target": "@Game", "component": "UiDocProbe", "method": "Toggled"}]}],
         "children": [{"name": "Check", "components": [{"type": "Image", "raycastTarget": false}]}]},
        {"name": "GetGiftInputField", "transform": {"position": [0, 300, 0]},
         "components": [{"type": "RectTransform", "sizeDelta": [300, 60]}, {"type": "Image"},
           {"type": "InputField", "text": "ABCDEFG", "characterLimit": 5, "placeholder": "code", "textComponent": "@Code"}],
         "children": [{"name": "Code", "components": [{"type": "Text"}]}]}
      ]}
   ]},
  {"name": "Confetti", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 30}]},
  {"name": "HpLabel", "components": [{"type": "WorldText", "text": "12", "characterSize": 0.5, "color": "#ff0000"}]}
]})";

class UiDocumentTest : public ::testing::Test {
protected:
    // The engine member already exists when this body runs, but no document has been added yet.
    // GoogleTest builds a new fixture for each test, so these registrations are repeated within
    // one process and have to tolerate that.
    UiDocumentTest() {
        RegisterUiTypes();
        RegisterRenderTypes();
        TypeRegistry::Get().Register<UiDocProbe>("UiDocProbe");
    }
    Engine engine;
};

TEST_F(UiDocumentTest, MenuBuiltFromDataRespondsToPresses) {
    const TemplateDoc* doc = engine.assets().AddDocument("scenes/ui.json", kMenu);
    ASSERT_NE(doc, nullptr) << engine.assets().lastError();
    ASSERT_TRUE(engine.assets().BuildScene(*doc, engine.scene()));
    engine.RunFrame(1 / 60.f);

    Scene& scene = engine.scene();
    auto* probe = scene.Find("Game")->GetComponent<UiDocProbe>();
    EXPECT_EQ(scene.Find("Canvas")->GetComponent<Canvas>()->sortOrder, 2);
    // The anchor (0.5, 0) on the 540 wide canvas is the point (270, 0), and the position (0, 100)
    // moves the pivot to (270, 100). With pivot (0.5, 0) and size 200 x 80 the rect runs from 170
    // to 370 across and from 100 to 180 up.
    EXPECT_EQ(scene.Find("StartButton")->GetComponent<RectTransform>()->ScreenRect(), (Rect{{170, 100}, {370, 180}}));
    EXPECT_EQ(scene.Find("StartButton")->GetComponent<Image>()->sprite, "button_green");
    // The document gives three numbers for this colour; the missing alpha becomes 1.
    EXPECT_EQ(scene.Find("StartButton")->GetComponent<Button>()->pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    const Text* label = scene.Find("Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "开始");
    EXPECT_EQ(label->fontStyle, FontStyle::Bold);
    // The document does not set raycastTarget on the label, so this checks the default of Text: a
    // caption does not get in the way of its button.
    EXPECT_FALSE(label->raycastTarget);

    // The slider clamped the authored value when it woke and showed it.
    const Slider* slider = scene.Find("ProgressBar")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // The slider overwrites the authored fillAmount of 0, because a value at the maximum of 10
    // means a full bar.
    EXPECT_FLOAT_EQ(scene.Find("Fill")->GetComponent<Image>()->fillAmount, 1);
    EXPECT_EQ(scene.Find("Fill")->GetComponent<Image>()->fillMethod, FillMethod::Radial360);
    // The handle follows the value through its anchor: at the maximum it sits at 1, the right end
    // of the bar.
    EXPECT_EQ(scene.Find("Knob")->GetComponent<RectTransform>()->anchorMin.x, 1);

    // The toggle starts off, so its check mark is hidden.
    const Toggle* toggle = scene.Find("SoundToggle")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(scene.Find("Check")->GetComponent<Image>()->enabled());

    // Authored text obeys the limit too.
    EXPECT_EQ(scene.Find("GetGiftInputField")->GetComponent<InputField>()->text(), "ABCDE");
    EXPECT_EQ(scene.Find("Code")->GetComponent<Text>()->text, "ABCDE");

    const WorldText* hp = scene.Find("HpLabel")->GetComponent<WorldText>();
    EXPECT_EQ(hp->text, "12");
    // With characterSize 0.5 this comes to 24 * 0.5 / 64 = 0.1875.
    EXPECT_FLOAT_EQ(hp->lineHeight(), 24 * 0.5f / 64.0f);

    auto* confetti = scene.Find("Confetti")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(confetti->isPlaying());
    // The call only queues the press, so the counters and the particles can be checked no earlier
    // than after the next frame.
    ASSERT_TRUE(engine.ui().PressByName("StartButton"));
    engine.RunFrame(1 / 60.f);
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_TRUE(confetti->isPlaying()) << "a button may start an engine component by its method name";
    EXPECT_EQ(confetti->particles().size(), 30u);

    ASSERT_TRUE(engine.ui().PressByName("SoundToggle"));
    engine.RunFrame(1 / 60.f);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(probe->toggles, 1);

    // Hiding the menu the way the game does lets presses fall through to nothing.
    auto* menu = scene.Find("MENU")->GetComponent<CanvasGroup>();
    menu->alpha = 0;
    menu->interactable = menu->blocksRaycasts = false;
    // The call still returns true, since the object exists and has a place on screen; that the
    // press had no effect shows only in the click count staying at 1.
    ASSERT_TRUE(engine.ui().PressByName("StartButton"));
    engine.RunFrame(1 / 60.f);
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(UiDocumentTest, BadUiValuesAreRejectedWithOneLine) {
    struct Case {
        const char* what;
        const char* components;
        const char* line;
    };
    const Case cases[] = {
        {"unknown fill method", R"([{"type": "Image", "fillMethod": "Diagonal"}])",
         "scenes/bad_ui.json: /objects/0/components/0/fillMethod: expected one of Horizontal, Vertical, Radial360, "
         "found \"Diagonal\""},
        {"anchor with one number", R"([{"type": "RectTransform", "anchorMin": [0.5]}])",
         "scenes/bad_ui.json: /objects/0/components/0/anchorMin: expected array of 2 numbers, found [0.5]"},
        {"slider fill that is not an image", R"([{"type": "Slider", "fillImage": "@A"}])",
         "scenes/bad_ui.json: /objects/0/components/0/fillImage: expected a reference to an object with a Image, "
         "found \"@A\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case starts the count at zero, so an error from an earlier case
        // cannot satisfy the checks below.
        LogCapture log;
        // Each component list is wrapped into a single object named "A", which is why the expected
        // paths begin with /objects/0/components/0. In the slider case "@A" therefore does name an
        // existing object, and the rejection comes from its having no Image.
        const std::string text = std::string(R"({"objects": [{"name": "A", "components": )") + c.components + "}]}";
        EXPECT_EQ(engine.assets().AddDocument("scenes/bad_ui.json", text), nullptr);
        // This must stop the test on failure, since the next line reads the first captured entry
        // and would be out of range with none.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Lines()[0].text, c.line);
    }
}

}  // namespace
}  // namespace platform
