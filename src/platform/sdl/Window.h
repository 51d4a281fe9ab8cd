#pragma once
// The desktop window: an SDL window with an OpenGL ES 3.0 context, portrait 540 x 960 by default.
//
// Open initialises SDL's video subsystem, creates a resizable window (shrunk to fit a smaller display,
// keeping its shape) and its GL ES context (through EGL, or GLX where EGL fails), and turns on vsync;
// where the driver refuses vsync the window says so (vsync() is false) and the caller paces its frames
// at refreshRate() (WindowFramePacer). SDL's invisible fallback drivers count as no display. The drawable
// size is what the renderer and the UI layout use: on a high-DPI display it is larger than the window.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace platform::sdl {

struct WindowConfig {
    std::string title = "Squad Run";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;  // false: swap at once (scripted runs go as fast as the machine allows)
};

class Window {
public:
    // Null, with SDL's reason in error, when there is no display or no GL ES 3.0 context.
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 Size() const;          // in screen coordinates (what mouse events use)
    glm::ivec2 DrawableSize() const;  // in pixels
    void Swap();

    // Desktop fullscreen (the display's own mode) and back.
    void ToggleFullscreen();
    bool fullscreen() const;

    bool vsync() const { return vsync_; }
    // The refresh rate of the display the window is on; 60 when the display does not say.
    int refreshRate() const;
    uint32_t id() const;
    SDL_Window* handle() const { return window_; }

private:
    Window() = default;
    // One attempt with the current hints; gotDisplay tells whether a display was there at all.
    static std::unique_ptr<Window> OpenOnce(const WindowConfig& config, std::string* error, bool* gotDisplay);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool vsync_ = false;
};

}  // namespace platform::sdl
