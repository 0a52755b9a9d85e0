#include "engine/window/WindowSystem.h"

#include <SDL.h>
#include <malloc.h>
#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineParts.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/DesktopDriving.h"
#include "engine/window/GlApi.h"
#include "engine/window/ImageFiles.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/TextCache.h"
#include "engine/window/Textures.h"
#include "engine/window/UiRenderer.h"
#include "platform/App.h"
#include "platform/Log.h"
#include "platform/Vehicle.h"

namespace cs {

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();
constexpr double kFrameCap = 1.0 / 60.0;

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

// Settings for Mesa's software rasteriser; no other driver reads them, and
// a setting of the user's is kept.
void tuneSoftwareRasteriser() {
    // Its special path for plain textured copies filters one pixel at a
    // time: stretching the reduced-size 3D view over the window takes
    // about half as long again on it as on the general vectorised path.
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

// SDL's video subsystem, started for the window's lifetime.
class VideoSubsystem {
public:
    VideoSubsystem() {
        tuneSoftwareRasteriser();
        ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    }
    ~VideoSubsystem() {
        if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

struct ContextChoice {
    int profile;
    int major, minor;
    ShaderDialect dialect;
    const char* label;
};
const ContextChoice kContexts[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, ShaderDialect::Es300, "OpenGL ES 3.0"},
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, ShaderDialect::Core330, "OpenGL 3.3 core"},
};

std::string checkScreenshotPath(const std::string& path) {
    if (path.empty()) return "\"path\" must not be empty";
    if (path.find('\0') != std::string::npos) return "\"path\" must not contain NUL";
    const std::filesystem::path p(path);
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".png") return "a screenshot path must end in .png";
    const auto dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return "folder '" + dir.string() + "' does not exist";
    return {};
}

// True while a player car is driven by on-screen controls: the arrow keys,
// space and the gamepad's buttons are the car's then, not the menu focus's.
bool drivingControlsShown(const Engine& engine) {
    if (!findActivePlayerCar(engine)) return false;
    bool shown = false;
    engine.forEachObject([&](SceneObject& o) {
        if (shown) return;
        if (const auto* c = o.get<MobileDrivingControls>()) shown = c->isActiveAndEnabled();
    });
    return shown;
}

std::optional<FocusStep> focusStepForKey(SDL_Keycode key, Uint16 mod) {
    switch (key) {
        case SDLK_TAB: return (mod & KMOD_SHIFT) ? FocusStep::Previous : FocusStep::Next;
        case SDLK_UP: return FocusStep::Up;
        case SDLK_DOWN: return FocusStep::Down;
        case SDLK_LEFT: return FocusStep::Left;
        case SDLK_RIGHT: return FocusStep::Right;
        default: return std::nullopt;
    }
}

// The driving keys, by their place on the keyboard so WASD stays put on any layout.
std::optional<DesktopDriving::Key> drivingKeyFor(SDL_Scancode code) {
    using Key = DesktopDriving::Key;
    switch (code) {
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_G: return Key::G;
        default: return std::nullopt;
    }
}

std::optional<FocusStep> focusStepForPad(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return FocusStep::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return FocusStep::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return FocusStep::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return FocusStep::Right;
        default: return std::nullopt;
    }
}

}  // namespace

struct WindowSystem::Impl {
    VideoSubsystem video;
    WindowHandle window;
    ContextHandle context;
    ShaderDialect dialect = ShaderDialect::Es300;
    std::unique_ptr<TextureLibrary> textures;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UiRenderer> ui;
    RenderWorld* world = nullptr;  // told that it is drawn while the window is open
    std::map<SDL_JoystickID, ControllerHandle> controllers;
    bool paused = false;
    bool keepAwake = false;
    Clock::time_point lastFrameEnd = Clock::now();
    std::optional<std::string> screenshotPath;
    std::optional<ScreenshotResult> screenshotResult;
    WindowOptions options;

    bool createContext();
    Vec2 windowSize() const;
    void drawableSize(int& w, int& h) const;
    void handle(Engine& engine, const SDL_Event& e);
    void handleWindowEvent(Engine& engine, const SDL_WindowEvent& e);
    void handleKey(Engine& engine, UiSystem& ui, const SDL_KeyboardEvent& e);
    void handlePadButton(Engine& engine, UiSystem& ui, Uint8 button);
    void drawFocus(const UiSystem& ui);
    void setPaused(Engine& engine, bool paused);
    void readDrivingInput(Engine& engine);
    void drivingKey(Engine& engine, const SDL_KeyboardEvent& e);
    void toggleFullscreen();
    ScreenshotResult writeScreenshot(const std::string& path) const;
};

bool WindowSystem::Impl::createContext() {
    for (const ContextChoice& c : kContexts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, c.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, c.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, c.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // No depth buffer: the 3D view is drawn into a target of its own
        // and the window only receives its colours and the UI over them.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        window.reset(SDL_CreateWindow("Curbside", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                      options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window) {
            logWarning(std::string("no window for ") + c.label + ": " + SDL_GetError());
            continue;
        }
        context.reset(SDL_GL_CreateContext(window.get()));
        if (!context) {
            logInfo(std::string(c.label) + " is not available: " + SDL_GetError());
            window.reset();
            continue;
        }
        const std::string missing = gl::load(&SDL_GL_GetProcAddress);
        if (!missing.empty()) {
            logWarning(std::string(c.label) + " lacks " + missing);
            context.reset();
            window.reset();
            continue;
        }
        dialect = c.dialect;
        const auto* version = reinterpret_cast<const char*>(gl::api.GetString(GL_VERSION));
        const auto* renderer = reinterpret_cast<const char*>(gl::api.GetString(GL_RENDERER));
        logInfo(std::string("drawing with ") + (version ? version : c.label) + " on " + (renderer ? renderer : "?"));
        return true;
    }
    return false;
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

void WindowSystem::Impl::setPaused(Engine& engine, bool nowPaused) {
    if (paused == nowPaused) return;
    paused = nowPaused;
    if (nowPaused) {
        if (auto* ui = engine.system<UiSystem>()) ui->cancelPointers(engine);
        // Keys let go while the window is away send no key-up here.
        if (auto* desktop = engine.system<DesktopDriving>()) desktop->releaseAll();
    }
    engine.notifyApplicationPause(nowPaused);
}

void WindowSystem::Impl::toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowSystem::Impl::handleWindowEvent(Engine& engine, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            setPaused(engine, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            setPaused(engine, false);
            break;
        default:
            break;
    }
}

void WindowSystem::Impl::handle(Engine& engine, const SDL_Event& e) {
    UiSystem* ui = engine.system<UiSystem>();
    const Vec2 size = windowSize();
    switch (e.type) {
        case SDL_QUIT:
            engine.app().quit();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(engine, e.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setPaused(engine, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(engine, false);
            break;
        case SDL_KEYDOWN:
            drivingKey(engine, e.key);
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
            else if (ui) handleKey(engine, *ui, e.key);
            break;
        case SDL_KEYUP:
            drivingKey(engine, e.key);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (ui) handlePadButton(engine, *ui, e.cbutton.button);
            break;
        case SDL_MOUSEMOTION:
            // The mouse is a finger only while its button is held.
            if (ui && e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                ui->pointerMove(engine, UiSystem::kMouseFinger, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_FINGERMOTION:
            if (ui)
                ui->pointerMove(engine, static_cast<int>(e.tfinger.fingerId & 0x7fffffff),
                                {e.tfinger.x * size.x, e.tfinger.y * size.y});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!ui || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                ui->pointerDown(engine, UiSystem::kMouseFinger, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            else
                ui->pointerUp(engine, UiSystem::kMouseFinger, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            if (!ui) break;
            const int finger = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            const Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            if (e.type == SDL_FINGERDOWN) ui->pointerDown(engine, finger, p);
            else ui->pointerUp(engine, finger, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = ControllerHandle(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllers.erase(e.cdevice.which);
            break;
        default:
            break;
    }
}

void WindowSystem::Impl::handleKey(Engine& engine, UiSystem& ui, const SDL_KeyboardEvent& e) {
    const SDL_Keycode key = e.keysym.sym;
    const bool driving = drivingControlsShown(engine);
    if (const auto step = focusStepForKey(key, e.keysym.mod)) {
        if (!driving || key == SDLK_TAB) ui.focusStep(engine, *step);
        return;
    }
    if (e.repeat) return;
    // While driving, Enter presses a focused button but never brings the ring up.
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if ((enter && (!driving || ui.focused())) || (key == SDLK_SPACE && !driving)) ui.focusPress(engine);
    else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) ui.focusCancel(engine);
}

void WindowSystem::Impl::handlePadButton(Engine& engine, UiSystem& ui, Uint8 button) {
    // While driving, A and B are the pedals; start still reaches the way back (pause).
    const bool driving = drivingControlsShown(engine);
    if (button == SDL_CONTROLLER_BUTTON_START) {
        ui.focusCancel(engine);
        return;
    }
    if (driving) {
        if (button == SDL_CONTROLLER_BUTTON_Y)
            if (auto* desktop = engine.system<DesktopDriving>()) desktop->padGearToggle();
        return;
    }
    if (const auto step = focusStepForPad(button)) ui.focusStep(engine, *step);
    else if (button == SDL_CONTROLLER_BUTTON_A) ui.focusPress(engine);
    else if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK) ui.focusCancel(engine);
}

void WindowSystem::Impl::drawFocus(const UiSystem& uiSystem) {
    const auto rect = uiSystem.focusRect();
    if (!rect) return;
    // A yellow ring just outside the button with a dark edge, to be seen on
    // any colour behind it.
    auto ring = [&](float gap, float t, const Vec4& colour) {
        const Vec4 r{rect->x - gap - t, rect->y - gap - t, rect->z + 2.0f * (gap + t), rect->w + 2.0f * (gap + t)};
        ui->fill({r.x, r.y, r.z, t}, colour, 0.0f);
        ui->fill({r.x, r.y + r.w - t, r.z, t}, colour, 0.0f);
        ui->fill({r.x, r.y + t, t, r.w - 2.0f * t}, colour, 0.0f);
        ui->fill({r.x + r.z - t, r.y + t, t, r.w - 2.0f * t}, colour, 0.0f);
    };
    ring(8.0f, 2.0f, {0.05f, 0.06f, 0.1f, 0.8f});
    ring(3.0f, 5.0f, {1.0f, 0.84f, 0.15f, 1.0f});
}

void WindowSystem::Impl::readDrivingInput(Engine& engine) {
    DesktopDriving* desktop = engine.system<DesktopDriving>();
    if (!desktop) return;
    // The keys arrive as events (drivingKey); the pads are read as they stand.
    constexpr float kAxis = 32767.0f, kDeadZone = 0.15f;
    float forward = 0.0f, back = 0.0f, steer = 0.0f;
    for (const auto& [id, c] : controllers) {
        const float gas = SDL_GameControllerGetAxis(c.get(), SDL_CONTROLLER_AXIS_TRIGGERRIGHT) / kAxis;
        const float brake = SDL_GameControllerGetAxis(c.get(), SDL_CONTROLLER_AXIS_TRIGGERLEFT) / kAxis;
        const float stick = SDL_GameControllerGetAxis(c.get(), SDL_CONTROLLER_AXIS_LEFTX) / kAxis;
        forward = std::max({forward, gas, SDL_GameControllerGetButton(c.get(), SDL_CONTROLLER_BUTTON_A) ? 1.0f : 0.0f});
        back = std::max({back, brake, SDL_GameControllerGetButton(c.get(), SDL_CONTROLLER_BUTTON_B) ? 1.0f : 0.0f});
        if (std::abs(stick) > kDeadZone) steer += stick;
    }
    desktop->setPad(forward, back, std::clamp(steer, -1.0f, 1.0f));
}

void WindowSystem::Impl::drivingKey(Engine& engine, const SDL_KeyboardEvent& e) {
    DesktopDriving* desktop = engine.system<DesktopDriving>();
    if (!desktop || e.repeat) return;
    const auto key = drivingKeyFor(e.keysym.scancode);
    if (key) desktop->setKey(*key, e.type == SDL_KEYDOWN);
}

ScreenshotResult WindowSystem::Impl::writeScreenshot(const std::string& path) const {
    ScreenshotResult r;
    drawableSize(r.width, r.height);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(r.width) * r.height * 4);
    gl::api.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::api.ReadPixels(0, 0, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; PNG rows at the top. Drop alpha.
    ImagePixels rgb{r.width, r.height, 3, std::vector<unsigned char>(static_cast<std::size_t>(r.width) * r.height * 3)};
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            for (int c = 0; c < 3; ++c)
                rgb.data[(static_cast<std::size_t>(y) * r.width + x) * 3 + c] =
                    pixels[(static_cast<std::size_t>(r.height - 1 - y) * r.width + x) * 4 + c];
    writePngFile(path, rgb, r.error);
    return r;
}

std::unique_ptr<WindowSystem> WindowSystem::open(Engine& engine, const WindowOptions& options) {
    // The software rasteriser allocates and frees large blocks every frame;
    // keeping freed memory in the heap spares the page faults of handing it
    // back and touching it anew.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    if (!impl->video.ok()) {
        logError(std::string("no display: ") + SDL_GetError());
        return nullptr;
    }
    // Made before the context: its noise pattern is worked out meanwhile.
    impl->textures = std::make_unique<TextureLibrary>(engine.assetDir());
    if (!impl->createContext()) {
        logError("no OpenGL ES 3.0 or OpenGL 3.3 context could be made");
        return nullptr;
    }
    if (SDL_GL_SetSwapInterval(1) != 0) logInfo("no vsync here; frames are capped at 60 per second");
    impl->text = std::make_unique<TextCache>(std::vector<std::filesystem::path>{
        engine.assetDir() / "fonts", std::filesystem::path(CURBSIDE_ASSET_DIR) / "fonts"});
    impl->scene = std::make_unique<SceneRenderer>(impl->dialect, *impl->textures, engine.assetDir());
    impl->ui = std::make_unique<UiRenderer>(impl->dialect, *impl->textures, *impl->text);
    for (const std::string* error : {&impl->scene->error(), &impl->ui->error()})
        if (!error->empty()) {
            logError("the renderer cannot start: " + *error);
            return nullptr;
        }
    if (auto* ui = engine.system<UiSystem>()) ui->setScreenSize(impl->windowSize());
    impl->world = &engine.renderWorld();
    impl->world->setDrawn(true);
    return std::unique_ptr<WindowSystem>(new WindowSystem(std::move(impl)));
}

WindowSystem::WindowSystem(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WindowSystem::~WindowSystem() {
    // GL objects go while their context is still current.
    if (!impl_) return;
    if (impl_->world) impl_->world->setDrawn(false);
    impl_->ui.reset();
    impl_->scene.reset();
    impl_->text.reset();
    impl_->textures.reset();
}

void WindowSystem::frameBegin(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->handle(engine, e);
    if (auto* ui = engine.system<UiSystem>()) ui->setScreenSize(impl_->windowSize());
    impl_->readDrivingInput(engine);
    if (engine.app().keepScreenAwake() != impl_->keepAwake) {
        impl_->keepAwake = engine.app().keepScreenAwake();
        if (impl_->keepAwake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
}

void WindowSystem::frameEnd(Engine& engine) {
    const auto drawStart = Clock::now();
    const std::size_t viewsBefore = impl_->scene->viewRenders();
    int w = 0, h = 0;
    impl_->drawableSize(w, h);
    impl_->scene->prepare(engine);
    GLuint overlay = 0;
    UiSystem* ui = engine.system<UiSystem>();
    if (ui) {
        impl_->ui->begin(impl_->windowSize(), w, h);
        impl_->ui->drawLayout(ui->layoutNow(engine));
        impl_->drawFocus(*ui);
        impl_->ui->drawAds(ui->ads().screen(engine.ads(), impl_->windowSize()));
        overlay = impl_->ui->end();
    }
    const bool overlaid = impl_->scene->drawScreen(engine, w, h, overlay);
    if (ui && !overlaid) impl_->ui->drawOverWindow();
    if (impl_->scene->adaptsResolution() && impl_->scene->viewRenders() != viewsBefore) {
        // Waits for the software rasteriser here rather than in the swap,
        // which may also wait for the display.
        gl::api.Finish();
        impl_->scene->viewFrameDrawn(std::chrono::duration<double>(Clock::now() - drawStart).count());
    }
    if (impl_->screenshotPath) {
        impl_->screenshotResult = impl_->writeScreenshot(*impl_->screenshotPath);
        impl_->screenshotPath.reset();
    }
    SDL_GL_SwapWindow(impl_->window.get());
    const auto now = Clock::now();
    if (firstFrameSeconds_ < 0.0) {
        firstFrameSeconds_ = std::chrono::duration<double>(now - kProcessStart).count();
        logInfo("first frame on screen after " + std::to_string(static_cast<int>(firstFrameSeconds_ * 1000.0)) + " ms");
    }
    if (pacing_) {
        const double spent = std::chrono::duration<double>(now - impl_->lastFrameEnd).count();
        if (spent < kFrameCap) std::this_thread::sleep_for(std::chrono::duration<double>(kFrameCap - spent));
    }
    impl_->lastFrameEnd = Clock::now();
}

void WindowSystem::requestScreenshot(std::string path) {
    impl_->screenshotPath = std::move(path);
    impl_->screenshotResult.reset();
}

std::optional<ScreenshotResult> WindowSystem::takeScreenshotResult() {
    auto r = std::move(impl_->screenshotResult);
    impl_->screenshotResult.reset();
    return r;
}

void addWindowCommands() {
    registerAutomationCommand("screenshot", [](Engine& e, const nlohmann::json& r, nlohmann::json& a) {
        WindowSystem* window = e.system<WindowSystem>();
        if (!window) throw AutomationError("screenshots need a window: this run is headless");
        if (!r.contains("path") || !r["path"].is_string()) throw AutomationError("\"path\" must be a text");
        const std::string path = r["path"].get<std::string>();
        if (const std::string bad = checkScreenshotPath(path); !bad.empty()) throw AutomationError(bad);
        window->requestScreenshot(path);
        e.runFrame();
        const auto result = window->takeScreenshotResult();
        if (!result) throw AutomationError("no frame was drawn");
        if (!result->error.empty()) throw AutomationError(result->error);
        a["path"] = path;
        a["width"] = result->width;
        a["height"] = result->height;
    });
}
}  // namespace cs
