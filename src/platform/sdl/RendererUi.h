#pragma once
// The UI side of a frame, without GL: turns the UI draw list into one vertex stream of quads in screen
// pixels (origin bottom-left), images and glyphs interleaved in draw order, so the whole UI is a single
// draw call over the glyph atlas. Images get a procedural look chosen by their sprite name (rounded
// buttons and panels, pill bars, gold coins, gift boxes, chests, icons, arrows, badges) that the UI shader
// draws; a horizontal or vertical fill clips the quad, a radial fill is cut in the shader. Images and
// texts turn with the Z rotation of their object and its UI ancestors, about their pivot. World-space
// canvases are drawn first, under the screen's UI, each facing the camera upright at its object.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/sdl/FontText.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UISystem.h"

namespace platform {
class Camera;
class Canvas;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace platform::sdl {

class FontAtlas;

// The shapes the UI fragment shader knows; the numbers are shared with the shader source.
enum class UiShape : int {
    Rect = 0,
    RoundRect = 1,
    Pill = 2,
    Button = 3,
    Panel = 4,
    Disc = 5,
    Coin = 6,
    Gift = 7,
    Chest = 8,
    Check = 9,
    Toggle = 10,
    Speaker = 11,
    Vibrate = 12,
    Meter = 13,
    Icon = 14,
    Glyph = 15,
    BulletIcon = 16,
    GunIcon = 17,
    Video = 18,
    Arrow = 19,  // parameter 0 points left, 1 right
    Lock = 20,
    Tick = 21,
    Shop = 22,
    ChestOpen = 23,
    Glow = 24,
    Badge = 25,
    Star = 26,
};

struct UiVertex {
    float x, y;            // pixels
    float u, v;            // shape space (0..1 over the whole image) or atlas coordinates
    float width, height;   // the whole image in pixels, for corner radii and disc sizes
    uint8_t color[4];      // main colour, alpha included
    uint8_t color2[4];     // accent colour of the shape, or the outline of a glyph
    float shape[4];        // shape id, parameter, atlas page, glyph outline width
    float fill[4];         // radial fill: amount, origin, clockwise, on
};
static_assert(sizeof(UiVertex) == 64);

struct UiSpriteStyle {
    UiShape shape = UiShape::RoundRect;
    float param = 0.0f;  // on/off for the icons
    bool hasAccent = false;
    Color accent;             // the second colour, when the sprite has a fixed one
    bool tintAccent = true;   // the image colour tints the accent too (white icons); not for gold trim
};
// The look of an image by its sprite name; an empty name is a plain rectangle.
UiSpriteStyle StyleOfSprite(std::string_view sprite);

// The part of an image's rect a horizontal or vertical fill leaves, and the matching part of the shape
// space (0..1). False when nothing is left to draw.
bool FillRect(const Rect& rect, float amount, int method, int origin, Rect& quad, Rect& shapeUv);

// The Z rotation a UI element is drawn with, in radians counter-clockwise: its own and its ancestors' up
// to (not including) the canvas object, added.
float UiRotation(const GameObject& element, const Canvas* canvas);

// Where an element of a world-space canvas lands on screen (pixels of the input's screen): the canvas
// stands upright facing the camera at its object's position, one canvas unit being the object's world
// scale, so a health bar keeps its size and shape however its carrier turns. False when the canvas is
// behind the camera or past its far plane; `depth` is its distance along the view.
bool WorldCanvasRect(const Camera& camera, const Canvas& canvas, const Rect& canvasRect, Rect& screen, float& depth);

class UiBatchBuilder {
public:
    // pixelScale converts the draw list's screen units into framebuffer pixels (1 unless the window's
    // drawable differs from its logical size).
    void Build(const std::vector<UiDrawItem>& items, FontAtlas& atlas, glm::vec2 pixelScale,
               std::vector<UiVertex>& out);
    int quadCount() const { return quads_; }

private:
    // Draws one item whose rect (before the drawable's scale) and text scale are known.
    void AddItem(const UiDrawItem& item, Rect rect, float pixelsPerUnit, glm::vec2 pixelScale, FontAtlas& atlas,
                 std::vector<UiVertex>& out);
    void AddImage(const UiDrawItem& item, const Image& image, const Rect& rect, std::vector<UiVertex>& out);
    void AddText(const UiDrawItem& item, const Text& text, const Rect& rect, float pixelsPerUnit, FontAtlas& atlas,
                 std::vector<UiVertex>& out);
    void PushQuad(const Rect& quad, const Rect& uv, glm::vec2 size, const uint8_t color[4], const uint8_t color2[4],
                  const float shape[4], const float fill[4], std::vector<UiVertex>& out, float shear = 0.0f,
                  float shearBase = 0.0f);

    struct WorldItem {
        float depth;
        size_t index;
        Rect rect;
    };
    std::vector<WorldItem> world_;
    std::vector<GlyphQuad> glyphs_;
    TextLayout layout_;
    int quads_ = 0;
    // The current item's turn about its pivot (pixels).
    bool turned_ = false;
    glm::vec2 pivot_{0.0f};
    float cos_ = 1.0f, sin_ = 0.0f;
};

}  // namespace platform::sdl
