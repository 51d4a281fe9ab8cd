#include "platform/sdl/Window.h"

#include <algorithm>
#include <string>

#include <SDL.h>

namespace platform::sdl {

namespace {

// The video drivers worth trying: not the ones that show nothing, and not Wayland when it cannot be
// reached (its client library prints an error of its own for every failed attempt). A driver named in
// SDL_VIDEODRIVER is left to SDL.
void PreferRealDisplays() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return;
    const char* waylandDisplay = SDL_getenv("WAYLAND_DISPLAY");
    const bool waylandReachable = SDL_getenv("XDG_RUNTIME_DIR") || SDL_getenv("WAYLAND_SOCKET") ||
                                  (waylandDisplay && waylandDisplay[0] == '/');
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev" || (name == "wayland" && !waylandReachable))
            continue;
        list += (list.empty() ? "" : ",") + name;
    }
    if (!list.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string* error) {
    PreferRealDisplays();
    // GL ES through EGL, as on a phone, rather than GLX's ES profile: it is the common path for ES
    // drivers and starts faster. A driver that offers ES only through GLX gets a second try with GLX;
    // SDL_VIDEO_X11_FORCE_EGL in the environment decides alone.
    const bool ourChoice = SDL_getenv("SDL_VIDEO_X11_FORCE_EGL") == nullptr;
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
    bool gotDisplay = false;
    std::unique_ptr<Window> w = OpenOnce(config, error, &gotDisplay);
    if (!w && gotDisplay && ourChoice) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "0", SDL_HINT_DEFAULT);
        std::string second;
        w = OpenOnce(config, &second, &gotDisplay);
        if (!w && error) *error += "; with GLX: " + second;
    }
    return w;
}

std::unique_ptr<Window> Window::OpenOnce(const WindowConfig& config, std::string* error, bool* gotDisplay) {
    auto fail = [&](const char* what) -> std::unique_ptr<Window> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    *gotDisplay = false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video");
    std::unique_ptr<Window> w(new Window());  // from here on the destructor gives the subsystem back
    // Drivers that show nothing count as no display unless someone asked for one by name
    // (SDL_VIDEODRIVER=offscreen renders screenshots without an X server).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        if (error) *error = std::string("SDL found only its \"") + driver + "\" video driver";
        return nullptr;
    }
    *gotDisplay = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // A display smaller than the portrait window gets a smaller window of the same shape.
    int width = std::max(1, config.width), height = std::max(1, config.height);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h) {
        width = std::max(1, width * usable.h / height);
        height = usable.h;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, flags);
    if (!w->window_) return fail("window");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail("OpenGL ES 3.0 context");
    if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0) return fail("OpenGL ES 3.0 context");
#ifdef __EMSCRIPTEN__
    // In a page the browser's animation frame paces the frames (SDL's swap interval there would retime a
    // main loop that does not exist yet).
    w->vsync_ = true;
#else
    if (config.vsync && SDL_GL_SetSwapInterval(1) == 0) {
        w->vsync_ = true;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
#endif
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::Size() const {
    glm::ivec2 s{0};
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 s{0};
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::ToggleFullscreen() { SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP); }

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

uint32_t Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace platform::sdl
