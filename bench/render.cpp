// Drawing figures: a scene of 500 objects with a full UI at 1280x720, frame
// times (median and 99th percentile over 600 frames) and the time from start
// to the first frame on screen; then the same scene with the camera circling,
// so that every frame draws the 3D view and its shadows anew; then the
// game's own "GamePlay" scene on level 9 (its heaviest, among 19 hidden
// levels), its load time and frames while the car drives: timing starts
// once the countdown's overview has given way to the driving controls, and
// frames after a knock, while the level counts down again, are kept apart.
// Needs a display;
// run it as
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
//     taskset -c 0,1 build/bench/bench_render [level] [profile] [full] [N] [--frames F]
// ("full" holds the 3D view at the window's size: on a busy machine the
// software view would otherwise drop to half size and the figures compare
// two different amounts of work; N drives parking level N instead of 9).
// With --frames F the level alone runs F timed frames instead of 600: on a
// busy machine, two runs of different lengths under
// `valgrind --tool=callgrind` give by their difference in instructions what
// a driving frame costs, the rasteriser's workers included, however the
// machine's speed drifts.
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchFolder.h"

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "engine/vehicle/DrivingAccess.h"
#include "platform/SceneObject.h"
#include "engine/window/WindowSystem.h"
#include "game/RegisterGame.h"
#include "game/core/SavedKeys.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Vehicle.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

json meshObject(const std::string& name, const char* mesh, json position, json size, json color) {
    return {{"name", name}, {"position", position},
            {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", mesh}, {"size", size}, {"color", color}}})}};
}

json uiRect(json anchorMin, json anchorMax, json offsetMin, json offsetMax) {
    return {{"type", "UiRect"}, {"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"offsetMin", offsetMin}, {"offsetMax", offsetMax}};
}

json labelled(const std::string& name, json rect, json color, const std::string& text, float size) {
    json label = {{"name", "Text"}, {"components", json::array({uiRect({0, 0}, {1, 1}, {0, 0}, {0, 0}),
                                                                 {{"type", "Label"}, {"text", text}, {"fontSize", size}, {"bold", true}}})}};
    return {{"name", name},
            {"components", json::array({rect, {{"type", "Image"}, {"color", color}, {"cornerRadius", 18}}, {{"type", "Button"}}})},
            {"children", json::array({label})}};
}

// 500 mesh objects on a lot (boxes, cylinders, wheels, cones, spheres) and
// a driving HUD: pause, gear, pedals, steering buttons, a score panel.
json benchScene() {
    json objects = json::array();
    objects.push_back({{"name", "Sun"}, {"rotation", {50, -30, 0}}, {"components", json::array({{{"type", "Light"}}})}});
    objects.push_back({{"name", "Camera"}, {"position", {0, 9, -24}}, {"rotation", {16, 0, 0}},
                       {"components", json::array({{{"type", "Camera"}, {"fieldOfView", 60}}})}});
    objects.push_back(meshObject("Ground", "plane", {0, 0, 20}, {160, 1, 160}, {0.3, 0.33, 0.32, 1}));
    const char* meshes[] = {"box", "cylinder", "wheel", "cone", "sphere"};
    for (int i = 0; i < 499; ++i) {
        const float x = static_cast<float>(i % 25) * 2.4f - 29.0f;
        const float z = static_cast<float>(i / 25) * 3.0f - 6.0f;
        const float h = 0.6f + static_cast<float>((i * 37) % 10) * 0.15f;
        objects.push_back(meshObject("Prop" + std::to_string(i), meshes[i % 5], {x, h * 0.5f, z}, {1.2, h, 1.2},
                                     {0.2 + (i % 7) * 0.1, 0.3 + (i % 5) * 0.1, 0.8 - (i % 3) * 0.2, 1}));
    }
    json hud = json::array();
    hud.push_back(labelled("Pause", uiRect({0, 1}, {0, 1}, {20, -100}, {100, -20}), {0.1, 0.1, 0.15, 0.8}, "II", 32));
    hud.push_back(labelled("Gas", uiRect({1, 0}, {1, 0}, {-180, 30}, {-40, 230}), {0.2, 0.75, 0.35, 0.9}, "GAS", 28));
    hud.push_back(labelled("Brake", uiRect({1, 0}, {1, 0}, {-340, 30}, {-200, 170}), {0.85, 0.2, 0.2, 0.9}, "BRAKE", 24));
    hud.push_back(labelled("Left", uiRect({0, 0}, {0, 0}, {30, 30}, {170, 170}), {0.1, 0.1, 0.15, 0.7}, "<", 60));
    hud.push_back(labelled("Right", uiRect({0, 0}, {0, 0}, {190, 30}, {330, 170}), {0.1, 0.1, 0.15, 0.7}, ">", 60));
    hud.push_back(labelled("Gear", uiRect({1, 0.5f}, {1, 0.5f}, {-130, -60}, {-30, 60}), {0.95, 0.7, 0.15, 0.9}, "D", 48));
    hud.push_back(labelled("Score", uiRect({0.5f, 1}, {0.5f, 1}, {-220, -90}, {220, -20}), {0.05, 0.07, 0.12, 0.75}, "LEVEL 7   CASH 12000", 30));
    for (int i = 0; i < 3; ++i)
        hud.push_back(labelled("Chance" + std::to_string(i), uiRect({1, 1}, {1, 1}, {-80.0f - i * 70.0f, -80}, {-20.0f - i * 70.0f, -20}),
                               {0.9, 0.3, 0.4, 0.9}, "+", 30));
    objects.push_back({{"name", "HUD"}, {"components", json::array({{{"type", "Canvas"}}})}, {"children", hud}});
    return {{"materials", {{"Sky", {{"shader", "sky"}, {"color", {0.25, 0.5, 0.9, 1}}, {"floats", {{"_Rotation", 30}}}}}}},
            {"settings", {{"sky", "Sky"}, {"ambientMode", "gradient"}}},
            {"objects", objects}};
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::min<double>(v.size() - 1, p * (v.size() - 1) + 0.5));
    return v[i];
}

double millisecondsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// An engine with a window on the asset folder; nullptr when there is no display.
std::unique_ptr<cs::Engine> windowedEngine(const std::filesystem::path& assets) {
    cs::EngineOptions options;
    options.headless = false;
    options.assetDir = assets;
    auto engine = std::make_unique<cs::Engine>(std::move(options));
    cs::installCoreSystems(*engine);
    auto window = cs::createWindowBackend(*engine);
    if (!window) return nullptr;
    if (auto* ws = dynamic_cast<cs::WindowSystem*>(window.get())) ws->setFramePacing(false);
    engine->addSystem(std::move(window));
    return engine;
}

double cpuMilliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Wall time of each frame, the CPU time the main thread spent on it and
// that of the whole process (the rasteriser's workers included): the CPU
// times show the work itself on a machine busy with other things, which
// stretches the wall time.
struct FrameTimes {
    std::vector<double> wall, mainThread, process;
    void run(cs::Engine& engine) {
        const auto t0 = Clock::now();
        const double thread0 = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const double process0 = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        engine.runFrame();
        process.push_back(cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - process0);
        mainThread.push_back(cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - thread0);
        wall.push_back(millisecondsSince(t0));
    }
};

void printFrames(const std::string& what, const FrameTimes& frames, const std::string& extra = {}) {
    if (frames.wall.empty()) return;
    std::printf("render: %s: median %.2f ms, p99 %.2f ms, max %.2f ms%s; CPU median: main thread %.2f ms, process %.2f ms\n",
                what.c_str(), percentile(frames.wall, 0.5), percentile(frames.wall, 0.99), percentile(frames.wall, 1.0),
                extra.c_str(), percentile(frames.mainThread, 0.5), percentile(frames.process, 0.5));
}

// Frames waited at most for a level's countdown to end: 20 s at 60 a second.
constexpr int kMostCountdownFrames = 1200;

// Whether the level is being driven: its driving controls are shown, which
// they are not while it counts down over its overview shot, at the start
// and again after a knock.
bool driving(const cs::Engine& engine) {
    const cs::SceneObject* controls = engine.find("DrivingUI/Controls");
    return controls && controls->activeInHierarchy();
}

// A level of the parking mission (9 unless a number is given) with the
// first car, driving slowly ahead, for frameCount frames from the end of its
// countdown; with profile, each phase's times of its frames go to stderr.
bool benchLevel(bool profile, int level, int frameCount) {
    auto engine = windowedEngine(CURBSIDE_ASSET_DIR);
    if (!engine) return false;
    engine->prefs().setInt(saved::kCurrentLevel, level);
    engine->prefs().setInt(saved::kVehicle, 0);
    const auto loadStart = Clock::now();
    if (const std::string error = engine->loadSceneNow("GamePlay"); !error.empty()) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return false;
    }
    const double loadMs = millisecondsSince(loadStart);
    cs::DrivingControlSettings& controls = engine->drivingControls();
    cs::DrivingAccess::setScripted(controls, true);
    cs::DrivingAccess::setScriptedInput(controls, {0.3f, 0.0f, 0.0f});
    // The countdown runs some seconds; then a second for the chase camera
    // to settle behind the car.
    int waited = 0;
    for (; waited < kMostCountdownFrames && !driving(*engine); ++waited) engine->runFrame();
    if (waited == kMostCountdownFrames) {
        std::fprintf(stderr, "bench_render: level %d showed no driving controls in %d frames\n", level, waited);
        return false;
    }
    for (int i = 0; i < 60; ++i) engine->runFrame();
    if (profile) engine->profiler().enable(std::cerr, 0);
    FrameTimes drivingFrames, countdownFrames;
    for (int i = 0; i < frameCount; ++i) (driving(*engine) ? drivingFrames : countdownFrames).run(*engine);
    if (profile) engine->profiler().report();
    std::printf("render: GamePlay load (all 20 levels) %.1f ms\n", loadMs);
    const std::string name = "GamePlay level " + std::to_string(level);
    printFrames(name + ", driving", drivingFrames,
                "; " + std::to_string(drivingFrames.wall.size()) + " of " + std::to_string(frameCount) + " frames");
    printFrames(name + ", counting down again after a knock", countdownFrames);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = Clock::now();
    // "level" runs the game's level only, for a profiler run over that one
    // part; "profile" adds each phase's times of its frames.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool profile = std::find(args.begin(), args.end(), "profile") != args.end();
    const auto framesArg = std::find(args.begin(), args.end(), "--frames");
    const int frameCount = framesArg != args.end() && framesArg + 1 != args.end() ? std::atoi((framesArg + 1)->c_str()) : 600;
    if (frameCount < 1) {
        std::fprintf(stderr, "bench_render: --frames takes a count of at least 1\n");
        return 1;
    }
    const bool levelOnly = profile || framesArg != args.end() || std::find(args.begin(), args.end(), "level") != args.end();
    if (std::find(args.begin(), args.end(), "full") != args.end()) setenv("CURBSIDE_RENDER_SCALE", "1", 1);
    cs::setLogEcho(false);
    cs::ComponentRegistry& components = cs::ComponentRegistry::process();
    cs::registerEngineComponents(components);
    registerGameComponents(components);
    if (!levelOnly) {
        // The bench scene's assets, gone once its figures are printed.
        const BenchFolder dir("curbside-bench-render");
        if (dir.path.empty()) return 1;
        std::filesystem::create_directories(dir.path / "scenes");
        std::ofstream(dir.path / "scenes" / "Bench.json") << benchScene().dump();
        auto engine = windowedEngine(dir.path);
        if (!engine) {
            std::fprintf(stderr, "bench_render: no window (run it under xvfb-run)\n");
            return 1;
        }
        if (const std::string error = engine->loadSceneNow("Bench"); !error.empty()) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            return 1;
        }
        engine->runFrame();
        const double firstFrameMs = millisecondsSince(start);
        for (int i = 0; i < 30; ++i) engine->runFrame();  // warm the shader variants
        FrameTimes still;
        for (int i = 0; i < 600; ++i) still.run(*engine);
        printFrames("500 objects + HUD at 1280x720", still, "; first frame " + std::to_string(std::lround(firstFrameMs)) + " ms");
        cs::SceneObject* camera = engine->find("Camera");
        FrameTimes circling;
        for (int i = 0; camera && i < 300; ++i) {
            const float a = static_cast<float>(i) * 0.01f;
            camera->setPosition({std::sin(a) * 24.0f, 9.0f, 20.0f - std::cos(a) * 44.0f});
            camera->lookAt({0.0f, 0.0f, 20.0f});
            circling.run(*engine);
        }
        printFrames("the same, camera circling", circling);
    }
    // A number among the arguments (other than the count after --frames)
    // picks the level to drive.
    int level = 9;
    for (auto a = args.begin(); a != args.end(); ++a) {
        if (framesArg != args.end() && a == framesArg + 1) continue;
        if (!a->empty() && std::all_of(a->begin(), a->end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            level = std::stoi(*a);
    }
    return benchLevel(profile, level, frameCount) ? 0 : 1;
}
