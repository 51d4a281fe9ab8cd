/*
 * Turns the live scene into flat lists of instances, particles and glyphs. Collect reads the
 * camera first, because the adders cull against planes_, eye_ and farCull_ and labels use the
 * camera's right and up axes. Visit then walks the object tree depth first, hands each enabled
 * component to the adder for its exact type, and carries the posing animator down from parent to
 * child. Between frames the collector remembers when each figure entered its pose and which
 * unknown mesh names it has logged.
 */
#include "platform/sdl/RendererScene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/time/Time.h"
#include "platform/ui/WorldText.h"

namespace platform::sdl {
namespace {

// Ids with the same index but another generation get separate keys, so their pose memories never
// mix: generation 2 with index 5 gives (2 << 32) | 5.
uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }

// A killed figure greys and darkens from the frame it dies, before its fall has shown, so a touch
// that killed reads as a kill at once: a third of the way at once, all of it within 0.3 s.
Color DeadTint(const Color& c, float stateTime) {
    // k is 0.35 at the moment of death, 0.675 after 0.15 s and stays at 1 from 0.3 s on.
    const float k = 0.35f + 0.65f * std::clamp(stateTime / 0.3f, 0.0f, 1.0f);
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // At k = 1 a channel moves 70% of the way to the grey and is then scaled by 0.55. Pure red (1,
    // 0, 0) has grey 0.3, so red ends near 0.28 and green and blue near 0.12.
    auto mix = [&](float v) { return (v + (grey - v) * 0.7f * k) * (1.0f - 0.45f * k); };
    return Color{mix(c.r), mix(c.g), mix(c.b), c.a};
}

// The length of the longest basis column, which is the largest axis scale: a scale of (1, 3, 2)
// gives 3. Taking the largest keeps a bounding sphere big enough when the axes are scaled
// unevenly. Squared lengths are compared, so one root is enough.
float MaxScale(const glm::mat4& m) {
    const float x = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    const float y = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    const float z = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return std::sqrt(std::max({x, y, z}));
}

// A world-space line of a WorldText at fontSize 64 is characterSize units high.
constexpr float kWorldTextReferenceSize = 64.0f;
// Only the alpha is passed on, in params[3] of each glyph; the glyph shader draws the outline in
// black itself.
constexpr Color kWorldTextOutline{0.0f, 0.0f, 0.0f, 0.55f};

}  // namespace

void SceneCollector::Collect(Engine& engine, float aspect, FontAtlas& atlas, SceneFrame& out) {
    // Held for AddWorldText, which needs the atlas during this walk; each Collect sets it again.
    atlas_ = &atlas;
    time_ = engine.time().time;
    // The count is raised before use, so the first frame is 1 and a PoseMemory with lastFrame 0
    // can only be a new one.
    ++frame_;
    // The lists are emptied rather than replaced, so a caller that passes the same frame again
    // reuses their memory.
    out.meshes.Clear();
    out.particles.clear();
    out.glyphs.clear();
    out.culled = 0;
    lightFound_ = false;

    SceneView& v = out.view;
    // Back to the defaults, so a camera or light that has gone since the last frame does not
    // linger in the view.
    v = SceneView{};
    const RenderSettings& rs = engine.render();
    v.fog = rs.fog;
    v.fogColor = rs.fogColor;
    v.fogStart = rs.fogStart;
    v.fogEnd = rs.fogEnd;
    v.ambient = rs.ambientColor;

    const Camera* cam = Camera::main();
    if (cam) {
        v.hasCamera = true;
        const Transform& t = *cam->transform();
        // The camera's own projection at this viewport's aspect, so a window of any shape keeps its
        // field of view without stretching.
        glm::mat4 proj;
        // A zero, negative or NaN aspect falls back to the camera's own.
        const float a = aspect > 0.0f ? aspect : cam->aspect();
        if (cam->orthographic) {
            // orthographicSize is half the view's height: a size of 5 at aspect 1.6 shows 16 by 10
            // units.
            const float h = cam->orthographicSize;
            proj = glm::ortho(-h * a, h * a, -h, h, cam->nearClip, cam->farClip);
        } else {
            proj = glm::perspective(glm::radians(cam->fieldOfView), a, cam->nearClip, cam->farClip);
        }
        v.viewProj = proj * cam->ViewMatrix();
        v.eye = t.position();
        v.right = t.right();
        v.up = t.up();
        v.clearColor = cam->backgroundColor;
        // Frustum planes (a, b, c, d) with the inside positive, from the rows of the matrix.
        const glm::mat4 m = glm::transpose(v.viewProj);
        // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Each of the
        // six inequalities is the last row plus or minus one other row, and the transpose lets
        // m[i] stand for row i.
        planes_[0] = m[3] + m[0];
        planes_[1] = m[3] - m[0];
        planes_[2] = m[3] + m[1];
        planes_[3] = m[3] - m[1];
        planes_[4] = m[3] + m[2];
        planes_[5] = m[3] - m[2];
        // With unit normals the plane equation yields a distance in world units, which Visible
        // compares directly with a radius.
        for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
        eye_ = v.eye;
        // Past the fog's end everything takes the fog colour; when that is the sky's colour too, what is
        // out there cannot be seen and need not be drawn.
        const Color& f = rs.fogColor;
        const Color& b = cam->backgroundColor;
        const bool fogIsSky = std::abs(f.r - b.r) + std::abs(f.g - b.g) + std::abs(f.b - b.b) < 0.01f;
        // Infinity switches the distance test off. With fog of another colour than the background,
        // distant objects still show as silhouettes, so culling them would make them pop in and
        // out.
        farCull_ = rs.fog && fogIsSky && rs.fogEnd > rs.fogStart ? rs.fogEnd : std::numeric_limits<float>::infinity();
    }

    // The walk runs even without a camera, since the light and the particles are collected
    // regardless.
    for (GameObject* root : engine.scene().RootObjects()) Visit(*root, nullptr, out);

    // Has to follow the whole walk, because the see-through instances of one mesh may come from
    // anywhere in the tree.
    if (cam) out.meshes.SortTransparent(v.eye);

    // Forget the poses of figures that have been gone for a while.
    if (frame_ % 240 == 0)
        for (auto it = poses_.begin(); it != poses_.end();)
            it = frame_ - it->second.lastFrame > 240 ? poses_.erase(it) : std::next(it);
}

// Null only when both are null. Visit passes the result on to the children too, so an animator
// without parameters that defers to an ancestor is skipped for its whole subtree.
const Animator* PosingAnimator(const Animator* own, const Animator* inherited) {
    if (own && (!own->parameters().empty() || !inherited)) return own;
    return inherited;
}

// Rejects a sphere only when it lies wholly behind one plane or past farCull_: a centre 3 units
// outside is culled with radius 2 and kept with radius 4. A sphere just off a corner of the view
// can pass, which costs a draw but never loses a visible object. It relies on the planes Collect
// has set for the current camera.
bool SceneCollector::Visible(const glm::vec3& c, float radius) const {
    if (glm::length(c - eye_) - radius > farCull_) return false;
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
    return true;
}

void SceneCollector::Visit(GameObject& go, const Animator* inherited, SceneFrame& out) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!go.activeInHierarchy() || go.destroying()) return;
    const Animator* animator = PosingAnimator(go.GetComponent<Animator>(), inherited);

    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        // Compares the exact dynamic type, so a class derived from one of these matches no branch.
        // A match also makes the static_cast below it valid.
        const std::type_info& type = typeid(*c);
        if (type == typeid(MeshRenderer)) {
            // Without a camera the planes were not set this frame, so whatever needs culling is
            // left out.
            if (out.view.hasCamera) AddRenderer(static_cast<const MeshRenderer&>(*c), go, animator, out);
        } else if (type == typeid(ParticleSystem)) {
            // Particles are not culled, so this branch needs no camera.
            AddParticles(static_cast<const ParticleSystem&>(*c), out);
        } else if (type == typeid(WorldText)) {
            if (out.view.hasCamera) AddWorldText(static_cast<const WorldText&>(*c), go, out);
        } else if (type == typeid(SpriteRenderer)) {
            if (out.view.hasCamera) AddSprite(static_cast<const SpriteRenderer&>(*c), go, out);
        } else if (type == typeid(Light) && !lightFound_) {
            const Light& light = static_cast<const Light&>(*c);
            lightFound_ = true;
            out.view.hasLight = true;
            // The first enabled light in walk order wins: a parent's before its children's. The
            // direction is normalised because the mesh shader uses the dot product with it
            // directly as the diffuse factor.
            out.view.lightDirection = glm::normalize(go.transform().forward());
            out.view.lightColor = glm::vec3(light.color.r, light.color.g, light.color.b) * light.intensity;
        }
    }
    for (Transform* child : go.transform().children()) Visit(*child->gameObject(), animator, out);
}

void SceneCollector::AddRenderer(const MeshRenderer& mr, GameObject& go, const Animator* animator, SceneFrame& out) {
    const glm::mat4& world = go.transform().localToWorld();
    MeshRef ref = ClassifyMesh(mr.mesh);
    if (ref.kind == MeshKind::Unknown) {
        // insert reports true only for a name not seen before, so each unknown name is logged once
        // and not on every frame.
        if (unknownMeshes_.insert(mr.mesh).second)
            Log::Error("render: unknown mesh \"" + mr.mesh + "\" on " + go.name + ", drawn as a box");
        ref.kind = MeshKind::Primitive;
    }
    const glm::vec3 centre(world[3]);
    const float scale = MaxScale(world);
    // Larger objects keep their detail further out: scale 3 switches at three times
    // kCoarseDistance. The floor of 1 stops small objects from switching nearer than
    // kCoarseDistance.
    const bool far = glm::length(centre - eye_) > kCoarseDistance * std::max(scale, 1.0f);
    Color colour, emission;

    switch (ref.kind) {
        case MeshKind::Primitive: {
            if (!Visible(centre, MeshBoundingRadius(ref.primitive) * scale)) {
                ++out.culled;
                return;
            }
            ResolvePartColour(PartColour{}, mr.materials, colour, emission);
            // The colours must be resolved first, since the choice of mesh depends on the emission
            // as well as on the distance.
            out.meshes.Add(PrimitiveFor(ref.primitive, emission, far), world, colour, emission);
            return;
        }
        case MeshKind::Gate:
        case MeshKind::Door:
        case MeshKind::Tree:
        case MeshKind::Static: {
            // Trees stand on their origin and reach about 2.4 units up; gates and doors fill the unit box;
            // the other composites are culled by the sphere that holds their merged mesh.
            glm::vec3 c = centre;
            // Just over half the diagonal of a unit cube, sqrt(3) / 2 = 0.866, so the sphere holds
            // the box at any rotation.
            float radius = 0.87f;
            if (ref.kind == MeshKind::Tree) {
                // Half of the 2.4 units of height; with radius 1.5 the sphere covers -0.3 to 2.7
                // along the trunk, before scaling.
                c = glm::vec3(world * glm::vec4(0, 1.2f, 0, 1));
                radius = 1.5f;
            } else if (ref.kind == MeshKind::Static) {
                const MeshSphere b = MeshBounds(ref.primitive);
                c = glm::vec3(world * glm::vec4(b.centre, 1.0f));
                radius = b.radius;
            }
            if (!Visible(c, radius * scale)) {
                ++out.culled;
                return;
            }
            // A mountain or any composite scaled up keeps its fine cut until it is far for its size.
            const bool coarse = glm::length(c - eye_) > kCoarseDistance * std::max(radius * scale, 1.0f);
            for (const MeshPart& part : StaticParts(ref)) {
                ResolvePartColour(part.colour, mr.materials, colour, emission);
                // Static composites measure from the centre of their bounds, which may lie well
                // away from their origin; the others use the distance to the origin.
                const bool low = ref.kind == MeshKind::Static ? coarse : far;
                // part.local places the part within the composite and world then places the
                // composite, so the order of the product matters.
                out.meshes.Add(low ? CoarseMesh(part.mesh) : part.mesh, world * part.local, colour, emission);
            }
            return;
        }
        case MeshKind::Character:
        case MeshKind::Enemy:
        case MeshKind::Boss:
        case MeshKind::Flyer: {
            const FigureKind kind = ref.figure;
            const MeshSphere bounds = FigureBounds(kind);
            const glm::vec3 c(world * glm::vec4(bounds.centre, 1.0f));
            if (!Visible(c, bounds.radius * scale)) {
                ++out.culled;
                return;
            }
            PoseInput in;
            // Flyers stay in the idle pose whatever the animator says.
            in.state = ref.kind == MeshKind::Flyer ? PoseState::Idle : PoseStateOf(animator);
            // Creates an empty entry the first time a figure is seen in view.
            PoseMemory& mem = poses_[Key(go.Id())];
            // The lastFrame test matters for a new figure that is idle: its state already equals
            // the default, and without the test its pose would count from time 0. A change of
            // state at time 12.0 gives a stateTime of 0.2 at time 12.2.
            if (mem.lastFrame == 0 || mem.state != in.state) {
                mem.state = in.state;
                mem.since = time_;
            }
            // Collect sweeps poses_ every 240 frames and erases entries unmarked for more than
            // 240. One last marked in frame 10 survives the sweep at 240, being 230 old, and goes
            // at 480. Culled figures return before this line, so they age as well.
            mem.lastFrame = frame_;
            in.stateTime = time_ - mem.since;
            in.time = time_;
            in.phase = PhaseOf(go.Id());
            // Bosses are big: they keep their details twice as far.
            const float size = ref.kind == MeshKind::Boss ? 2.0f * scale : scale;
            // A boss of scale 1 switches at twice kCoarseDistance, one of scale 0.4 at
            // kCoarseDistance itself because of the floor.
            const bool figureFar = glm::length(centre - eye_) > kCoarseDistance * std::max(size, 1.0f);
            in.detail = !figureFar;
            FigureParts parts;
            const int n = PoseFigure(kind, in, parts);
            for (int i = 0; i < n; ++i) {
                ResolvePartColour(parts[i].colour, mr.materials, colour, emission);
                // Only the colour is tinted; the emission goes through unchanged.
                if (in.state == PoseState::Dead) colour = DeadTint(colour, in.stateTime);
                out.meshes.Add(figureFar ? CoarseMesh(parts[i].mesh) : parts[i].mesh, world * parts[i].local, colour,
                               emission);
            }
            return;
        }
        // Unknown has already become Primitive above, so this case only completes the switch.
        case MeshKind::Unknown: return;
    }
}

void SceneCollector::AddSprite(const SpriteRenderer& sr, GameObject& go, SceneFrame& out) {
    // A unit quad facing the way a camera looking along +Z sees it; the sprite's art is not loaded, so
    // it shows as a tinted card.
    const glm::mat4& world = go.transform().localToWorld();
    if (!Visible(glm::vec3(world[3]), MeshBoundingRadius(MeshId::Quad) * MaxScale(world))) {
        ++out.culled;
        return;
    }
    // No emission, so the card takes the scene's light like any other mesh.
    out.meshes.Add(MeshId::Quad, world, sr.color, Color{0, 0, 0, 1});
}

void SceneCollector::AddParticles(const ParticleSystem& ps, SceneFrame& out) {
    if (!ps.isAlive()) return;
    for (const Particle& p : ps.particles()) {
        // The negated tests skip NaN values along with zero and negative ones.
        if (!(p.color.a > 0.0f) || !(p.size > 0.0f)) continue;
        ParticleInstance& inst = out.particles.emplace_back();
        inst.position[0] = p.position.x;
        inst.position[1] = p.position.y;
        inst.position[2] = p.position.z;
        inst.size = p.size;
        inst.color[0] = p.color.r;
        inst.color[1] = p.color.g;
        inst.color[2] = p.color.b;
        inst.color[3] = p.color.a;
    }
}

void SceneCollector::AddWorldText(const WorldText& wt, GameObject& go, SceneFrame& out) {
    if (wt.text.empty() || !(wt.color.a > 0.0f)) return;
    const Transform& t = go.transform();
    const glm::mat4& world = t.localToWorld();
    const glm::vec3 origin(world[3]);
    const float sx = glm::length(glm::vec3(world[0])), sy = glm::length(glm::vec3(world[1]));
    // It also guards the normalize calls below, which would give NaN for an axis of zero length.
    if (!(sx > 1e-5f) || !(sy > 1e-5f)) return;  // scaled away (a popup shrinking out)
    // A characterSize of 0.5 at fontSize 32 gives an em of 0.25 units before the object's scale.
    const float em = wt.characterSize * static_cast<float>(wt.fontSize) / kWorldTextReferenceSize;
    // The radius allows one em for each byte of the text. Chinese characters take three bytes each
    // in UTF-8, so two of them count as six ems, and the bound errs on the large side. Labels
    // dropped here are not added to culled.
    if (!(em > 0.0f) || !Visible(origin, em * std::max(sx, sy) * std::max<size_t>(wt.text.size(), 2))) return;

    // Facing the camera replaces the label's rotation but not its scale, which is multiplied back
    // in, so popups can still grow and shrink.
    const glm::vec3 ax = (wt.faceCamera ? out.view.right : glm::normalize(glm::vec3(world[0]))) * sx * em;
    const glm::vec3 ay = (wt.faceCamera ? out.view.up : glm::normalize(glm::vec3(world[1]))) * sy * em;

    glyphScratch_.clear();
    TextBox box;
    box.rect = Rect{};
    box.size = 1.0f;  // lay out in em; the axes carry the size
    box.anchor = wt.alignment;
    layout_.Layout(*atlas_, wt.text, box, glyphScratch_);
    for (const GlyphQuad& q : glyphScratch_) {
        WorldGlyphInstance& g = out.glyphs.emplace_back();
        g.origin[0] = origin.x, g.origin[1] = origin.y, g.origin[2] = origin.z, g.origin[3] = 1.0f;
        g.axisX[0] = ax.x, g.axisX[1] = ax.y, g.axisX[2] = ax.z, g.axisX[3] = 0.0f;
        g.axisY[0] = ay.x, g.axisY[1] = ay.y, g.axisY[2] = ay.z, g.axisY[3] = 0.0f;
        g.rect[0] = q.x0, g.rect[1] = q.y0, g.rect[2] = q.x1, g.rect[3] = q.y1;
        g.uv[0] = q.u0, g.uv[1] = q.v0, g.uv[2] = q.u1, g.uv[3] = q.v1;
        g.color[0] = wt.color.r, g.color[1] = wt.color.g, g.color[2] = wt.color.b, g.color[3] = wt.color.a;
        // The page is sent as a float with the other attributes and picks the layer of the atlas
        // array in the shader.
        g.params[0] = static_cast<float>(q.page);
        g.params[1] = TextEdge(wt.fontStyle);
        g.params[2] = kTextOutlineWidth;
        g.params[3] = kWorldTextOutline.a;
    }
}

}  // namespace platform::sdl
