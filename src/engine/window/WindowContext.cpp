// The window and its GL context: opening SDL's video, trying the contexts
// in order of preference, and the window's sizes.
#include <SDL.h>
#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "engine/core/Settings.h"
#include "engine/window/GlApi.h"
#include "engine/window/WindowImpl.h"
#include "platform/Log.h"

namespace cs {

namespace {

// Settings for Mesa's software rasteriser; no other driver reads them, and
// a setting of the user's is kept.
void tuneSoftwareRasteriser() {
    // Textures sampled from the nearest texel instead of blending four:
    // the ground's textures cover most of a driving view, and blending
    // costs about a sixth of such a frame's rasterising; at full size the
    // difference hardly shows (the text and icons are drawn one texel to a
    // pixel anyway).
    setenv("LP_PERF", "no_linear", 0);
    // It starts one worker per usable core; when it has only a few, each
    // worker that the display server or this process briefly takes the core
    // from holds up the whole frame. More workers than cores split each
    // frame into smaller shares, so such a stall costs less.
    if (settings::softwareThreads.given()) return;
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof(usable), &usable) != 0) return;
    const int cores = CPU_COUNT(&usable);
    if (cores < 1 || cores > 4) return;
    setenv("LP_NUM_THREADS", std::to_string(cores * 2).c_str(), 0);
}

}  // namespace

struct GlContextChoice {
    int profile;
    int major, minor;
    ShaderDialect dialect;
    const char* label;
};

namespace {
const GlContextChoice kContexts[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, ShaderDialect::Es300, "OpenGL ES 3.0"},
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, ShaderDialect::Core330, "OpenGL 3.3 core"},
};

// SDL's stand-ins for a display draw where nobody sees it. When no real
// display can be reached SDL falls back to one of them by itself; a windowed
// run then says there is no display instead of running on unseen. Asked for
// by name (SDL_VIDEODRIVER), they are used.
bool unseenStandIn(const char* driver) {
    if (!driver) return false;
    const std::string name(driver);
    if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
    const char* asked = getenv("SDL_VIDEODRIVER");
    return !asked || name != asked;
}

}  // namespace

VideoSubsystem::VideoSubsystem() {
    tuneSoftwareRasteriser();
    ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    if (ok_ && unseenStandIn(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        SDL_SetError("no display could be reached (DISPLAY or WAYLAND_DISPLAY)");
        ok_ = false;
    }
}

VideoSubsystem::~VideoSubsystem() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

bool WindowSystem::Impl::createContext() {
    // With a depth buffer the 3D view is drawn straight into the window;
    // without one (a display that offers none) it is drawn into a target of
    // its own and copied over.
    for (const GlContextChoice& c : kContexts)
        for (const int depthBits : {24, 0})
            if (createContext(c, depthBits)) return true;
    return false;
}

bool WindowSystem::Impl::createContext(const GlContextChoice& c, int depthBits) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, c.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, c.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, c.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window.reset(SDL_CreateWindow("Curbside", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        logWarning(std::string("no window for ") + c.label + ": " + SDL_GetError());
        return false;
    }
    context.reset(SDL_GL_CreateContext(window.get()));
    if (!context) {
        logInfo(std::string(c.label) + (depthBits ? " with a depth buffer" : "") + " is not available: " + SDL_GetError());
        window.reset();
        return false;
    }
    const std::string missing = gl::load(&SDL_GL_GetProcAddress);
    if (!missing.empty()) {
        logWarning(std::string(c.label) + " lacks " + missing);
        context.reset();
        window.reset();
        return false;
    }
    dialect = c.dialect;
    int depth = 0;
    windowDepth = SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth) == 0 && depth >= 16;
    const auto* version = reinterpret_cast<const char*>(gl::api.GetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(gl::api.GetString(GL_RENDERER));
    logInfo(std::string("drawing with ") + (version ? version : c.label) + " on " + (renderer ? renderer : "?"));
    return true;
}

Vec2 WindowSystem::Impl::windowSize() const {
    int w = options.width, h = options.height;
    SDL_GetWindowSize(window.get(), &w, &h);
    return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

void WindowSystem::Impl::drawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window.get(), &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
}

void WindowSystem::Impl::toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace cs
