// What the menus cost at rest in a window: the main menu and the garage
// (turntable turning, sky turning) and the level selection (nothing moving),
// each left alone for five seconds at the game's own 60-frame pace. Prints
// the process's CPU time as a share of one core, the rasteriser's threads
// included. Needs a display; run it as
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
//     taskset -c 0,1 build/bench/bench_menus
#include <time.h>

#include <chrono>
#include <cstdio>
#include <string>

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

// Share of one core over `seconds` of the scene at rest, after a second to
// settle (the first frames build shader variants and the UI overlay).
double shareAtRest(cs::Engine& engine, double seconds) {
    using Clock = std::chrono::steady_clock;
    auto runFor = [&](double span) {
        const auto end = Clock::now() + std::chrono::duration<double>(span);
        auto last = Clock::now();
        while (Clock::now() < end) {
            const auto now = Clock::now();
            engine.runFrame(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    };
    runFor(1.0);
    const double cpu0 = processSeconds();
    const auto wall0 = Clock::now();
    runFor(seconds);
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    return (processSeconds() - cpu0) / wall;
}

}  // namespace

int main() {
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
    for (const char* scene : {"MainMenu", "carselection", "LevelSelection"}) {
        if (const std::string error = engine.loadSceneNow(scene); !error.empty()) {
            std::fprintf(stderr, "bench_menus: %s\n", error.c_str());
            return 1;
        }
        std::printf("menus: %-15s at rest: %5.1f %% of a core\n", scene, 100.0 * shareAtRest(engine, 5.0));
    }
    return 0;
}
