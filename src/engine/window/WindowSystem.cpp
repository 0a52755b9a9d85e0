// The window's life and its frames on screen: opening it with its
// renderers, drawing the scene and the UI, screenshots and frame pacing.
#include "engine/window/WindowSystem.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/GlApi.h"
#include "engine/window/ImageFiles.h"
#include "engine/window/ProgramBinaryCache.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/TextCache.h"
#include "engine/window/Textures.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/WindowImpl.h"
#include "engine/window/WindowRegionCopy.h"
#include "platform/Log.h"

namespace cs {

namespace {

using Clock = WindowClock;
const Clock::time_point kProcessStart = Clock::now();
constexpr double kFrameCap = 1.0 / 60.0;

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

}  // namespace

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

void WindowSystem::Impl::present(const std::optional<std::vector<PixelRect>>& parts) {
    // Only the parts drawn again, when the window system can copy them on
    // their own; the back buffer still holds the whole frame either way.
    if (parts && regionCopy->available()) regionCopy->present(*parts);
    else SDL_GL_SwapWindow(window.get());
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
    impl->programs = std::make_unique<ProgramBinaryCache>(options.programCache);
    impl->text = std::make_unique<TextCache>(std::vector<std::filesystem::path>{
        engine.assetDir() / "fonts", std::filesystem::path(CURBSIDE_ASSET_DIR) / "fonts"});
    // On X11, Mesa's software rasteriser puts a frame on screen by copying
    // its back buffer, which keeps the frame for the next one to draw over.
    const char* driver = SDL_GetCurrentVideoDriver();
    const SceneRenderer::WindowBuffer buffer{impl->windowDepth, driver && std::string(driver) == "x11"};
    impl->scene = std::make_unique<SceneRenderer>(impl->dialect, buffer, *impl->textures, engine.assetDir());
    impl->ui = std::make_unique<UiRenderer>(impl->dialect, *impl->textures, *impl->text);
    impl->regionCopy = std::make_unique<WindowRegionCopy>(impl->window.get());
    for (const std::string* error : {&impl->scene->error(), &impl->ui->error()})
        if (!error->empty()) {
            logError("the renderer cannot start: " + *error);
            return nullptr;
        }
    if (auto* ui = engine.system<UiSystem>()) ui->setScreenSize(impl->windowSize());
    impl->world = &engine.renderWorld();
    impl->world->setDrawn(true);
    gl::releaseShaderCompilerAfterUse();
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

void WindowSystem::frameEnd(Engine& engine) {
    FrameProfiler& profiler = engine.profiler();
    const auto drawStart = Clock::now();
    const std::size_t viewsBefore = impl_->scene->viewRenders();
    int w = 0, h = 0;
    impl_->drawableSize(w, h);
    {
        const PhaseTimer timer(profiler, FramePhase::DrawPrepare);
        impl_->scene->prepare(engine);
    }
    // The UI is recorded before the view is drawn and drawn over it after:
    // the window is left alone only when neither has changed.
    bool uiAsBefore = true;
    UiSystem* ui = engine.system<UiSystem>();
    if (ui) {
        const UiLayout* layout = nullptr;
        {
            const PhaseTimer timer(profiler, FramePhase::UiLayout);
            layout = &ui->layoutNow(engine);
        }
        const PhaseTimer timer(profiler, FramePhase::DrawUi);
        impl_->ui->begin(impl_->windowSize(), w, h);
        impl_->ui->drawLayout(*layout);
        impl_->drawFocus(*ui);
        impl_->ui->drawAds(ui->ads().screen(engine.ads(), impl_->windowSize()));
        uiAsBefore = impl_->ui->end();
    }
    // A screenshot reads the frame just drawn, so that one is drawn in full.
    const SceneRenderer::Keep keep{uiAsBefore, !impl_->mustPresent && !impl_->screenshotPath};
    {
        const PhaseTimer timer(profiler, FramePhase::DrawView);
        impl_->scene->drawScreen(engine, w, h, keep);
    }
    const bool presented = !impl_->scene->shownAgain();
    if (ui && presented) {
        const PhaseTimer timer(profiler, FramePhase::DrawUi);
        impl_->ui->drawOverWindow(impl_->scene->changedParts());
    }
    if (impl_->scene->adaptsResolution() && impl_->scene->viewRenders() != viewsBefore) {
        // Waits for the software rasteriser here rather than in the swap,
        // which may also wait for the display.
        const PhaseTimer timer(profiler, FramePhase::DrawView);
        gl::api.Finish();
        impl_->scene->viewFrameDrawn(std::chrono::duration<double>(Clock::now() - drawStart).count());
    }
    if (impl_->screenshotPath) {
        impl_->screenshotResult = impl_->writeScreenshot(*impl_->screenshotPath);
        impl_->screenshotPath.reset();
    }
    if (presented) {
        const PhaseTimer timer(profiler, FramePhase::Present);
        impl_->present(impl_->scene->changedParts());
    }
    impl_->mustPresent = false;
    gl::releaseShaderCompilerAfterUse();
    const auto now = Clock::now();
    if (firstFrameSeconds_ < 0.0) {
        firstFrameSeconds_ = std::chrono::duration<double>(now - kProcessStart).count();
        logInfo("first frame on screen after " + std::to_string(static_cast<int>(firstFrameSeconds_ * 1000.0)) + " ms");
    }
    if (pacing_) {
        const double spent = std::chrono::duration<double>(now - impl_->lastFrameEnd).count();
        const PhaseTimer timer(profiler, FramePhase::Wait);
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
