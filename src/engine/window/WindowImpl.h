#pragma once
// What the window keeps between frames, shared by the files that open it
// (WindowContext.cpp), take its input (WindowInput.cpp) and put each frame
// on screen (WindowSystem.cpp). Only those include it.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/window/ChangedArea.h"
#include "engine/window/Shaders.h"
#include "engine/window/WindowSystem.h"
#include "platform/Math.h"

namespace cs {

class ProgramBinaryCache;
class RenderWorld;
class SceneRenderer;
class TextCache;
class TextureLibrary;
class UiRenderer;
class UiSystem;
class WindowRegionCopy;
struct GlContextChoice;

using WindowClock = std::chrono::steady_clock;

struct WindowCloser {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct ContextCloser {
    void operator()(void* c) const { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(c)); }
};
struct ControllerCloser {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowCloser>;
using ContextHandle = std::unique_ptr<void, ContextCloser>;
using ControllerHandle = std::unique_ptr<SDL_GameController, ControllerCloser>;

// SDL's video subsystem, started for the window's lifetime.
class VideoSubsystem {
public:
    VideoSubsystem();
    ~VideoSubsystem();
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

struct WindowSystem::Impl {
    VideoSubsystem video;
    WindowHandle window;
    ContextHandle context;
    ShaderDialect dialect = ShaderDialect::Es300;
    bool windowDepth = false;  // the window's framebuffer has a depth buffer
    std::unique_ptr<ProgramBinaryCache> programs;
    std::unique_ptr<TextureLibrary> textures;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<WindowRegionCopy> regionCopy;  // puts only the redrawn parts on screen
    RenderWorld* world = nullptr;  // told that it is drawn while the window is open
    std::map<SDL_JoystickID, ControllerHandle> controllers;
    bool paused = false;
    bool keepAwake = false;
    WindowClock::time_point lastFrameEnd = WindowClock::now();
    std::optional<std::string> screenshotPath;
    std::optional<ScreenshotResult> screenshotResult;
    WindowOptions options;
    bool mustPresent = true;  // the window's content may be lost (shown, resized, uncovered)
    // Whether on-screen driving controls show, as of a scene structure version:
    // a held arrow key asks on every repeat.
    std::uint64_t drivingSeenAt = 0;
    bool drivingShown = false;
    bool driving(const Engine& engine);

    bool createContext();
    bool createContext(const GlContextChoice& choice, int depthBits);
    Vec2 windowSize() const;
    void drawableSize(int& w, int& h) const;
    void handle(Engine& engine, const SDL_Event& e);
    void handleWindowEvent(Engine& engine, const SDL_WindowEvent& e);
    void handleKey(Engine& engine, UiSystem& ui, const SDL_KeyboardEvent& e);
    void handlePadButton(Engine& engine, UiSystem& ui, Uint8 button);
    void drawFocus(const UiSystem& ui);
    void present(const std::optional<std::vector<PixelRect>>& parts);
    void setPaused(Engine& engine, bool paused);
    void readDrivingInput(Engine& engine);
    void drivingKey(Engine& engine, const SDL_KeyboardEvent& e);
    void toggleFullscreen();
    ScreenshotResult writeScreenshot(const std::string& path) const;
};

}  // namespace cs
