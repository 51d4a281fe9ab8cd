#pragma once
// The scene side of a frame, without GL: walks the live scene once and turns it into what the GL pass
// draws. Visible MeshRenderers (component enabled, object active in the hierarchy, inside the view)
// become mesh instances, composites and posed figures expanded into their primitive parts; sprites
// become tinted quads; live particles become billboards; WorldText labels become glyph quads facing the
// camera. It also reads
// the camera, the first light and the engine's fog and ambient settings.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/sdl/CharacterPose.h"
#include "platform/sdl/FontText.h"
#include "platform/sdl/RendererBatch.h"

namespace platform {
class Engine;
class GameObject;
class Animator;
class Camera;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class WorldText;
}  // namespace platform

namespace platform::sdl {

class FontAtlas;

struct ParticleInstance {
    float position[3];
    float size;
    float color[4];
};
static_assert(sizeof(ParticleInstance) == 32);

// One glyph of a label in the world: the quad spans origin + x * axisX + y * axisY for (x, y) in rect.
struct WorldGlyphInstance {
    float origin[4];
    float axisX[4];
    float axisY[4];
    float rect[4];  // x0, y0, x1, y1 in em
    float uv[4];    // u0, v0, u1, v1 at those corners
    float color[4];
    float params[4];  // atlas page, edge threshold, outline width, unused
};
static_assert(sizeof(WorldGlyphInstance) == 112);

struct SceneView {
    bool hasCamera = false;
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    Color clearColor{0, 0, 0, 1};
    bool fog = false;
    Color fogColor;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    Color ambient{0.4f, 0.4f, 0.4f, 1.0f};
    bool hasLight = false;
    glm::vec3 lightDirection{0, -1, 0};  // the way the light travels
    glm::vec3 lightColor{1.0f};          // colour times intensity
};

struct SceneFrame {
    SceneView view;
    InstanceBatcher meshes;
    std::vector<ParticleInstance> particles;
    std::vector<WorldGlyphInstance> glyphs;
    int culled = 0;  // renderers skipped as outside the view
};

// Edge thresholds of the distance-field text (0.5 is the outline as rasterised): a little below makes
// strokes heavier, which reads better on a small screen.
constexpr float kTextEdgeNormal = 0.46f;
constexpr float kTextEdgeBold = 0.40f;
// Width of the dark outline around text, in distance units.
constexpr float kTextOutlineWidth = 0.16f;
// The distance-field edge for a font style: bold text is drawn from a lower edge, so it is thicker.
inline float TextEdge(FontStyle style) {
    return style == FontStyle::Bold || style == FontStyle::BoldAndItalic ? kTextEdgeBold : kTextEdgeNormal;
}

// The animator that poses a figure: its own when the game sets parameters on it (or there is no other),
// else the nearest ancestor's, so a squad member's own empty animator defers to the squad's.
const Animator* PosingAnimator(const Animator* own, const Animator* inherited);

class SceneCollector {
public:
    // Fills `out` for a viewport of the given aspect ratio (width over height).
    void Collect(Engine& engine, float aspect, FontAtlas& atlas, SceneFrame& out);

private:
    struct PoseMemory {
        PoseState state = PoseState::Idle;
        float since = 0.0f;
        uint64_t lastFrame = 0;
    };
    void Visit(GameObject& go, const Animator* inherited, SceneFrame& out);
    void AddRenderer(const MeshRenderer& mr, GameObject& go, const Animator* animator, SceneFrame& out);
    void AddSprite(const SpriteRenderer& sr, GameObject& go, SceneFrame& out);
    void AddParticles(const ParticleSystem& ps, SceneFrame& out);
    void AddWorldText(const WorldText& wt, GameObject& go, SceneFrame& out);
    bool Visible(const glm::vec3& centre, float radius) const;

    FontAtlas* atlas_ = nullptr;
    float time_ = 0.0f;
    uint64_t frame_ = 0;
    bool lightFound_ = false;
    glm::vec4 planes_[6];
    glm::vec3 eye_{0.0f};
    float farCull_ = 0.0f;  // beyond this distance everything is hidden in the fog
    std::unordered_map<uint64_t, PoseMemory> poses_;
    std::set<std::string, std::less<>> unknownMeshes_;
    std::vector<GlyphQuad> glyphScratch_;
    TextLayout layout_;
};

}  // namespace platform::sdl
