#pragma once
// The OpenGL ES 3.0 renderer of the desktop window (and, later, of the phone builds).
//
// It draws what the engine's render model describes, in a handful of draw calls whatever the crowd:
// every visible MeshRenderer as an instance of one batch per mesh (each instance with its own matrix,
// colour and emission; composites and the procedural characters, posed from their Animator, expand into
// primitive parts), lit by the first Light and the ambient colour and fogged as RenderSettings say; all
// live particles as one draw of camera-facing billboards; all world-space labels as one draw of glyph
// quads; and the whole UI draw list as one draw of procedural sprite quads and glyphs. Text comes from
// a distance-field glyph atlas that grows on demand, so any Chinese label renders.
//
// The window code creates the GL context and calls Init once it is current, Render once per frame,
// ReadPixels for screenshots and Shutdown before the context goes away. Only ES 3.0 features are used
// so the same code runs on phones. Work on the CPU is split off into GL-free parts (RendererScene,
// RendererUi, FontAtlas, CharacterPose, MeshLibrary) that the tests exercise without a context.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace platform::sdl {

class Renderer {
public:
    struct RenderStats {
        int drawCalls = 0;   // GL draw calls issued in the last frame
        int instances = 0;   // instances (meshes, limbs, particles, glyphs, UI quads) drawn
        double cpuMs = 0.0;  // CPU time to build and submit the last frame
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL ES 3.0 context. Compiles the shaders, uploads the meshes and opens the font
    // (from the system's font folders, or with fontFolder given, from that folder alone). A missing
    // font is logged once and replaced by a built-in ASCII font; false only when GL fails.
    bool Init(std::string* error, const std::string& fontFolder = {});
    // Draws the current scene of engine.scene() and the UI into the default framebuffer.
    void Render(Engine& engine, int widthPx, int heightPx);
    const RenderStats& stats() const { return stats_; }
    // Reads the back buffer of the last frame as top-down RGBA rows (w*h*4 bytes).
    bool ReadPixels(int w, int h, std::vector<uint8_t>& rgba);
    // Frees every GL object; call while the context is still current. Safe to call twice.
    void Shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace platform::sdl
