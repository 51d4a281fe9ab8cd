// The UI vertex stream: fills, sprite looks, colours and canvas-group alpha, text quads, draw order,
// rotated elements, and world-space canvases (a health bar over a boss or a flying enemy).
#include <set>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/RendererUi.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace platform::sdl {
namespace {

// Checks how UI elements become quads, first by calling the fill and sprite-style functions
// directly, then through a real engine scene. The scene fixture lays out a 540 x 960 canvas; its
// Build step takes the UI system's draw list and has the batch builder turn it into four vertices
// per quad. Tests then read that stream by index, so most expectations depend on draw order as
// well as on geometry. The stream is a snapshot: after a change to the scene it must be built
// again before its vertices are read. A derived fixture adds a camera and a moving carrier for
// world-space bars.
TEST(RendererUiTest, FillsClipTheQuadFromTheirOrigin) {
    // The rectangle is 200 wide and 50 high, so a quarter of its width is 50 and half its height
    // is 25. Filling 0.25 from the right therefore starts at x = 300 - 50 = 250, with u starting
    // at 0.75.
    const Rect r{{100, 200}, {300, 250}};
    const struct {
        float amount;
        int method, origin;
        bool draws;
        // The expected quad and its texture range must shrink together, or a partly filled image
        // would be squeezed instead of cut. In rows that do not draw, these two values are
        // placeholders and are not compared.
        Rect quad, uv;
    } cases[] = {
        {1.0f, 0, 0, true, r, {{0, 0}, {1, 1}}},
        {0.25f, 0, 0, true, {{100, 200}, {150, 250}}, {{0, 0}, {0.25f, 1}}},   // from the left
        {0.25f, 0, 1, true, {{250, 200}, {300, 250}}, {{0.75f, 0}, {1, 1}}},   // from the right
        {0.5f, 1, 0, true, {{100, 200}, {300, 225}}, {{0, 0}, {1, 0.5f}}},     // from the bottom
        {0.5f, 1, 1, true, {{100, 225}, {300, 250}}, {{0, 0.5f}, {1, 1}}},     // from the top
        {0.4f, 2, 0, true, r, {{0, 0}, {1, 1}}},                               // radial: cut per pixel
        {1.7f, 0, 0, true, r, {{0, 0}, {1, 1}}},                               // over full is full
        {0.0f, 0, 0, false, r, {{0, 0}, {1, 1}}},
        {-1.0f, 1, 0, false, r, {{0, 0}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount) + " method " + std::to_string(c.method) + " origin " +
                     std::to_string(c.origin));
        Rect quad, uv;
        ASSERT_EQ(FillRect(r, c.amount, c.method, c.origin, quad, uv), c.draws);
        if (!c.draws) continue;
        // Exact comparison works because the clipping fractions, 0.25 and 0.5, have exact binary
        // values.
        EXPECT_EQ(quad, c.quad);
        EXPECT_EQ(uv, c.uv);
    }
}

TEST(RendererUiTest, EverySpriteNameHasItsOwnLook) {
    const char* names[] = {"button",     "panel",      "bar",          "coin",      "dot",         "gift",
                           "chest",      "check",      "toggle_bg",    "sound_on",  "sound_off",   "shock_on",
                           "shock_off",  "meter_blue", "meter_yellow", "icon_blue", "icon_yellow", "bullet_icon",
                           "gun_icon",   "video",      "arrow_left",   "arrow_right", "lock",      "tick",
                           "shop",       "chest_open", "glow",         "badge",     "star"};
    // A look is the shape, its parameter and its accent colour packed as 0xRRGGBB. Two sprites may
    // share a shape as long as one of the other two differs; the main colour is not part of the
    // key.
    std::set<std::tuple<int, float, uint32_t>> looks;
    for (const char* n : names) {
        const UiSpriteStyle s = StyleOfSprite(n);
        // Each channel is scaled to 0..255 and truncated, so accents closer than one step count as
        // equal. Having no accent gives 0, the same key as a black accent.
        const uint32_t accent = s.hasAccent ? (uint32_t(s.accent.r * 255) << 16) | (uint32_t(s.accent.g * 255) << 8) |
                                                  uint32_t(s.accent.b * 255)
                                            : 0;
        // insert reports false when the key is already in the set, which means that an earlier
        // name in the list has the same look.
        EXPECT_TRUE(looks.insert({static_cast<int>(s.shape), s.param, accent}).second) << n << " looks like another";
        EXPECT_NE(s.shape, UiShape::Glyph);
        EXPECT_NE(s.shape, UiShape::RoundRect) << n << " falls back to the look of an unknown sprite";
    }
    EXPECT_EQ(StyleOfSprite("").shape, UiShape::Rect) << "no sprite: a plain rectangle";
    EXPECT_EQ(StyleOfSprite("whatever").shape, UiShape::RoundRect);
    EXPECT_EQ(StyleOfSprite("coin").shape, UiShape::Coin);
    // For these pairs only the order of the parameter is fixed, not its value, so the numbers can
    // be tuned as long as "on" stays above "off" and right above left.
    EXPECT_GT(StyleOfSprite("sound_on").param, StyleOfSprite("sound_off").param);
    EXPECT_GT(StyleOfSprite("arrow_right").param, StyleOfSprite("arrow_left").param);
    EXPECT_NE(StyleOfSprite("chest_open").shape, StyleOfSprite("chest").shape);
    EXPECT_NE(StyleOfSprite("tick").shape, StyleOfSprite("check").shape) << "the toggle keeps its check";
    // The gold of an open chest's coins stays gold whatever the chest's colour; the white marks stay white.
    for (const char* n : {"chest_open", "tick", "video"}) {
        EXPECT_TRUE(StyleOfSprite(n).hasAccent) << n;
        EXPECT_FALSE(StyleOfSprite(n).tintAccent) << n;
    }
}

class UiBuildTest : public testing::Test {
protected:
    // The canvas root is anchored from corner to corner with no extra size, so it covers the whole
    // screen and its centre is (270, 480). The expected coordinates in the tests below are worked
    // out from that centre.
    UiBuildTest() {
        atlas.OpenFiles("", "");
        engine.input().SetScreenSize(540, 960);
        GameObject* root = engine.scene().CreateObject("Canvas");
        root->AddComponent<Canvas>();
        auto* rt = root->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        canvas = root;
    }
    // Adds an element of the given size under the parent, or directly under the canvas when the
    // parent is null. With the default anchors and pivot, pos is the offset from the parent's
    // centre, so {0, 0} puts the element in the middle.
    GameObject* Element(const char* name, glm::vec2 pos, glm::vec2 size, Transform* parent = nullptr) {
        GameObject* go = engine.scene().CreateObject(name, parent ? parent : &canvas->transform());
        go->AddComponent<RectTransform>()->sizeDelta = size;
        go->transform().SetLocalPosition({pos.x, pos.y, 0});
        return go;
    }
    // Refreshes both items and vertices from the current scene. The draw list has to come first
    // because the builder reads it; pixelScale multiplies the resulting positions for drawables
    // with more pixels than UI units.
    void Build(glm::vec2 pixelScale = {1, 1}) {
        engine.ui().BuildDrawList(items);
        builder.Build(items, atlas, pixelScale, vertices);
    }
    Engine engine;
    GameObject* canvas = nullptr;
    FontAtlas atlas{256};
    // Its quadCount describes the latest Build, so tests check it before they index into vertices.
    UiBatchBuilder builder;
    std::vector<UiDrawItem> items;
    std::vector<UiVertex> vertices;
};

TEST_F(UiBuildTest, ImagesAndTextInDrawOrderWithGroupAlpha) {
    // The group sits on the outermost element, so its alpha has to pass down through the bar to
    // reach the label two levels below.
    GameObject* screen = Element("screen", {0, 0}, {540, 960});
    auto* group = screen->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    GameObject* bar = Element("bar", {0, 0}, {200, 40}, &screen->transform());
    auto* img = bar->AddComponent<Image>();
    img->sprite = "bar";
    img->color = {1, 0, 0, 0.8f};
    img->fillAmount = 0.5f;
    GameObject* label = Element("label", {0, 0}, {200, 40}, &bar->transform());
    auto* text = label->AddComponent<Text>();
    text->text = "42";
    text->fontSize = 30;
    text->color = {0, 1, 0, 1};
    Build();

    ASSERT_EQ(vertices.size() % 4, 0u);
    // This count guards the fixed indices that follow: vertices 0 to 3 belong to the bar, and the
    // digits start at 4.
    ASSERT_EQ(builder.quadCount(), 3) << "the bar and two digits";
    const UiVertex& corner = vertices[0];
    EXPECT_EQ(static_cast<int>(corner.shape[0]), static_cast<int>(UiShape::Pill));
    EXPECT_EQ(corner.color[0], 255);
    EXPECT_EQ(corner.color[3], 102) << "0.8 alpha times the group's 0.5";
    float minX = 1e9f, maxX = -1e9f;
    for (int k = 0; k < 4; ++k) minX = std::min(minX, vertices[k].x), maxX = std::max(maxX, vertices[k].x);
    // The bar is 200 wide about x = 270, so it runs from 170 to 370, and half a fill ends it at
    // 270.
    EXPECT_FLOAT_EQ(minX, 170.0f) << "centred on a 540 wide screen";
    EXPECT_FLOAT_EQ(maxX, 270.0f) << "half filled from the left";
    EXPECT_FLOAT_EQ(corner.width, 200.0f) << "the shape keeps the whole image's size";

    // The digits come after the image that holds them, in the glyph shape, green at the group's alpha.
    const UiVertex& glyph = vertices[4];
    EXPECT_EQ(static_cast<int>(glyph.shape[0]), static_cast<int>(UiShape::Glyph));
    EXPECT_EQ(glyph.color[1], 255);
    // 255 times 0.5 is 127.5, so 128 shows that colours are rounded and not truncated.
    EXPECT_EQ(glyph.color[3], 128);
    // Y grows upward here, so the top is the largest y. The start values are deliberately the
    // wrong way round so that the first vertex replaces both.
    float top = -1e9f, bottom = 1e9f;
    for (size_t k = 4; k < vertices.size(); ++k) top = std::max(top, vertices[k].y), bottom = std::min(bottom, vertices[k].y);
    EXPECT_GT(top - bottom, 30.0f * 0.6f) << "glyphs at about the font size";
    EXPECT_LT(top - bottom, 30.0f * 1.2f);
}

TEST_F(UiBuildTest, ScalesToTheDrawableAndSkipsWhatCannotBeSeen) {
    // Only this element should produce a quad. The other three each have a different reason to be
    // dropped: zero alpha, zero fill and no characters.
    GameObject* a = Element("a", {0, 0}, {100, 100});
    a->AddComponent<Image>();
    GameObject* clear = Element("clear", {0, 0}, {100, 100});
    clear->AddComponent<Image>()->color = {1, 1, 1, 0};
    GameObject* empty = Element("empty", {0, 0}, {100, 100});
    empty->AddComponent<Image>()->fillAmount = 0.0f;
    GameObject* blank = Element("blank", {0, 0}, {100, 100});
    blank->AddComponent<Text>()->text = "";
    Build({2, 2});
    ASSERT_EQ(builder.quadCount(), 1);
    float maxX = 0;
    for (const UiVertex& v : vertices) maxX = std::max(maxX, v.x);
    // The element spans 100 about x = 270, so its right edge is at 320 in UI units and at 640
    // after scaling by 2.
    EXPECT_FLOAT_EQ(maxX, 2 * 320.0f) << "a high-density drawable doubles the pixels";
    EXPECT_EQ(static_cast<int>(vertices[0].shape[0]), static_cast<int>(UiShape::Rect));

    // A radial fill keeps the whole quad and passes the cut to the shader.
    auto* img = a->GetComponent<Image>();
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.3f;
    img->fillOrigin = 2;
    // This build uses the default scale of 1. The three invisible elements are still in the scene
    // and must still add nothing.
    Build();
    ASSERT_EQ(builder.quadCount(), 1);
    // The amount and origin travel in the vertex because the quad itself no longer shows the cut.
    // Origin 2 goes beyond the 0 and 1 used by the straight fills, so it must arrive unclamped.
    EXPECT_FLOAT_EQ(vertices[0].fill[0], 0.3f);
    EXPECT_FLOAT_EQ(vertices[0].fill[1], 2.0f);
    EXPECT_FLOAT_EQ(vertices[0].fill[3], 1.0f);
}

// The corners of quad q of the stream, in the order PushQuad writes them.
std::vector<glm::vec2> Corners(const std::vector<UiVertex>& v, int quad) {
    // An unrotated quad lists bottom-left, bottom-right, top-right, top-left. The rotation tests
    // rely on this order to follow one particular corner; the quad must exist, as the index is not
    // checked.
    std::vector<glm::vec2> c;
    for (int k = 0; k < 4; ++k) c.push_back({v[quad * 4 + k].x, v[quad * 4 + k].y});
    return c;
}

TEST_F(UiBuildTest, ElementsTurnWithTheirZRotationAboutThePivot) {
    // 200 x 40 centred on the 540 x 960 screen, turned a quarter counter-clockwise: it stands 40 wide
    // and 200 high about the same centre.
    GameObject* bar = Element("bar", {0, 0}, {200, 40});
    bar->AddComponent<Image>();
    bar->transform().SetLocalEulerAngles({0, 0, 90});
    Build();
    ASSERT_EQ(builder.quadCount(), 1);
    // A quarter turn maps an offset (x, y) from the pivot to (-y, x). The bottom-left corner is
    // (-100, -20) from the centre (270, 480), which becomes (20, -100), so it lands on (290, 380).
    const glm::vec2 expected[4] = {{290, 380}, {290, 580}, {250, 580}, {250, 380}};  // from (170,460), (370,460), ...
    std::vector<glm::vec2> c = Corners(vertices, 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(c[k].x, expected[k].x, 1e-3f) << k;
        EXPECT_NEAR(c[k].y, expected[k].y, 1e-3f) << k;
    }
    // Corner 0 keeps u = 0 after moving, and the width stays the unrotated 200, so the shape is
    // still computed in the element's own frame.
    EXPECT_FLOAT_EQ(vertices[0].u, 0.0f) << "the shape turns with the quad";
    EXPECT_FLOAT_EQ(vertices[0].width, 200.0f);

    // A pivot at the bottom-left corner: it turns about that corner; the position is as without turning.
    auto* rt = bar->GetComponent<RectTransform>();
    // Moving the pivot puts the bottom-left corner itself on (270, 480), where it stays during the
    // turn. The bottom-right corner, 200 to its right, swings to 200 above it, at (270, 680).
    rt->pivot = {0, 0};
    Build();
    c = Corners(vertices, 0);
    EXPECT_NEAR(c[0].x, 270.0f, 1e-3f);
    EXPECT_NEAR(c[0].y, 480.0f, 1e-3f);
    EXPECT_NEAR(c[1].x, 270.0f, 1e-3f) << "the bottom edge now points up";
    EXPECT_NEAR(c[1].y, 680.0f, 1e-3f);
    EXPECT_NEAR(c[3].x, 230.0f, 1e-3f);
    EXPECT_NEAR(c[3].y, 480.0f, 1e-3f);
}

TEST_F(UiBuildTest, AncestorsTurnsAddUpAndOnlyZCounts) {
    GameObject* parent = Element("parent", {100, 0}, {300, 300});
    // Neither 30 nor 60 degrees alone gives an upright icon; only their sum of 90 produces the
    // corners expected below.
    parent->transform().SetLocalEulerAngles({0, 0, 30});
    GameObject* icon = Element("icon", {0, 50}, {100, 20}, &parent->transform());
    icon->AddComponent<Image>();
    icon->transform().SetLocalEulerAngles({0, 0, 60});
    Build();
    ASSERT_EQ(builder.quadCount(), 1);
    // Placed as today (the parent's turn does not swing it round), turned by 90 about its own centre.
    const glm::vec2 centre(270 + 100, 480 + 50);
    std::vector<glm::vec2> c = Corners(vertices, 0);
    // The bottom-left corner of a 100 x 20 icon is (-50, -10) from its centre, and turning it by
    // 90 gives (10, -50).
    EXPECT_NEAR(c[0].x, centre.x + 10, 1e-3f);
    EXPECT_NEAR(c[0].y, centre.y - 50, 1e-3f);
    EXPECT_NEAR(c[2].x, centre.x - 10, 1e-3f);
    EXPECT_NEAR(c[2].y, centre.y + 50, 1e-3f);

    // A turn about X or Y (a flip) is not a Z turn: the quad stays upright.
    icon->transform().SetLocalEulerAngles({0, 180, 0});
    // The parent's 30 degrees must be cleared first, or the icon would still be tilted and the
    // flip could not be judged alone.
    parent->transform().SetLocalEulerAngles({0, 0, 0});
    Build();
    c = Corners(vertices, 0);
    EXPECT_NEAR(c[0].y, c[1].y, 1e-3f);
    // The absolute value accepts either left-to-right order, since only the length of the level
    // edge matters here.
    EXPECT_NEAR(std::abs(c[1].x - c[0].x), 100.0f, 1e-3f);
    EXPECT_NEAR(UiRotation(*icon, canvas->GetComponent<Canvas>()), 0.0f, 1e-5f);
    icon->transform().SetLocalEulerAngles({0, 0, -45});
    // UiRotation reads the transforms directly, so no Build is needed before it. The result is in
    // radians, and here a negative turn comes back as its positive equivalent.
    EXPECT_NEAR(UiRotation(*icon, canvas->GetComponent<Canvas>()), glm::radians(315.0f), 1e-4f)
        << "the same turn as -45";
}

TEST_F(UiBuildTest, TextTurnsAsOneBlockAboutItsPivot) {
    GameObject* label = Element("label", {0, 0}, {300, 60});
    auto* text = label->AddComponent<Text>();
    text->text = "12345";
    text->fontSize = 40;
    Build();
    ASSERT_EQ(builder.quadCount(), 5);
    // Captures by reference, so each call measures whatever the last Build left in vertices. The
    // flat bounds must be taken before the label is turned and rebuilt.
    auto bounds = [&] {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const UiVertex& v : vertices) {
            lo = glm::min(lo, glm::vec2(v.x, v.y));
            hi = glm::max(hi, glm::vec2(v.x, v.y));
        }
        return std::pair{lo, hi};
    };
    const auto [flatLo, flatHi] = bounds();
    label->transform().SetLocalEulerAngles({0, 0, 90});
    Build();
    const auto [lo, hi] = bounds();
    // The line now runs upward: as tall as it was wide, as wide as it was tall, about the same centre.
    EXPECT_NEAR(hi.y - lo.y, flatHi.x - flatLo.x, 1e-2f);
    EXPECT_NEAR(hi.x - lo.x, flatHi.y - flatLo.y, 1e-2f);
    const glm::vec2 pivot(270, 480);
    const glm::vec2 flatCentre = (flatLo + flatHi) * 0.5f - pivot;
    const glm::vec2 centre = (lo + hi) * 0.5f - pivot;
    // The drawn glyphs need not be centred exactly on the pivot, so their small offset has to turn
    // too: an offset of (1, 3) would become (-3, 1).
    EXPECT_NEAR(centre.x, -flatCentre.y, 1e-2f);
    EXPECT_NEAR(centre.y, flatCentre.x, 1e-2f);
}

// A boss or a flying enemy carries a small world-space canvas: a bar background and a fill.
class WorldCanvasTest : public UiBuildTest {
protected:
    // The bar hangs 4 units above the boss and is scaled by 0.02, so its 100 x 16 canvas measures
    // 2 x 0.32 world units. The camera stands at z = -10, tilted down towards the boss at z = 12.
    WorldCanvasTest() {
        GameObject* cam = engine.scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetLocalPosition({0, 9, -10});
        cam->transform().SetLocalEulerAngles({30, 0, 0});
        camera = cam->AddComponent<Camera>();
        boss = engine.scene().CreateObject("boss");
        boss->transform().SetLocalPosition({0, 0, 12});
        bar = engine.scene().CreateObject("bar", &boss->transform());
        bar->AddComponent<Canvas>()->worldSpace = true;
        bar->AddComponent<RectTransform>()->sizeDelta = {100, 16};
        bar->transform().SetLocalPosition({0, 4, 0});
        bar->transform().SetLocalScale(glm::vec3(0.02f));
        // Creation order matters: the background is drawn first and takes vertices 0 to 3, the
        // fill takes 4 to 7. The fill pointer is overwritten on each pass and so ends up on the
        // second image.
        for (const char* name : {"background", "fill"}) {
            GameObject* go = engine.scene().CreateObject(name, &bar->transform());
            auto* rt = go->AddComponent<RectTransform>();
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            rt->sizeDelta = {0, 0};
            auto* img = go->AddComponent<Image>();
            img->sprite = "bar";
            fill = img;
        }
        fill->color = {1, 0, 0, 1};
        fill->fillAmount = 0.5f;
    }
    // The background's quad on screen.
    Rect BackgroundQuad() const {
        Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (int k = 0; k < 4; ++k) {
            r.min = glm::min(r.min, glm::vec2(vertices[k].x, vertices[k].y));
            r.max = glm::max(r.max, glm::vec2(vertices[k].x, vertices[k].y));
        }
        return r;
    }
    // Projects the point and a second one a unit along the camera's up axis, and returns their
    // distance in pixels. That axis keeps both points at the same depth; world up would not,
    // because the camera is tilted, and perspective would distort the result.
    float PixelsPerUnitAt(glm::vec3 p) const {
        return glm::length(glm::vec2(camera->WorldToScreenPoint(p + camera->transform()->up())) -
                           glm::vec2(camera->WorldToScreenPoint(p)));
    }
    Camera* camera = nullptr;
    GameObject* boss = nullptr;
    GameObject* bar = nullptr;
    Image* fill = nullptr;
};

TEST_F(WorldCanvasTest, ABarIsDrawnAtItsCarrierFacingTheCameraAndFollowsIt) {
    Build();
    ASSERT_EQ(builder.quadCount(), 2) << "background and half a fill";
    // The boss's position (0, 0, 12) plus the bar's local offset (0, 4, 0).
    const glm::vec3 at(0, 4, 12);
    const glm::vec2 expectedCentre(camera->WorldToScreenPoint(at));
    const float ppu = PixelsPerUnitAt(at);
    Rect r = BackgroundQuad();
    EXPECT_NEAR(r.center().x, expectedCentre.x, 0.01f);
    EXPECT_NEAR(r.center().y, expectedCentre.y, 0.01f);
    EXPECT_NEAR(r.width(), 100 * 0.02f * ppu, 0.01f) << "2 world units wide at the carrier's distance";
    EXPECT_NEAR(r.height(), 16 * 0.02f * ppu, 0.01f);
    EXPECT_GT(r.width(), 60.0f) << "readable on a 540 wide screen";
    // The fill keeps its left half.
    float fillMax = -1e9f, fillMin = 1e9f;
    for (int k = 4; k < 8; ++k) fillMax = std::max(fillMax, vertices[k].x), fillMin = std::min(fillMin, vertices[k].x);
    EXPECT_NEAR(fillMin, r.min.x, 0.01f);
    EXPECT_NEAR(fillMax, r.center().x, 0.01f);

    // The carrier moves and turns to chase the squad: the bar moves with it and keeps its size.
    boss->transform().SetLocalPosition({2, 0, 8});
    // The bar's offset lies along the Y axis, so this turn does not shift it and its centre is
    // simply (2, 4, 8). A bar that turned with the boss would show its edge, with almost no width.
    boss->transform().SetLocalEulerAngles({0, 90, 0});
    Build();
    ASSERT_EQ(builder.quadCount(), 2);
    r = BackgroundQuad();
    const glm::vec3 moved(2, 4, 8);
    EXPECT_NEAR(r.center().x, camera->WorldToScreenPoint(moved).x, 0.01f);
    EXPECT_NEAR(r.center().y, camera->WorldToScreenPoint(moved).y, 0.01f);
    EXPECT_NEAR(r.width(), 2.0f * PixelsPerUnitAt(moved), 0.01f) << "not edge-on";
}

TEST_F(WorldCanvasTest, ABarIsHiddenWithItsCarrierAndBehindTheCamera) {
    boss->SetActive(false);
    Build();
    EXPECT_EQ(builder.quadCount(), 0);
    // The boss is switched back on before the bar is switched off, so each reason for hiding is
    // tested alone.
    boss->SetActive(true);
    bar->SetActive(false);  // the health bar hidden at death
    Build();
    EXPECT_EQ(builder.quadCount(), 0);
    bar->SetActive(true);
    boss->transform().SetLocalPosition({0, 0, -30});
    Build();
    EXPECT_EQ(builder.quadCount(), 0) << "behind the camera it would land mirrored on screen";
    // Back in front of the camera, both quads must return, which shows that being hidden leaves
    // nothing behind.
    boss->transform().SetLocalPosition({0, 0, 12});
    Build();
    EXPECT_EQ(builder.quadCount(), 2);
}

TEST_F(WorldCanvasTest, BarsDrawUnderTheScreensUiFarOnesFirst) {
    GameObject* near = engine.scene().CreateObject("flyer");
    near->transform().SetLocalPosition({0, 0, 4});
    GameObject* nearBar = engine.scene().CreateObject("nearBar", &near->transform());
    nearBar->AddComponent<Canvas>()->worldSpace = true;
    nearBar->AddComponent<RectTransform>()->sizeDelta = {60, 10};
    nearBar->transform().SetLocalScale(glm::vec3(0.02f));
    // The image sits on the canvas object itself, so this bar adds one quad: two for the boss, one
    // here and one for the panel make four.
    Image* nearImage = nearBar->AddComponent<Image>();
    nearImage->color = {0, 1, 0, 1};
    // A screen-space panel created after the boss's bar, so the engine lists it first.
    GameObject* panel = Element("panel", {0, 0}, {540, 200});
    panel->AddComponent<Image>()->color = {0, 0, 1, 1};
    Build();
    ASSERT_EQ(builder.quadCount(), 4);
    // The boss's bar (two quads), then the nearer flyer's, then the screen's panel on top of both.
    EXPECT_EQ(vertices[0].color[0], 255);  // the boss's background, white by default
    EXPECT_EQ(vertices[4].color[0], 255) << "the boss's red fill";
    // Red alone would not identify the fill, since the white background has full red too; zero
    // green tells them apart.
    EXPECT_EQ(vertices[4].color[1], 0);
    EXPECT_EQ(vertices[8].color[1], 255) << "the nearer bar over the farther one";
    EXPECT_EQ(vertices[12].color[2], 255) << "the screen's UI over every bar";
}

}  // namespace
}  // namespace platform::sdl
