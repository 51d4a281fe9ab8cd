/*
 * Flattens a UI draw list into vertices, four per quad, that the shader can draw in the order they
 * were written. UiBatchBuilder::Build picks the visible items, and AddItem scales each one, works
 * out its turn and hands it to the image or text path; both paths end in PushQuad. The turn is
 * held in members that AddItem sets and PushQuad reads, so no quad may be pushed for an item
 * before AddItem has set them. The free functions hold the style, fill, rotation and projection
 * rules and keep no state.
 */
#include "platform/sdl/RendererUi.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/RendererScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform::sdl {
namespace {

// Clamping comes before the cast, so a tint above 1 saturates instead of wrapping around in a
// byte. Rounding is to nearest: 0.5 gives 127.5, stored as 128. The extra alpha scales only the
// fourth channel, so colours are not premultiplied here.
void Pack(const Color& c, float alpha, uint8_t out[4]) {
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    out[0] = q(c.r);
    out[1] = q(c.g);
    out[2] = q(c.b);
    out[3] = q(c.a * alpha);
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Rect Scaled(const Rect& r, glm::vec2 s) { return {r.min * s, r.max * s}; }

}  // namespace

// Names must match a table entry exactly, case included. A sprite without a fixed accent leaves
// hasAccent false, and AddImage then uses the image's own colour for the second one.
UiSpriteStyle StyleOfSprite(std::string_view sprite) {
    struct Entry {
        std::string_view name;
        UiShape shape;
        float param;
        int accent;  // 0xRRGGBB, or -1 for none
        bool tintAccent = true;
    };
    static constexpr Entry kSprites[] = {
        {"button", UiShape::Button, 0, -1},       {"panel", UiShape::Panel, 0, -1},
        {"bar", UiShape::Pill, 0, -1},            {"coin", UiShape::Coin, 0, -1},
        {"dot", UiShape::Disc, 0, -1},            {"gift", UiShape::Gift, 0, 0xfff3c4, false},
        {"chest", UiShape::Chest, 0, 0xffd23f, false},   {"check", UiShape::Check, 0, -1},
        {"toggle_bg", UiShape::Toggle, 0, -1},    {"sound_on", UiShape::Speaker, 1, 0x2fbf4f},
        {"sound_off", UiShape::Speaker, 0, 0x7f8a96}, {"shock_on", UiShape::Vibrate, 1, 0x3f7fbf},
        {"shock_off", UiShape::Vibrate, 0, 0x7f8a96}, {"meter_blue", UiShape::Meter, 0, 0x2d7fff},
        {"meter_yellow", UiShape::Meter, 1, 0xffa000}, {"icon_blue", UiShape::Icon, 0, 0x2d7fff},
        {"icon_yellow", UiShape::Icon, 1, 0xffb000},
        {"bullet_icon", UiShape::BulletIcon, 0, -1},  {"gun_icon", UiShape::GunIcon, 0, -1},
        {"video", UiShape::Video, 0, 0xffffff, false}, {"arrow_left", UiShape::Arrow, 0, -1},
        {"arrow_right", UiShape::Arrow, 1, -1},       {"lock", UiShape::Lock, 0, -1},
        {"tick", UiShape::Tick, 0, 0xffffff, false},   {"shop", UiShape::Shop, 0, -1},
        {"chest_open", UiShape::ChestOpen, 0, 0xffd23f, false}, {"glow", UiShape::Glow, 0, -1},
        {"badge", UiShape::Badge, 0, -1},             {"star", UiShape::Star, 0, -1},
    };
    UiSpriteStyle s;
    if (sprite.empty()) {
        s.shape = UiShape::Rect;
        return s;
    }
    for (const Entry& e : kSprites)
        if (e.name == sprite) {
            s.shape = e.shape;
            s.param = e.param;
            if (e.accent >= 0) {
                s.hasAccent = true;
                s.accent = Color::FromHex(static_cast<uint32_t>(e.accent));
                s.tintAccent = e.tintAccent;
            }
            return s;
        }
    return s;  // any other sprite: a rounded rectangle of its colour
}

// Methods 0 and 1 shrink the quad and its shape coordinates by the same share, so the picture is
// cut rather than squeezed. For x from 100 to 300 and amount 0.25, origin 0 leaves 100..150 with u
// 0..0.25, and any other origin leaves 250..300 with u 0.75..1.
bool FillRect(const Rect& rect, float amount, int method, int origin, Rect& quad, Rect& shapeUv) {
    quad = rect;
    shapeUv = {{0, 0}, {1, 1}};
    const float f = std::clamp(amount, 0.0f, 1.0f);
    // Tested before the method, so an empty radial fill is dropped as well.
    if (f <= 0.0f) return false;
    if (f >= 1.0f || method > 1) return true;  // radial fills are cut per pixel
    const int axis = method == 0 ? 0 : 1;  // horizontal: x, vertical: y
    const float lo = rect.min[axis], hi = rect.max[axis];
    if (origin == 0) {
        quad.max[axis] = lo + (hi - lo) * f;
        shapeUv.max[axis] = f;
    } else {
        quad.min[axis] = hi - (hi - lo) * f;
        shapeUv.min[axis] = 1.0f - f;
    }
    return true;
}

// Adding the angles is enough because all these turns are about the same axis. With a null canvas
// the walk runs up to the topmost parent.
float UiRotation(const GameObject& element, const Canvas* canvas) {
    const GameObject* root = canvas ? canvas->gameObject() : nullptr;
    float degrees = 0.0f;
    for (const Transform* t = &element.transform(); t && t->gameObject() != root; t = t->parent())
        degrees += t->localEulerAngles().z;
    // Brings the sum within one turn, keeping its sign: 350 plus 20 becomes 10 degrees.
    return glm::radians(std::fmod(degrees, 360.0f));
}

// The canvas rect is laid around the projected origin of the canvas object. With the origin at x
// 400, a world scale of 0.01 and 100 pixels per world unit, one canvas unit is one pixel, so x
// from -50 to 50 lands on 350..450.
bool WorldCanvasRect(const Camera& camera, const Canvas& canvas, const Rect& canvasRect, Rect& screen, float& depth) {
    const glm::mat4& world = canvas.transform()->localToWorld();
    const glm::vec3 origin(world[3]);
    const glm::vec3 at = camera.WorldToScreenPoint(origin);
    depth = at.z;
    // The negated comparison also rejects a NaN depth. By now depth has been written, so it is set
    // even when the result is false.
    if (!(at.z > camera.nearClip) || at.z > camera.farClip) return false;
    // Screen pixels per world unit at the canvas's depth: a step along the camera's up stays at that depth.
    const glm::vec3 above = camera.WorldToScreenPoint(origin + camera.transform()->up());
    const float pixelsPerUnit = glm::length(glm::vec2(above) - glm::vec2(at));
    // The lengths of the first two matrix columns are the object's world scale in x and y,
    // whatever its rotation.
    const glm::vec2 unit = glm::vec2(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1]))) * pixelsPerUnit;
    screen = {glm::vec2(at) + canvasRect.min * unit, glm::vec2(at) + canvasRect.max * unit};
    return std::isfinite(screen.min.x) && std::isfinite(screen.min.y) && std::isfinite(screen.max.x) &&
           std::isfinite(screen.max.y);
}

// Starts from scratch on each call, so afterwards the vertex count is four times quadCount().
// Without a main camera the world-space items are left out, while the screen items are still
// drawn.
void UiBatchBuilder::Build(const std::vector<UiDrawItem>& items, FontAtlas& atlas, glm::vec2 pixelScale,
                           std::vector<UiVertex>& out) {
    out.clear();
    quads_ = 0;
    // World-space canvases belong to the 3D scene: drawn first, under the screen's UI, far ones first.
    world_.clear();
    if (const Camera* camera = Camera::main()) {
        for (size_t i = 0; i < items.size(); ++i) {
            const UiDrawItem& item = items[i];
            if (!item.worldSpace || !item.canvas || !item.graphic || !(item.alpha > 0.0f)) continue;
            WorldItem w{0.0f, i, {}};
            if (WorldCanvasRect(*camera, *item.canvas, item.canvasRect, w.rect, w.depth)) world_.push_back(w);
        }
    }
    // Elements of one canvas share its depth, so the sort must be stable to keep their draw list
    // order; otherwise a bar could end up under its own background.
    std::stable_sort(world_.begin(), world_.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.depth > b.depth; });
    for (const WorldItem& w : world_) {
        const UiDrawItem& item = items[w.index];
        const float h = item.canvasRect.height();
        // The ratio of drawn height to canvas height is the number of pixels per canvas unit,
        // which sizes the text. A canvas rect without height gives 0, and AddText then skips the
        // item.
        AddItem(item, w.rect, h > 0.0f ? std::abs(w.rect.height()) / h : 0.0f, pixelScale, atlas, out);
    }
    for (const UiDrawItem& item : items) {
        if (item.worldSpace || !item.graphic || !(item.alpha > 0.0f)) continue;
        AddItem(item, item.screenRect, item.canvas ? item.canvas->scaleFactor() : 1.0f, pixelScale, atlas, out);
    }
    turned_ = false;
}

// Rotation is worked out after scaling, in framebuffer pixels, so uneven pixel scales do not skew
// a turned element.
void UiBatchBuilder::AddItem(const UiDrawItem& item, Rect rect, float pixelsPerUnit, glm::vec2 pixelScale,
                             FontAtlas& atlas, std::vector<UiVertex>& out) {
    rect = Scaled(rect.Normalized(), pixelScale);
    // Font size is a height, so only the vertical scales count; abs keeps a mirrored element's
    // text size positive.
    pixelsPerUnit *= pixelScale.y * std::abs(item.frame.scale.y);
    // The pivot sits where it sits in the element's rect; the element turns about it.
    const float angle = item.graphic->gameObject() ? UiRotation(*item.graphic->gameObject(), item.canvas) : 0.0f;
    // Set anew for each item, so one element's turn never carries over to the next. When it is
    // false, the old pivot, sine and cosine stay in place but are not read.
    turned_ = std::abs(angle) > 1e-5f;
    if (turned_) {
        const Rect c = item.canvasRect;
        glm::vec2 f(0.5f);
        // The pivot as a fraction of the element's rect: origin 150 in a rect from 100 to 300
        // gives 0.25, which is 100 pixels from the left edge if the drawn rect is 400 wide. A side
        // without length keeps the middle, avoiding a division by zero.
        if (c.width() > 0.0f) f.x = (item.frame.origin.x - c.min.x) / c.width();
        if (c.height() > 0.0f) f.y = (item.frame.origin.y - c.min.y) / c.height();
        pivot_ = rect.min + f * rect.size();
        cos_ = std::cos(angle);
        sin_ = std::sin(angle);
    }
    // Compares the exact dynamic type, so a class derived from Image or Text draws nothing until
    // it gets a branch here.
    const std::type_info& type = typeid(*item.graphic);
    if (type == typeid(Image)) AddImage(item, static_cast<const Image&>(*item.graphic), rect, out);
    else if (type == typeid(Text))
        AddText(item, static_cast<const Text&>(*item.graphic), rect, pixelsPerUnit, atlas, out);
}

// Corners go round from minimum x and y: along x, up, then back. All four carry the same size,
// colours, shape and fill; only position and coordinates differ.
void UiBatchBuilder::PushQuad(const Rect& q, const Rect& uv, glm::vec2 size, const uint8_t color[4],
                              const uint8_t color2[4], const float shape[4], const float fill[4],
                              std::vector<UiVertex>& out, float shear, float shearBase) {
    const float xs[4] = {q.min.x, q.max.x, q.max.x, q.min.x};
    const float ys[4] = {q.min.y, q.min.y, q.max.y, q.max.y};
    const float us[4] = {uv.min.x, uv.max.x, uv.max.x, uv.min.x};
    const float vs[4] = {uv.min.y, uv.min.y, uv.max.y, uv.max.y};
    for (int k = 0; k < 4; ++k) {
        UiVertex& v = out.emplace_back();
        // The slant comes before the turn, so it follows the text's own baseline. With shear 0.2,
        // a corner 20 pixels above shearBase moves 4 pixels right, and one below it moves left.
        v.x = xs[k] + shear * (ys[k] - shearBase);
        v.y = ys[k];
        if (turned_) {
            const float dx = v.x - pivot_.x, dy = v.y - pivot_.y;
            v.x = pivot_.x + cos_ * dx - sin_ * dy;
            v.y = pivot_.y + sin_ * dx + cos_ * dy;
        }
        v.u = us[k];
        v.v = vs[k];
        v.width = size.x;
        v.height = size.y;
        std::copy_n(color, 4, v.color);
        std::copy_n(color2, 4, v.color2);
        std::copy_n(shape, 4, v.shape);
        std::copy_n(fill, 4, v.fill);
    }
    ++quads_;
}

void UiBatchBuilder::AddImage(const UiDrawItem& item, const Image& image, const Rect& rect, std::vector<UiVertex>& out) {
    const Color c = Multiply(image.color, item.tint);
    if (!(c.a * item.alpha > 0.0f) || !(rect.width() > 0.0f) || !(rect.height() > 0.0f)) return;
    Rect quad, uv;
    const int method = static_cast<int>(image.fillMethod);
    if (!FillRect(rect, image.clampedFill(), method, image.fillOrigin, quad, uv)) return;

    const UiSpriteStyle style = StyleOfSprite(image.sprite);
    uint8_t c1[4], c2[4];
    Pack(c, item.alpha, c1);
    // Three cases: no accent repeats the image colour, a tinted accent is multiplied by it, and an
    // untinted one keeps its own red, green and blue. The last still takes the image's alpha, so
    // trim fades together with the rest.
    const Color accent = !style.hasAccent ? c
                         : style.tintAccent ? Multiply(style.accent, c)
                                            : Color{style.accent.r, style.accent.g, style.accent.b, c.a};
    Pack(accent, item.alpha, c2);
    const float shape[4] = {static_cast<float>(style.shape), style.param, 0.0f, 0.0f};
    // The last value switches the radial cut on. It stays 0 for straight fills, already cut by
    // FillRect, and for a full circle.
    float fill[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    if (image.fillMethod == FillMethod::Radial360 && image.clampedFill() < 1.0f)
        fill[0] = image.clampedFill(), fill[1] = static_cast<float>(image.fillOrigin),
        fill[2] = image.fillClockwise ? 1.0f : 0.0f, fill[3] = 1.0f;
    // Passes the size of the whole rect, not of the clipped quad, so corner radii do not change as
    // a bar empties.
    PushQuad(quad, uv, rect.size(), c1, c2, shape, fill, out);
}

void UiBatchBuilder::AddText(const UiDrawItem& item, const Text& text, const Rect& rect, float pixelsPerUnit,
                             FontAtlas& atlas, std::vector<UiVertex>& out) {
    if (text.text.empty()) return;
    const Color c = Multiply(text.color, item.tint);
    if (!(c.a * item.alpha > 0.0f)) return;
    const float size = static_cast<float>(text.fontSize) * pixelsPerUnit;
    // Text under one pixel high is skipped before any layout work; the negated test also catches
    // NaN.
    if (!(size >= 1.0f)) return;

    glyphs_.clear();
    TextBox box;
    box.rect = rect;
    box.size = size;
    box.anchor = text.alignment;
    box.lineSpacing = text.lineSpacing;
    box.wrap = true;
    layout_.Layout(atlas, text.text, box, glyphs_);

    const bool italic = text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
    // The rim's alpha follows the text's: with a colour alpha of 0.8 and an item alpha of 0.5 it
    // is 0.5 * 0.8 * 0.5 = 0.2, stored as 51.
    uint8_t c1[4], c2[4];
    Pack(c, item.alpha, c1);
    // A soft dark rim keeps light labels readable on light backgrounds.
    Pack({0.05f, 0.08f, 0.15f, 0.5f * c.a}, item.alpha, c2);
    const float fill[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    for (const GlyphQuad& g : glyphs_) {
        // The atlas page travels with each glyph, so one text may draw from several pages without
        // splitting the batch.
        const float shape[4] = {static_cast<float>(UiShape::Glyph), TextEdge(text.fontStyle), static_cast<float>(g.page),
                                kTextOutlineWidth};
        PushQuad({{g.x0, g.y0}, {g.x1, g.y1}}, {{g.u0, g.v0}, {g.u1, g.v1}}, {g.x1 - g.x0, g.y1 - g.y0}, c1, c2, shape,
                 fill, out, italic ? 0.2f : 0.0f, g.baseline);
    }
}

}  // namespace platform::sdl
