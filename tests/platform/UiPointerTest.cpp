// UI layout (anchors, pivot, nesting, scale, screen scaling) and pointer hit testing through the real
// frame loop: which control a press lands on, when it clicks, and what blocks it.
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"  // the engine configuration holds these by unique_ptr
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/RenderModel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

// Builds small canvases in code and drives them with pointer events through whole engine frames,
// comparing rects, hits and clicks with values worked out by hand. The helpers make canvases,
// rects and buttons; a button's listener appends its name to one shared list, so the list shows
// both which buttons fired and in what order. Pointer events are queued on the input and have no
// effect until a frame runs, so a test must run one between pushing an event and checking its
// result. Layout can be read straight after it is set, with no frame in between.
class UiPointerTest : public ::testing::Test {
protected:
    UiPointerTest() {
        RegisterUiTypes();
        RegisterRenderTypes();
    }

    GameObject* MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject* go = engine.scene().CreateObject(name);
        go->AddComponent<Canvas>()->sortOrder = sortOrder;
        return go;
    }

    // A rect centred on `centre` (canvas units of the default 540 x 960 screen) under `parent`.
    GameObject* MakeRect(const std::string& name, GameObject* parent, glm::vec2 centre, glm::vec2 size) {
        GameObject* go = engine.scene().CreateObject(name, &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // Both anchors sit on the parent's bottom-left corner, so the position set below is
        // measured from there, and the default pivot in the middle makes it the centre. For a
        // nested rect these are the parent's units: (50, 30) is the middle of a 100 x 60 button
        // wherever that button lies.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(centre);
        return go;
    }

    // The Image gives the button a graphic for the pointer to land on. The listener keeps its own
    // copy of the name, because the reference passed in may be gone by the time of the click.
    Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 centre, glm::vec2 size = {100, 60}) {
        GameObject* go = MakeRect(name, parent, centre, size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }

    void Frame() { engine.RunFrame(1 / 60.f); }
    // Runs a frame at once, so a following Up falls in a later frame than the press. Tests that
    // need both events in one frame push them on the input themselves.
    void Down(glm::vec2 p) {
        engine.input().PushPointerDown(p);
        Frame();
    }
    void Up(glm::vec2 p) {
        engine.input().PushPointerUp(p);
        Frame();
    }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }

    Engine engine;
    // Names are added in click order and stay until a test clears them, so some checks compare the
    // result of several taps at once.
    std::vector<std::string> clicks;
};

// ---- layout ----

TEST_F(UiPointerTest, RectsFollowAnchorsPivotAndSizeInsideTheCanvas) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect want;
    };
    // The size is the span between the anchors plus sizeDelta, and the position moves the pivot
    // from its place in that span. For the stretched case, 540 - 20 = 520 and 960 - 40 = 920,
    // centred, gives (10, 20) to (530, 940). For the top-right case the pivot lands on (535, 955)
    // and the rect reaches 100 left and 40 down from it. The moved case ends at 555, beyond the
    // canvas: rects are not clipped to it.
    const Case cases[] = {
        {"centred default", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 100}, {0, 0}, {{220, 430}, {320, 530}}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {50, 60}, {10, 20}, {{10, 20}, {60, 80}}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 40}, {-5, -5}, {{435, 915}, {535, 955}}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {0, 0}, {{10, 20}, {530, 940}}},
        {"bar across the middle", {0, .5f}, {1, .5f}, {.5f, 0}, {0, 80}, {0, 0}, {{0, 480}, {540, 560}}},
        {"stretched, moved", {0, 0}, {1, 0}, {.5f, 0}, {0, 100}, {15, 30}, {{15, 30}, {555, 130}}},
    };
    GameObject* canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        GameObject* go = engine.scene().CreateObject(c.what, &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->SetAnchoredPosition(c.position);
        EXPECT_EQ(rt->CanvasRect(), c.want) << c.what;
        EXPECT_EQ(rt->ScreenRect(), c.want) << c.what << " (the default screen is the reference size)";
        EXPECT_EQ(go->transform().localPosition(), glm::vec3(c.position, 0)) << c.what;
    }
}

TEST_F(UiPointerTest, NestedElementsLayOutInTheirParentAndScaleAboutItsPivot) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = engine.scene().CreateObject("Panel", &canvas->transform());
    auto* prt = panel->AddComponent<RectTransform>();
    // With default anchors and pivot the panel is centred on (270, 480) and covers (170, 380) to
    // (370, 580).
    prt->sizeDelta = {200, 200};
    // Top-left quarter of the panel.
    GameObject* child = engine.scene().CreateObject("Child", &panel->transform());
    auto* crt = child->AddComponent<RectTransform>();
    // Anchor and pivot both at the top left pin the child's corner to the panel's (170, 580), so
    // it reaches 100 right and 100 down from there.
    crt->anchorMin = crt->anchorMax = {0, 1};
    crt->pivot = {0, 1};
    crt->sizeDelta = {100, 100};
    // No RectTransform: fills its parent.
    GameObject* filler = engine.scene().CreateObject("Filler", &child->transform());

    EXPECT_EQ(crt->CanvasRect(), (Rect{{170, 480}, {270, 580}}));
    EXPECT_EQ(FrameOf(*filler)->canvasRect(), (Rect{{170, 480}, {270, 580}}));
    // This rect is measured from the element's own pivot. The pivot is the top-left corner, so the
    // y values run from -100 up to 0.
    EXPECT_EQ(crt->rect(), (Rect{{0, -100}, {100, 0}}));

    // The panel shrinks towards its pivot at (270, 480) and takes the child along: the child's
    // left edge was 100 to the left and is now 50, at 220, and its top moves from 580 to 530. The
    // sizeDelta values stay as they were.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});  // the pop-up halfway in
    EXPECT_EQ(prt->CanvasRect(), (Rect{{220, 430}, {320, 530}}));
    EXPECT_EQ(crt->CanvasRect(), (Rect{{220, 480}, {270, 530}}));
    EXPECT_TRUE(crt->IsVisible());

    // A zero scale on the parent hides the child as well, though both objects are still active.
    panel->transform().SetLocalScale({0, 0, 0});  // closed
    EXPECT_FALSE(crt->IsVisible());
    EXPECT_FALSE(prt->IsVisible());

    // With no canvas above it there is no parent rect to anchor to, so the default 100 x 100 size
    // is simply centred on the origin.
    GameObject* loose = engine.scene().CreateObject("Loose");
    auto* lrt = loose->AddComponent<RectTransform>();
    EXPECT_EQ(lrt->canvas(), nullptr);
    EXPECT_EQ(lrt->CanvasRect(), (Rect{{-50, -50}, {50, 50}}));  // unplaced, but a sane value
}

TEST_F(UiPointerTest, CanvasMatchesScreenHeightAndWidensWithTheAspect) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* corner = engine.scene().CreateObject("Corner", &canvas->transform());
    auto* rt = corner->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->sizeDelta = {100, 50};

    // The scale factor is the screen height over the reference height, 1920 / 960 = 2. Canvas
    // units do not change, while each screen coordinate doubles: 440 becomes 880.
    engine.input().SetScreenSize(1080, 1920);  // same aspect, twice the pixels
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 2.0f);
    EXPECT_EQ(rt->CanvasRect(), (Rect{{440, 910}, {540, 960}}));
    EXPECT_EQ(rt->ScreenRect(), (Rect{{880, 1820}, {1080, 1920}}));

    // The height still gives a factor of 1, so the extra width becomes canvas units, and an
    // element anchored to the right edge moves out with it to end at 1280.
    engine.input().SetScreenSize(1280, 960);  // landscape: 1280 canvas units wide, still 960 high
    EXPECT_EQ(canvas->GetComponent<Canvas>()->size(), glm::vec2(1280, 960));
    EXPECT_EQ(rt->ScreenRect(), (Rect{{1180, 910}, {1280, 960}}));
}

// ---- clicks ----

TEST_F(UiPointerTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("Start", canvas, {270, 480});
    MakeButton("Shop", canvas, {270, 300});

    Down({270, 480});
    EXPECT_TRUE(clicks.empty()) << "nothing fires on the press itself";
    Up({290, 470});  // still over the button
    EXPECT_EQ(clicks, std::vector<std::string>{"Start"});

    clicks.clear();
    Down({270, 480});
    Up({270, 300});  // slid onto another button
    Down({100, 100});
    Up({270, 480});  // pressed on nothing, released over a button
    EXPECT_TRUE(clicks.empty());

    // Both events wait in the input when the frame starts, so a press must not be lost because its
    // release arrived in the same frame.
    engine.input().PushPointerDown({270, 300});  // tapped within one frame
    engine.input().PushPointerUp({270, 300});
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Shop"});
}

TEST_F(UiPointerTest, TopMostGraphicWins) {
    GameObject* low = MakeCanvas("Low", 0);
    GameObject* high = MakeCanvas("High", 5);  // created later but it is the order that counts
    GameObject* lowTwo = MakeCanvas("LowTwo", 0);
    // The button on the high canvas is made first, so creation order alone would put it at the
    // bottom. All three share one spot and differ only in their canvas.
    MakeButton("OnHigh", high, {100, 100});
    MakeButton("OnLowTwo", lowTwo, {100, 100});
    MakeButton("OnLow", low, {100, 100});
    Tap({100, 100});
    EXPECT_EQ(clicks, std::vector<std::string>{"OnHigh"});

    // Same canvas: later siblings draw over earlier ones, children over their parent.
    clicks.clear();
    MakeButton("First", lowTwo, {400, 400});
    Button* second = MakeButton("Second", lowTwo, {400, 400});
    Tap({400, 400});
    // Second covers (350, 370) to (450, 430), so the child is centred on (400, 400) and covers 380
    // to 420 both ways. The tap at (400, 400) lands on the child, while (360, 380) misses it and
    // reaches Second.
    MakeButton("Child", second->gameObject(), {50, 30}, {40, 40});  // centre of Second, in its own rect
    Tap({400, 400});
    Tap({360, 380});  // inside Second, outside the child
    // Equal sort orders: the later canvas draws on top.
    high->SetActive(false);
    // OnLow was made after OnLowTwo, yet OnLowTwo gets the click: between canvases of equal order
    // it is the canvas that counts, not the age of the button.
    Tap({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Second", "Child", "Second", "OnLowTwo"}));
}

TEST_F(UiPointerTest, CanvasGroupsDecideWhatAPressReaches) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("Below", canvas, {270, 480});
    GameObject* screen = MakeRect("Screen", canvas, {270, 480}, {540, 960});
    screen->AddComponent<Image>();  // a full-screen backdrop
    auto* group = screen->AddComponent<CanvasGroup>();
    MakeButton("Above", screen, {270, 480});

    struct Case {
        const char* what;
        float alpha;
        bool interactable, blocks;
        std::vector<std::string> want;
        bool overUi;
    };
    // The flags decide and alpha does not. Without blocksRaycasts the press passes the whole
    // screen and finds Below; with it but without interactable the press stops there and no button
    // fires. PointerOverUI is true in all four cases, since even the press that passes through
    // lands on the button underneath.
    const Case cases[] = {
        {"shown", 1, true, true, {"Above"}, true},
        {"hidden screen lets presses through", 0, false, false, {"Below"}, true},
        {"locked but blocking swallows", 1, false, true, {}, true},
        {"transparent still takes presses", 0, true, true, {"Above"}, true},
    };
    for (const Case& c : cases) {
        group->alpha = c.alpha;
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocks;
        clicks.clear();
        Tap({270, 480});
        EXPECT_EQ(clicks, c.want) << c.what;
        EXPECT_EQ(engine.ui().PointerOverUI(), c.overUi) << c.what;
    }

    // A group that ignores its parents takes presses inside a hidden screen.
    group->alpha = 0;
    group->interactable = group->blocksRaycasts = false;
    // The screen starts at (0, 0), so the popup's local centre (100, 100) is also its canvas
    // position, well away from the Below and Above buttons.
    GameObject* popup = MakeRect("Popup", screen, {100, 100}, {80, 80});
    auto* own = popup->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    popup->AddComponent<Image>();
    popup->AddComponent<Button>()->onClick.AddListener([this] { clicks.push_back("Popup"); });
    clicks.clear();
    Tap({100, 100});
    own->SetEnabled(false);  // a disabled group counts for nothing: the hidden parent wins again
    Tap({100, 100});
    // Two taps were made and one name is listed: the second tap, with the popup's own group
    // disabled, was stopped by the parent's flags.
    EXPECT_EQ(clicks, std::vector<std::string>{"Popup"});
    EXPECT_EQ(CanvasGroup::EffectiveState(*popup).alpha, 0.0f);
}

TEST_F(UiPointerTest, WhatCannotBePressed) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* locked = MakeButton("Locked", canvas, {100, 100});
    locked->interactable = false;
    Tap({100, 100});
    // A locked button does not click but is still what the pointer hits, so nothing behind it can
    // receive the press.
    EXPECT_EQ(engine.ui().Hit({100, 100}), locked->gameObject()) << "a locked button still swallows";

    Button* gone = MakeButton("Gone", canvas, {300, 100});
    gone->gameObject()->SetActive(false);
    Button* closed = MakeButton("Closed", canvas, {300, 300});
    // A button scaled to zero is still active and enabled, but it has no area left to hit, so it
    // acts like the inactive one.
    closed->transform()->SetLocalScale({0, 0, 0});
    Tap({300, 100});
    Tap({300, 300});
    EXPECT_EQ(engine.ui().Hit({300, 100}), nullptr);
    EXPECT_EQ(engine.ui().Hit({300, 300}), nullptr);

    // A label over a button: without raycastTarget it is transparent to presses; with it, the press
    // still finds the button above the label.
    Button* labelled = MakeButton("Labelled", canvas, {300, 500});
    // The label has the same size and centre as its button, so no part of the button is left
    // uncovered for the second tap.
    GameObject* label = MakeRect("Label", labelled->gameObject(), {50, 30}, {100, 60});
    Text* text = label->AddComponent<Text>();
    text->text = "等级 3";
    Tap({300, 500});
    // Now Hit returns the label itself, and the click is found by going up from there to a parent
    // with a button. That makes the second "Labelled" in the list.
    text->raycastTarget = true;
    Tap({300, 500});
    EXPECT_EQ(engine.ui().Hit({300, 500}), label);

    // A graphic with no control at all swallows too.
    MakeButton("UnderBackdrop", canvas, {300, 700});
    // The backdrop is a later sibling and so lies on top. Neither it nor its parent has a button,
    // so the press ends there and UnderBackdrop does not fire.
    MakeRect("Backdrop", canvas, {300, 700}, {100, 100})->AddComponent<Image>();
    Tap({300, 700});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Labelled", "Labelled"}));

    canvas->GetComponent<Canvas>()->SetEnabled(false);  // a switched-off canvas is gone entirely
    EXPECT_EQ(engine.ui().Hit({300, 500}), nullptr);
}

TEST_F(UiPointerTest, PressFlagsTellGameCodeToIgnoreTouchesOnTheUi) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("Pause", canvas, {500, 900});

    // The test tracks three separate answers: whether a press landed on the UI in this frame,
    // whether the current press began there, and whether the pointer is over the UI now. Sliding
    // off changes the first and the third but not the second.
    engine.input().PushPointerDown({500, 900});
    Frame();
    EXPECT_TRUE(engine.ui().pointerDownOnUI());
    EXPECT_TRUE(engine.ui().pressStartedOnUI());
    EXPECT_TRUE(engine.ui().PointerOverUI());
    engine.input().PushPointerMove({270, 300});  // slides off onto the road
    Frame();
    EXPECT_FALSE(engine.ui().pointerDownOnUI()) << "only in the frame of the press";
    EXPECT_TRUE(engine.ui().pressStartedOnUI()) << "the whole press belongs to the UI";
    EXPECT_FALSE(engine.ui().PointerOverUI());
    engine.input().PushPointerUp({270, 300});
    Frame();
    EXPECT_TRUE(engine.ui().pressStartedOnUI()) << "still true in the frame of the release";
    // One more frame without events is needed before the flag clears, so game code that handles
    // the release can still tell whose press it was.
    Frame();
    EXPECT_FALSE(engine.ui().pressStartedOnUI());

    engine.input().PushPointerDown({270, 300});  // a steering press on the road
    Frame();
    EXPECT_FALSE(engine.ui().pointerDownOnUI());
    EXPECT_FALSE(engine.ui().pressStartedOnUI());
}

TEST_F(UiPointerTest, PressByNameClicksThroughThePointerPath) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("RetryButton", canvas, {270, 200});
    GameObject* cover = MakeRect("Cover", canvas, {270, 480}, {540, 960});
    cover->AddComponent<Image>();
    // The cover starts inactive so that the first press gets through; being a later sibling, it
    // lies over the button once it is switched on.
    cover->SetActive(false);

    ASSERT_TRUE(engine.ui().PressByName("RetryButton"));
    EXPECT_TRUE(clicks.empty()) << "the press goes through the input";
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"RetryButton"});

    cover->SetActive(true);  // a finger could not reach it now, and neither can the bot
    // True means that the element was found and a press was queued at its centre, not that it will
    // click. The cover takes this press, so the list stays at one entry.
    ASSERT_TRUE(engine.ui().PressByName("RetryButton"));
    Frame();
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(engine.ui().ScreenCenterOf(engine.scene().Find("RetryButton")), glm::vec2(270, 200));

    engine.scene().CreateObject("NotUi");
    LogCapture log;
    EXPECT_FALSE(engine.ui().PressByName("NoSuchButton"));
    // This object exists but has no place on a canvas, so there is no point to press; it fails
    // like the unknown name, with an error line of its own.
    EXPECT_FALSE(engine.ui().PressByName("NotUi"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchButton"));
    Frame();
    EXPECT_FALSE(engine.input().GetMouseButtonDown(0)) << "a failed press feeds nothing";
}

TEST_F(UiPointerTest, DrawListIsInDrawOrderWithCombinedAlphaAndStateTint) {
    // The canvas with the higher order is created first, so a list in creation order would put its
    // title ahead of the panel.
    GameObject* top = MakeCanvas("Top", 1);
    GameObject* bottom = MakeCanvas("Bottom", 0);
    GameObject* panel = MakeRect("Panel", bottom, {270, 480}, {200, 200});
    panel->AddComponent<Image>();
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Button* ok = MakeButton("Ok", panel, {100, 100});
    ok->interactable = false;
    MakeRect("Title", top, {270, 900}, {300, 60})->AddComponent<Text>()->text = "等级";
    // Its own group brings the alpha to 0, and such a graphic is left out of the list: four
    // graphics exist but three items are expected.
    GameObject* invisible = MakeRect("Invisible", bottom, {10, 10}, {10, 10});
    invisible->AddComponent<Image>();
    invisible->AddComponent<CanvasGroup>()->alpha = 0;

    std::vector<UiDrawItem> items;
    engine.ui().BuildDrawList(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic->gameObject(), panel);
    EXPECT_EQ(items[1].graphic->gameObject(), ok->gameObject());
    // The button has no group; the 0.5 comes down from the panel's.
    EXPECT_FLOAT_EQ(items[1].alpha, 0.5f);
    EXPECT_EQ(items[1].tint, ok->disabledColor);
    // The panel's bottom-left corner is (170, 380), so the local centre (100, 100) becomes (270,
    // 480), and a 100 x 60 button around it gives these edges.
    EXPECT_EQ(items[1].screenRect, (Rect{{220, 450}, {320, 510}}));
    EXPECT_EQ(items[2].graphic->gameObject()->name, "Title");
}

}  // namespace
}  // namespace platform
