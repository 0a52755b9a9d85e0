// What the menus cost at rest in a window: the main menu and the garage
// (turntable turning, sky turning) and the level selection (nothing moving),
// each left alone for five seconds at the game's own 60-frame pace. Prints
// the process's CPU time as a share of one core, the rasteriser's threads
// included. Needs a display; run it as
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
//     taskset -c 0,1 build/bench/bench_menus [--frames N] [SCENE...]
// With --frames N it runs N frames of a sixtieth of a second each, back to
// back after the same settling, and prints the CPU time they took per second
// of menu. Those frames do the same work on every run, so on a busy machine
// two runs of different lengths under `valgrind --tool=callgrind` (with
// CURBSIDE_RENDER_SCALE=1, lest the slow frames shrink the view) give, by
// their difference in instructions, the cost of the frames at rest alone.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "engine/window/WindowSystem.h"
#include "game/RegisterGame.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

namespace {

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr double kFrameTime = 1.0 / 60.0;

// Runs the engine for `seconds` of wall time at its own pace, or for a
// fixed number of frames of kFrameTime each.
void runFor(cs::Engine& engine, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto last = Clock::now();
    while (Clock::now() < end) {
        const auto now = Clock::now();
        engine.runFrame(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}

void runFrames(cs::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.runFrame(kFrameTime);
}

// Share of one core over `seconds` of the scene at rest, after a second to
// settle (the first frames build shader variants and the UI overlay).
double shareAtRest(cs::Engine& engine, double seconds) {
    using Clock = std::chrono::steady_clock;
    runFor(engine, 1.0);
    const double cpu0 = processSeconds();
    const auto wall0 = Clock::now();
    runFor(engine, seconds);
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    return (processSeconds() - cpu0) / wall;
}

// CPU seconds per second of menu over `frames` fixed frames run back to
// back, after the same settling frames.
double costOfFrames(cs::Engine& engine, int frames) {
    runFrames(engine, 60);
    const double cpu0 = processSeconds();
    runFrames(engine, frames);
    return (processSeconds() - cpu0) / (frames * kFrameTime);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> scenes(argv + 1, argv + argc);
    int frames = 0;
    if (scenes.size() >= 2 && scenes[0] == "--frames") {
        frames = std::atoi(scenes[1].c_str());
        scenes.erase(scenes.begin(), scenes.begin() + 2);
        if (frames <= 0) {
            std::fprintf(stderr, "bench_menus: --frames wants a positive count\n");
            return 1;
        }
    }
    // The scenes named on the command line, or all three.
    if (scenes.empty()) scenes = {"MainMenu", "carselection", "LevelSelection"};
    cs::setLogEcho(false);
    cs::ComponentRegistry& registry = cs::ComponentRegistry::process();
    cs::registerEngineComponents(registry);
    registerGameComponents(registry);
    cs::EngineOptions options;
    options.headless = false;
    cs::Engine engine(std::move(options));
    cs::installCoreSystems(engine);
    auto window = cs::createWindowBackend(engine);
    if (!window) {
        std::fprintf(stderr, "bench_menus: no window (run it under xvfb-run)\n");
        return 1;
    }
    engine.addSystem(std::move(window));
    if (frames > 0) engine.system<cs::WindowSystem>()->setFramePacing(false);
    for (const std::string& scene : scenes) {
        if (const std::string error = engine.loadSceneNow(scene); !error.empty()) {
            std::fprintf(stderr, "bench_menus: %s\n", error.c_str());
            return 1;
        }
        if (frames > 0)
            std::printf("menus: %-15s %d frames: %5.1f ms of CPU a second\n", scene.c_str(), frames,
                        1000.0 * costOfFrames(engine, frames));
        else
            std::printf("menus: %-15s at rest: %5.1f %% of a core\n", scene.c_str(), 100.0 * shareAtRest(engine, 5.0));
    }
    return 0;
}
