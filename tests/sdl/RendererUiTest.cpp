// The UI vertex stream: fills, sprite looks, colours and canvas-group alpha, text quads, draw order.
#include <set>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/input/Input.h"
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

TEST(RendererUiTest, FillsClipTheQuadFromTheirOrigin) {
    const Rect r{{100, 200}, {300, 250}};
    const struct {
        float amount;
        int method, origin;
        bool draws;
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
        EXPECT_EQ(quad, c.quad);
        EXPECT_EQ(uv, c.uv);
    }
}

TEST(RendererUiTest, EverySpriteNameHasItsOwnLook) {
    const char* names[] = {"button",  "panel",     "bar",      "coin",      "dot",        "gift",
                           "chest",   "check",     "toggle_bg", "sound_on", "sound_off",  "shock_on",
                           "shock_off", "meter_blue", "meter_yellow", "icon_blue", "icon_yellow"};
    std::set<std::tuple<int, float, uint32_t>> looks;
    for (const char* n : names) {
        const UiSpriteStyle s = StyleOfSprite(n);
        const uint32_t accent = s.hasAccent ? (uint32_t(s.accent.r * 255) << 16) | (uint32_t(s.accent.g * 255) << 8) |
                                                  uint32_t(s.accent.b * 255)
                                            : 0;
        EXPECT_TRUE(looks.insert({static_cast<int>(s.shape), s.param, accent}).second) << n << " looks like another";
        EXPECT_NE(s.shape, UiShape::Glyph);
    }
    EXPECT_EQ(StyleOfSprite("").shape, UiShape::Rect) << "no sprite: a plain rectangle";
    EXPECT_EQ(StyleOfSprite("whatever").shape, UiShape::RoundRect);
    EXPECT_EQ(StyleOfSprite("coin").shape, UiShape::Coin);
    EXPECT_GT(StyleOfSprite("sound_on").param, StyleOfSprite("sound_off").param);
}

class UiBuildTest : public testing::Test {
protected:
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
    GameObject* Element(const char* name, glm::vec2 pos, glm::vec2 size, Transform* parent = nullptr) {
        GameObject* go = engine.scene().CreateObject(name, parent ? parent : &canvas->transform());
        go->AddComponent<RectTransform>()->sizeDelta = size;
        go->transform().SetLocalPosition({pos.x, pos.y, 0});
        return go;
    }
    void Build(glm::vec2 pixelScale = {1, 1}) {
        engine.ui().BuildDrawList(items);
        builder.Build(items, atlas, pixelScale, vertices);
    }
    Engine engine;
    GameObject* canvas = nullptr;
    FontAtlas atlas{256};
    UiBatchBuilder builder;
    std::vector<UiDrawItem> items;
    std::vector<UiVertex> vertices;
};

TEST_F(UiBuildTest, ImagesAndTextInDrawOrderWithGroupAlpha) {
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
    ASSERT_EQ(builder.quadCount(), 3) << "the bar and two digits";
    const UiVertex& corner = vertices[0];
    EXPECT_EQ(static_cast<int>(corner.shape[0]), static_cast<int>(UiShape::Pill));
    EXPECT_EQ(corner.color[0], 255);
    EXPECT_EQ(corner.color[3], 102) << "0.8 alpha times the group's 0.5";
    float minX = 1e9f, maxX = -1e9f;
    for (int k = 0; k < 4; ++k) minX = std::min(minX, vertices[k].x), maxX = std::max(maxX, vertices[k].x);
    EXPECT_FLOAT_EQ(minX, 170.0f) << "centred on a 540 wide screen";
    EXPECT_FLOAT_EQ(maxX, 270.0f) << "half filled from the left";
    EXPECT_FLOAT_EQ(corner.width, 200.0f) << "the shape keeps the whole image's size";

    // The digits come after the image that holds them, in the glyph shape, green at the group's alpha.
    const UiVertex& glyph = vertices[4];
    EXPECT_EQ(static_cast<int>(glyph.shape[0]), static_cast<int>(UiShape::Glyph));
    EXPECT_EQ(glyph.color[1], 255);
    EXPECT_EQ(glyph.color[3], 128);
    float top = -1e9f, bottom = 1e9f;
    for (size_t k = 4; k < vertices.size(); ++k) top = std::max(top, vertices[k].y), bottom = std::min(bottom, vertices[k].y);
    EXPECT_GT(top - bottom, 30.0f * 0.6f) << "glyphs at about the font size";
    EXPECT_LT(top - bottom, 30.0f * 1.2f);
}

TEST_F(UiBuildTest, ScalesToTheDrawableAndSkipsWhatCannotBeSeen) {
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
    EXPECT_FLOAT_EQ(maxX, 2 * 320.0f) << "a high-density drawable doubles the pixels";
    EXPECT_EQ(static_cast<int>(vertices[0].shape[0]), static_cast<int>(UiShape::Rect));

    // A radial fill keeps the whole quad and passes the cut to the shader.
    auto* img = a->GetComponent<Image>();
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.3f;
    img->fillOrigin = 2;
    Build();
    ASSERT_EQ(builder.quadCount(), 1);
    EXPECT_FLOAT_EQ(vertices[0].fill[0], 0.3f);
    EXPECT_FLOAT_EQ(vertices[0].fill[1], 2.0f);
    EXPECT_FLOAT_EQ(vertices[0].fill[3], 1.0f);
}

}  // namespace
}  // namespace platform::sdl
