/*
 * Draws a frame with OpenGL: instanced meshes, particles and world glyphs of the scene, then the
 * UI as one indexed batch of quads. Init opens the fonts and builds the programs, buffers and
 * atlas texture; Render does nothing until that has succeeded. Each Render first collects the
 * scene and the UI into CPU arrays, which may add glyphs to the font atlas, then uploads the atlas
 * changes, and only then draws. GL handles, buffer capacities and scratch vectors live in Impl and
 * are reused from frame to frame. All of it needs the GL context current, Shutdown included.
 */
#include "platform/sdl/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/Utf8.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/FontText.h"
#include "platform/sdl/GlApi.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlyphWarmer.h"
#include "platform/sdl/MeshLibrary.h"
#include "platform/sdl/RendererScene.h"
#include "platform/sdl/RendererShaders.h"
#include "platform/sdl/RendererUi.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/WorldText.h"

namespace platform::sdl {
namespace {

// One mesh on the GPU. The vertex array remembers the index buffer and the attribute layout, so
// binding `vao` is enough to draw it. A handle of 0 means not created, which Release relies on.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
};

// Binds a stream buffer with fresh storage for at least `bytes`, growing it when needed. The old storage
// is orphaned, so the driver need not wait for last frame's draws before the new data goes in.
void Orphan(GLenum target, GLuint buffer, size_t& capacity, size_t bytes) {
    glBindBuffer(target, buffer);
    // At least doubling keeps reallocations rare as a scene grows: with 1000 bytes of capacity, a
    // request for 1200 makes it 2000. Capacity never shrinks here.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // The whole capacity is allocated anew, so earlier contents are gone and the caller must write
    // all it will draw. The buffer stays bound to `target`, which callers count on for their
    // glBufferSubData.
    glBufferData(target, static_cast<GLsizeiptr>(std::max<size_t>(capacity, 1)), nullptr, GL_STREAM_DRAW);
}

// Uploads `bytes` into a stream buffer.
void Stream(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    Orphan(target, buffer, capacity, bytes);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// The uniforms every scene program has: the camera and the fog.
struct ViewUniforms {
    GLint viewProj, eye, fog, fogColor;
};

// A uniform that the program lacks gives location -1, and GL silently ignores values set on -1, so
// programs need not use all four.
ViewUniforms ViewUniformsOf(GLuint program) {
    return {glGetUniformLocation(program, "u_viewProj"), glGetUniformLocation(program, "u_eye"),
            glGetUniformLocation(program, "u_fog"), glGetUniformLocation(program, "u_fogColor")};
}

// Sets them on the program in use. `fog` is (start, end, on).
void SetViewUniforms(const ViewUniforms& u, const SceneView& v, const float fog[3]) {
    // glm stores matrices by column, as GL expects, hence no transpose.
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &v.viewProj[0][0]);
    glUniform3f(u.eye, v.eye.x, v.eye.y, v.eye.z);
    glUniform3fv(u.fog, 1, fog);
    glUniform3f(u.fogColor, v.fogColor.r, v.fogColor.g, v.fogColor.b);
}

// Describes one float attribute that advances per instance instead of per vertex. It records the
// buffer bound to GL_ARRAY_BUFFER at the time of the call into the bound vertex array, so both
// must be bound first.
void InstanceAttrib(GLuint location, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 1);
}

// Times the steps of a start for the developer log: " name 1.2 ms" per step.
struct StepTimer {
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    std::string line;
    void Step(const char* name) {
        // Each step is measured from the previous one, or from construction for the first, so work
        // done between two calls is charged to the later name.
        const auto now = std::chrono::steady_clock::now();
        char buf[64];
        std::snprintf(buf, sizeof buf, " %s %.1f ms", name,
                      std::chrono::duration<double, std::milli>(now - last).count());
        line += buf;
        last = now;
    }
};

}  // namespace

// GL objects and per-frame scratch behind the public class. Handles start at 0 and return to 0 in
// Release; the capacities are in bytes and must be reset together with the buffers they describe.
struct Renderer::Impl {
    // Set only after Build has succeeded; Render and ReadPixels refuse to work without it.
    bool ready = false;

    GLuint meshProgram = 0, particleProgram = 0, glyphProgram = 0, uiProgram = 0;
    struct {
        ViewUniforms view;
        GLint lightDir, lightColor, ambient;
    } meshU{};
    struct {
        ViewUniforms view;
        GLint right, up;
    } particleU{};
    struct {
        ViewUniforms view;
        GLint atlas;
    } glyphU{};
    struct {
        GLint viewport, atlas;
    } uiU{};

    // Indexed by MeshId, as are the batches that DrawScene draws from it.
    std::array<GpuMesh, kMeshCount> meshes{};
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;

    GLuint cornerCentred = 0, cornerUnit = 0;  // quad corners (-0.5..0.5 and 0..1) for the billboards
    GLuint particleVao = 0, particleBuffer = 0;
    size_t particleCapacity = 0;
    GLuint glyphVao = 0, glyphBuffer = 0;
    size_t glyphCapacity = 0;
    GLuint uiVao = 0, uiBuffer = 0, uiIndices = 0;
    size_t uiCapacity = 0;
    // Number of quads the index buffer covers, not bytes. DrawUi refills the buffer only when a
    // frame needs more.
    size_t uiIndexQuads = 0;

    GLuint atlasTexture = 0;
    // Layers allocated in the atlas texture; 0 makes the next SyncAtlas create the array and
    // upload every page.
    int atlasLayers = 0;

    FontAtlas atlas;
    SceneCollector collector;
    SceneFrame frame;
    UiBatchBuilder uiBuilder;
    std::vector<UiDrawItem> uiItems;
    std::vector<UiVertex> uiVertices;
    std::vector<uint32_t> indexScratch;
    std::vector<uint8_t> readScratch;
    // The camera whose scene texts were last queued for warming; Render compares it with the
    // current one to notice a scene change.
    ObjectId warmedCamera;
    GlyphWarmer glyphs;
    bool firstFrameDone = false;

    bool Build(std::string* error, StepTimer& timer);
    void BuildMeshes();
    void BuildStreams();
    void SyncAtlas();
    void DrawScene(RenderStats& stats);
    void DrawUi(int width, int height, RenderStats& stats);
    void Release();
};

// Creates every GL object the renderer uses. On failure it returns at once and leaves what it has
// made so far; Init then calls Release to delete it.
bool Renderer::Impl::Build(std::string* error, StepTimer& timer) {
    meshProgram = CompileProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error);
    if (!meshProgram) return false;
    particleProgram = CompileProgram("particle", shaders::kParticleVertex, shaders::kParticleFragment, error);
    if (!particleProgram) return false;
    glyphProgram = CompileProgram("glyph", shaders::kGlyphVertex, shaders::kGlyphFragment, error);
    if (!glyphProgram) return false;
    uiProgram = CompileProgram("ui", shaders::kUiVertex, shaders::kUiFragment, error);
    if (!uiProgram) return false;

    auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    // These are positional initialisers, so their order must follow the order of the fields in
    // each uniform struct.
    meshU = {ViewUniformsOf(meshProgram), u(meshProgram, "u_lightDir"), u(meshProgram, "u_lightColor"),
             u(meshProgram, "u_ambient")};
    particleU = {ViewUniformsOf(particleProgram), u(particleProgram, "u_right"), u(particleProgram, "u_up")};
    glyphU = {ViewUniformsOf(glyphProgram), u(glyphProgram, "u_atlas")};
    uiU = {u(uiProgram, "u_viewport"), u(uiProgram, "u_atlas")};
    timer.Step("programs");

    BuildMeshes();
    BuildStreams();
    timer.Step("meshes");

    glGenTextures(1, &atlasTexture);
    // SyncAtlas asks for at least one layer, so 0 here guarantees that it takes the full-upload
    // path and sets the filters and wrapping.
    atlasLayers = 0;
    SyncAtlas();
    timer.Step("atlas");

    // GL keeps an error until it is read, so this one check covers all the calls above it.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "renderer: GL error " + std::to_string(err) + " while building the renderer";
        return false;
    }
    return true;
}

// Uploads each library mesh once as static data and prepares its vertex array for instancing. Only
// the per-instance data changes afterwards.
void Renderer::Impl::BuildMeshes() {
    glGenBuffers(1, &instanceBuffer);
    for (int i = 0; i < kMeshCount; ++i) {
        const MeshData& data = MeshDataOf(static_cast<MeshId>(i));
        const std::vector<glm::vec4>& paint = MeshPaintOf(static_cast<MeshId>(i));
        GpuMesh& g = meshes[i];
        std::vector<float> interleaved;
        // Ten floats per vertex: position at byte 0, normal at 12, paint at 24, stride 40. The
        // attribute pointers below must match this layout.
        interleaved.reserve(data.positions.size() * 10);
        for (size_t v = 0; v < data.positions.size(); ++v) {
            const glm::vec3& p = data.positions[v];
            // Normals and paints are read by the position's index, so a mesh must supply one of
            // each per position.
            const glm::vec3& n = data.normals[v];
            const glm::vec4& c = paint[v];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
        }
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                     GL_STATIC_DRAW);
        constexpr GLsizei kStride = 10 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(6 * sizeof(float)));
        glGenBuffers(1, &g.indices);
        // The index buffer binding belongs to the vertex array, so this must happen while g.vao is
        // bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(data.indices.size());
        // Instance attributes 2..6 are pointed into the shared instance buffer per batch.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Five vec4 attributes at bytes 0, 16, 32, 48 and 64 of a MeshInstance. The buffer has no
        // storage yet, which is fine: only its name and the offsets are recorded. Enabling and the
        // divisor set here last; DrawScene changes just the offsets.
        for (GLuint a = 2; a <= 6; ++a) InstanceAttrib(a, 4, sizeof(MeshInstance), (a - 2) * 16);
    }
    glBindVertexArray(0);
}

void Renderer::Impl::BuildStreams() {
    // Corners run in triangle strip order, bottom left, bottom right, top left, top right, so four
    // vertices give the two triangles of a billboard.
    const float centred[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    const float unit[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenBuffers(1, &cornerCentred);
    glBindBuffer(GL_ARRAY_BUFFER, cornerCentred);
    glBufferData(GL_ARRAY_BUFFER, sizeof centred, centred, GL_STATIC_DRAW);
    glGenBuffers(1, &cornerUnit);
    glBindBuffer(GL_ARRAY_BUFFER, cornerUnit);
    glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);

    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, cornerCentred);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    // Two vec4 per particle, at bytes 0 and 16 of the record. The corner attribute above keeps its
    // own buffer because each pointer call captured the binding of its moment.
    InstanceAttrib(1, 4, sizeof(ParticleInstance), 0);
    InstanceAttrib(2, 4, sizeof(ParticleInstance), 16);

    glGenVertexArrays(1, &glyphVao);
    glBindVertexArray(glyphVao);
    glBindBuffer(GL_ARRAY_BUFFER, cornerUnit);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &glyphBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, glyphBuffer);
    // Seven vec4 per glyph, from byte 0 to byte 112 of the record; the shader's locations 1 to 7
    // must read them in this order.
    for (GLuint a = 1; a <= 7; ++a) InstanceAttrib(a, 4, sizeof(WorldGlyphInstance), (a - 1) * 16);

    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    const GLsizei s = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(UiVertex, width)));
    glEnableVertexAttribArray(3);
    // Normalised bytes: 0 to 255 reaches the shader as 0.0 to 1.0, so a colour costs four bytes
    // per vertex.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, reinterpret_cast<const void*>(offsetof(UiVertex, color2)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(UiVertex, fill)));
    glGenBuffers(1, &uiIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);  // part of the VAO's state
    glBindVertexArray(0);
}

// Brings the atlas texture up to date with the CPU pages. When the page count has outgrown the
// array it rebuilds the texture whole; otherwise it uploads just the changed rectangle of each
// page.
void Renderer::Impl::SyncAtlas() {
    const int size = atlas.pageSize();
    // At least one layer even without pages, so there is always a valid texture to bind.
    const int pages = std::max(1, atlas.pageCount());
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlasTexture);
    // Pages hold one byte per texel with no padding between rows; GL's default alignment of 4
    // would misread rows whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (pages > atlasLayers) {
        // A new page: a new array with room for it, every page uploaded whole.
        glDeleteTextures(1, &atlasTexture);
        glGenTextures(1, &atlasTexture);
        glBindTexture(GL_TEXTURE_2D_ARRAY, atlasTexture);
        atlasLayers = pages;
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, size, size, atlasLayers, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        for (int p = 0; p < atlas.pageCount(); ++p) {
            AtlasRect ignored;
            // The pending rectangle is taken and dropped, since the whole page goes up on the next
            // line.
            atlas.TakeDirty(p, ignored);
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, p, size, size, 1, GL_RED, GL_UNSIGNED_BYTE, atlas.pagePixels(p));
        }
        // Storage allocated without data has undefined contents, so the lone layer is cleared to
        // zero.
        if (atlas.pageCount() == 0) {
            const std::vector<uint8_t> zero(static_cast<size_t>(size) * size, 0);
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, size, size, 1, GL_RED, GL_UNSIGNED_BYTE, zero.data());
        }
        return;
    }
    // The source is a rectangle inside a wider page, so GL must step a full page width from row to
    // row, not the rectangle's width.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, size);
    for (int p = 0; p < atlas.pageCount(); ++p) {
        AtlasRect r;
        if (!atlas.TakeDirty(p, r)) continue;
        // First texel of the rectangle: for x 10, y 2 and a page 512 wide, that is byte 2 * 512 +
        // 10 = 1034.
        const uint8_t* first = atlas.pagePixels(p) + static_cast<size_t>(r.y) * size + r.x;
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, r.x, r.y, p, r.width, r.height, 1, GL_RED, GL_UNSIGNED_BYTE, first);
    }
    // Pixel store settings are global to the context; the full upload above and any other texture
    // upload expect 0.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Draws opaque meshes, then see-through ones, then particles and world glyphs. It expects blending
// off and depth writing on at entry, as Render leaves them.
void Renderer::Impl::DrawScene(RenderStats& stats) {
    const SceneView& v = frame.view;
    const float fog[3] = {v.fogStart, v.fogEnd, v.fog ? 1.0f : 0.0f};

    // Meshes: one upload of every batch, then one instanced draw per non-empty batch. `starts` keeps
    // where each batch begins in the instance buffer.
    const auto& batches = frame.meshes.batches();
    // The total is needed up front, because Orphan discards the old contents and so can run only
    // once, before the first batch is written.
    size_t total = 0;
    for (const InstanceBatch& b : batches) total += b.instances.size();
    Orphan(GL_ARRAY_BUFFER, instanceBuffer, instanceCapacity, total * sizeof(MeshInstance));
    // Batches come in two runs of kMeshCount: opaque at the mesh's own index, see-through at that
    // index plus kMeshCount. There must be no more than 2 * kMeshCount of them.
    std::array<size_t, 2 * kMeshCount> starts{};
    size_t offset = 0;
    for (size_t i = 0; i < batches.size(); ++i) {
        starts[i] = offset;
        const size_t bytes = batches[i].instances.size() * sizeof(MeshInstance);
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                   batches[i].instances.data());
        offset += bytes;
    }

    glUseProgram(meshProgram);
    SetViewUniforms(meshU.view, v, fog);
    // Without a light the colour sent is black, so the same program serves scenes with and without
    // one.
    const glm::vec3 lightColor = v.hasLight ? v.lightColor : glm::vec3(0.0f);
    glUniform3f(meshU.lightDir, v.lightDirection.x, v.lightDirection.y, v.lightDirection.z);
    glUniform3f(meshU.lightColor, lightColor.x, lightColor.y, lightColor.z);
    glUniform3f(meshU.ambient, v.ambient.r, v.ambient.g, v.ambient.b);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view flips handedness, see PrimitiveMesh.h
    // Draws batch i, skipping it when empty. The mesh comes from the batch and its instances from
    // the shared buffer at starts[i].
    auto draw = [&](size_t i) {
        const InstanceBatch& b = batches[i];
        if (b.instances.empty()) return;
        const GpuMesh& g = meshes[static_cast<int>(b.mesh)];
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // All batches share one buffer, so each draw moves the instance attributes to its own
        // part: if batch 0 holds three instances, batch 1 begins at 3 * sizeof(MeshInstance).
        for (GLuint a = 2; a <= 6; ++a)
            glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<const void*>(starts[i] + (a - 2) * 16));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.instances.size()));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(b.instances.size());
    };
    for (size_t i = 0; i < kMeshCount; ++i) draw(i);
    // See-through last, without writing depth; the ground shadows first, as they lie under the rest.
    glEnable(GL_BLEND);
    // Depth testing stays on, so opaque things still hide what is behind them, while see-through
    // ones do not block each other.
    glDepthMask(GL_FALSE);
    // With 37 meshes and Disc at 7, this is batch 44; the loop below skips it so that it is not
    // drawn twice.
    const size_t shadows = kMeshCount + static_cast<size_t>(MeshId::Disc);
    draw(shadows);
    for (size_t i = kMeshCount; i < 2 * kMeshCount; ++i)
        if (i != shadows) draw(i);
    glDisable(GL_CULL_FACE);  // billboards and glyphs follow, still blended and not writing depth

    if (!frame.particles.empty()) {
        Stream(GL_ARRAY_BUFFER, particleBuffer, particleCapacity, frame.particles.data(),
               frame.particles.size() * sizeof(ParticleInstance));
        glUseProgram(particleProgram);
        SetViewUniforms(particleU.view, v, fog);
        glUniform3f(particleU.right, v.right.x, v.right.y, v.right.z);
        glUniform3f(particleU.up, v.up.x, v.up.y, v.up.z);
        glBindVertexArray(particleVao);
        // Each instance is a strip of the four shared corners, which the program turns towards the
        // camera with the right and up vectors set above.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame.particles.size()));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(frame.particles.size());
    }

    if (!frame.glyphs.empty()) {
        Stream(GL_ARRAY_BUFFER, glyphBuffer, glyphCapacity, frame.glyphs.data(),
               frame.glyphs.size() * sizeof(WorldGlyphInstance));
        glUseProgram(glyphProgram);
        SetViewUniforms(glyphU.view, v, fog);
        // Sampler value 0 means texture unit 0, so it must agree with the glActiveTexture call
        // that follows.
        glUniform1i(glyphU.atlas, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, atlasTexture);
        glBindVertexArray(glyphVao);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame.glyphs.size()));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(frame.glyphs.size());
    }
    // Depth writing must be back on, since a clear of the depth buffer obeys this mask too.
    glDepthMask(GL_TRUE);
}

// Draws the whole UI in one call, in vertex order, so later items cover earlier ones. Vertices
// come four to a quad.
void Renderer::Impl::DrawUi(int width, int height, RenderStats& stats) {
    if (uiVertices.empty()) return;
    const size_t quads = uiVertices.size() / 4;
    Stream(GL_ARRAY_BUFFER, uiBuffer, uiCapacity, uiVertices.data(), uiVertices.size() * sizeof(UiVertex));
    // Must precede the index upload below, because the element buffer binding goes into whichever
    // vertex array is bound.
    glBindVertexArray(uiVao);
    if (quads > uiIndexQuads) {
        // Doubling again keeps refills rare: from 100 quads, a frame with 130 grows the buffer to
        // 200 quads, which is 1200 indices.
        uiIndexQuads = std::max(quads, uiIndexQuads * 2);
        indexScratch.clear();
        // Two triangles per quad sharing the diagonal from corner 0 to corner 2; quad 1 gives 4,
        // 5, 6 and 4, 6, 7. The pattern does not depend on the UI's content, so it can be kept
        // between frames.
        for (uint32_t q = 0; q < uiIndexQuads; ++q)
            indexScratch.insert(indexScratch.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch.size() * sizeof(uint32_t)),
                     indexScratch.data(), GL_STATIC_DRAW);
    }
    // The UI lies over the scene whatever its depth, and DrawScene may have left depth testing on
    // or not have run at all, so every state is set here.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glUseProgram(uiProgram);
    glUniform2f(uiU.viewport, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uiU.atlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlasTexture);
    // Only the indices of this frame's quads are used; the buffer may hold more.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.instances += static_cast<int>(quads);
}

// Deletes what exists and puts every handle back to 0, so it works after a partial Build and can
// be called twice. The CPU font atlas is kept.
void Renderer::Impl::Release() {
    for (GpuMesh& g : meshes) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        if (g.vertices) glDeleteBuffers(1, &g.vertices);
        if (g.indices) glDeleteBuffers(1, &g.indices);
        g = {};
    }
    const GLuint vaos[] = {particleVao, glyphVao, uiVao};
    const GLuint buffers[] = {instanceBuffer, cornerCentred, cornerUnit, particleBuffer, glyphBuffer, uiBuffer, uiIndices};
    for (GLuint v : vaos)
        if (v) glDeleteVertexArrays(1, &v);
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
    for (GLuint p : {meshProgram, particleProgram, glyphProgram, uiProgram})
        if (p) glDeleteProgram(p);
    if (atlasTexture) glDeleteTextures(1, &atlasTexture);
    particleVao = glyphVao = uiVao = 0;
    instanceBuffer = cornerCentred = cornerUnit = particleBuffer = glyphBuffer = uiBuffer = uiIndices = 0;
    meshProgram = particleProgram = glyphProgram = uiProgram = 0;
    atlasTexture = 0;
    // Makes a later Build upload every kept atlas page again.
    atlasLayers = 0;
    // These must match the deleted buffers: with a stale uiIndexQuads, DrawUi would take a new,
    // empty index buffer for a filled one.
    instanceCapacity = particleCapacity = glyphCapacity = uiCapacity = uiIndexQuads = 0;
    ready = false;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// Deletes no GL objects; Shutdown does that, while the context still exists.
Renderer::~Renderer() = default;

// Returns true at once when already initialised. After a failure everything is released, so it can
// be tried again.
bool Renderer::Init(std::string* error, const std::string& fontFolder) {
    if (impl_->ready) return true;
    StepTimer timer;
    std::string fontError;
    // A missing font is logged but does not stop the start.
    if (!impl_->atlas.OpenSystemFonts(&fontError, fontFolder)) Log::Error(fontError);
    timer.Step("fonts");
    // Digits and signs show up mid-run (coin pop-ups, counters): have them ready.
    for (char32_t c : std::u32string_view(U"0123456789+-xX!?%:/.,")) impl_->atlas.Glyph(c);
    timer.Step("digits");
    if (!impl_->Build(error, timer)) {
        impl_->Release();
        return false;
    }
    Log::Debug("renderer: start-up" + timer.line);
    impl_->ready = true;
    return true;
}

// One frame from start to finish. The order matters: everything that can add glyphs to the atlas
// runs before SyncAtlas, and that runs before any draw that samples it.
void Renderer::Render(Engine& engine, int widthPx, int heightPx) {
    const auto start = std::chrono::steady_clock::now();
    RenderStats stats;
    Impl& r = *impl_;
    // A size of zero, as with a minimised window, would also divide by zero in the aspect ratio
    // below. The stats are cleared so they do not show an older frame.
    if (!r.ready || widthPx <= 0 || heightPx <= 0) {
        stats_ = stats;
        return;
    }

    // The first frame's steps go to the developer log: they are most of the wait for the first picture.
    const bool first = !r.firstFrameDone;
    r.firstFrameDone = true;
    StepTimer timer;
    // A new camera means a new scene (every level reloads it): queue the glyphs it can show.
    const Camera* cam = Camera::main();
    const ObjectId camId = cam ? cam->Id() : ObjectId{};
    if (!(camId == r.warmedCamera)) {
        r.warmedCamera = camId;
        for (const std::string& text : GlyphWarmer::SceneTexts(engine)) r.glyphs.Queue(r.atlas, text);
    }
    for (const std::string& text : engine.ui().TakePreparedTexts()) r.glyphs.Queue(r.atlas, text);
    if (first) timer.Step("texts");

    // Build the frame on the CPU first (this also rasterises the glyphs it shows for the first time),
    // then upload and draw.
    r.collector.Collect(engine, static_cast<float>(widthPx) / static_cast<float>(heightPx), r.atlas, r.frame);
    if (first) timer.Step("scene");
    engine.ui().BuildDrawList(r.uiItems);
    const Input& input = engine.input();
    // Scale from the input's screen units to framebuffer pixels: 1600 pixels over a screen width
    // of 800 gives 2. A screen size of zero falls back to 1.
    const glm::vec2 pixelScale(input.screenWidth() > 0 ? static_cast<float>(widthPx) / input.screenWidth() : 1.0f,
                               input.screenHeight() > 0 ? static_cast<float>(heightPx) / input.screenHeight() : 1.0f);
    r.uiBuilder.Build(r.uiItems, r.atlas, pixelScale, r.uiVertices);
    if (first) timer.Step("ui");
    // A Chinese glyph takes under a tenth of a millisecond; half a millisecond a frame warms a handful
    // without denting the frame rate.
    r.glyphs.Rasterise(r.atlas, start, std::chrono::microseconds(500));
    if (first) timer.Step("warm");
    // The last point at which the atlas can have changed this frame; drawing earlier would sample
    // glyphs that are not on the GPU yet.
    r.SyncAtlas();
    if (first) timer.Step("upload");

    glViewport(0, 0, widthPx, heightPx);
    // Clearing obeys the scissor and the write masks, so these are reset first in case other code
    // on the context changed them.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color& c = r.frame.view.clearColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Straight alpha for colour; the destination alpha stays opaque for screenshots.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);

    // Without a camera the scene is skipped, but the clear and the UI still happen.
    if (r.frame.view.hasCamera) r.DrawScene(stats);
    r.DrawUi(widthPx, heightPx, stats);
    // Leaves no vertex array bound, so that a later index buffer binding elsewhere cannot alter
    // one of ours.
    glBindVertexArray(0);
    if (first) {
        timer.Step("draw");
        Log::Debug("renderer: first frame" + timer.line + ", " + std::to_string(r.glyphs.pending()) +
                   " glyphs left to warm");
    }

    // Time spent on the CPU in this call; the GPU may still be working on the commands.
    stats.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    stats_ = stats;
}

// Copies the current framebuffer into top-down RGBA rows. On failure it returns false and leaves
// `rgba` as it was.
bool Renderer::ReadPixels(int w, int h, std::vector<uint8_t>& rgba) {
    if (!impl_->ready || w <= 0 || h <= 0) return false;
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t>& raw = impl_->readScratch;
    raw.resize(row * h);
    // Rows are packed without padding, matching the w * 4 bytes that `row` assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows start at the bottom; images start at the top. The window is opaque whatever alpha says.
    rgba.resize(row * h);
    // Flips the rows: with h = 3, output row 0 comes from GL row 2, row 1 from 1 and row 2 from 0.
    for (int y = 0; y < h; ++y) {
        uint8_t* dst = rgba.data() + row * y;
        std::memcpy(dst, raw.data() + row * (h - 1 - y), row);
        // Alpha is every fourth byte, starting at 3: bytes 3, 7, 11 and so on.
        for (size_t x = 3; x < row; x += 4) dst[x] = 255;
    }
    return true;
}

void Renderer::Shutdown() {
    // Release clears both conditions, so a second call, or one after a failed Init, does nothing.
    if (impl_->ready || impl_->meshProgram) impl_->Release();
}

}  // namespace platform::sdl
