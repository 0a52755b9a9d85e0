#pragma once
// The desktop window: an SDL2 window with an OpenGL ES 3.0 (or desktop GL
// 3.3 core) context, its events and input, and the frame's drawing. It
// registers itself as the engine's window backend.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"

namespace cs {

class Engine;

// How the window opens.
struct WindowOptions {
    int width = 1280;  // window pixels
    int height = 720;
    std::filesystem::path programCache;  // where linked programs are kept between runs; empty: nowhere
};

struct ScreenshotResult {
    std::string error;  // "" when written
    int width = 0;
    int height = 0;
};

class WindowSystem final : public EngineSystem {
public:
    // Opens the window; nullptr (with the reason logged) when it cannot.
    static std::unique_ptr<WindowSystem> open(Engine& engine, const WindowOptions& options = {});
    ~WindowSystem() override;

    void frameBegin(Engine& engine) override;
    void frameEnd(Engine& engine) override;

    // Frame pacing keeps an idle menu from spinning a core; the automation
    // turns it off to run frames as fast as they draw.
    void setFramePacing(bool on) { pacing_ = on; }
    // Writes the next drawn frame to a PNG file.
    void requestScreenshot(std::string path);
    std::optional<ScreenshotResult> takeScreenshotResult();
    // Seconds from the engine's start to the first frame on screen.
    double firstFrameSeconds() const { return firstFrameSeconds_; }

    struct Impl;

private:
    explicit WindowSystem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    bool pacing_ = true;
    double firstFrameSeconds_ = -1.0;
};

}  // namespace cs
