// The game's own scenes headless: what loading the parking scene "GamePlay"
// and the route scene "GamePlayNewP" costs, and what a frame costs in their
// heaviest levels while driving and in the main menu. Logic and physics
// only; the drawing benchmark is bench_render.
#include <benchmark/benchmark.h>

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "engine/vehicle/DrivingAccess.h"
#include "game/RegisterGame.h"
#include "game/core/SavedKeys.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

namespace {

constexpr int kHeaviestLevel = 9;
constexpr int kHeaviestRouteLevel = 30;

void registerOnce() {
    static const bool done = [] {
        cs::ComponentRegistry& registry = cs::ComponentRegistry::process();
        cs::registerEngineComponents(registry);
        registerGameComponents(registry);
        return true;
    }();
    (void)done;
}

std::unique_ptr<cs::Engine> makeEngine() {
    cs::setLogEcho(false);
    registerOnce();
    auto engine = std::make_unique<cs::Engine>();
    cs::installCoreSystems(*engine);
    engine->prefs().setInt(saved::kCurrentLevel, kHeaviestLevel);
    engine->prefs().setInt(saved::kCurrentRouteLevel, kHeaviestRouteLevel);
    return engine;
}

void loadScene(benchmark::State& state, const char* scene) {
    auto engine = makeEngine();
    for (auto _ : state) {
        const std::string error = engine->loadSceneNow(scene);
        if (!error.empty()) state.SkipWithError(error.c_str());
        // The first frame shows the chosen level: part of what a load costs.
        engine->runFrame();
    }
}

// A frame of the scene's chosen level with the car driving forward.
void driveScene(benchmark::State& state, const char* scene) {
    auto engine = makeEngine();
    if (const std::string error = engine->loadSceneNow(scene); !error.empty()) state.SkipWithError(error.c_str());
    cs::DriveInput gas;
    gas.gas = 0.4f;
    cs::DrivingAccess::setScripted(engine->drivingControls(), true);
    cs::DrivingAccess::setScriptedInput(engine->drivingControls(), gas);
    for (int i = 0; i < 120; ++i) engine->runFrame();
    for (auto _ : state) engine->runFrame();
}

void BM_LoadGamePlay(benchmark::State& state) { loadScene(state, "GamePlay"); }
BENCHMARK(BM_LoadGamePlay)->Unit(benchmark::kMillisecond);
void BM_LoadRouteScene(benchmark::State& state) { loadScene(state, "GamePlayNewP"); }
BENCHMARK(BM_LoadRouteScene)->Unit(benchmark::kMillisecond);

void BM_FrameGamePlayDriving(benchmark::State& state) { driveScene(state, "GamePlay"); }
BENCHMARK(BM_FrameGamePlayDriving)->Unit(benchmark::kMicrosecond);
void BM_FrameRouteDriving(benchmark::State& state) { driveScene(state, "GamePlayNewP"); }
BENCHMARK(BM_FrameRouteDriving)->Unit(benchmark::kMicrosecond);

void BM_FrameMainMenu(benchmark::State& state) {
    auto engine = makeEngine();
    if (const std::string error = engine->loadSceneNow("MainMenu"); !error.empty()) state.SkipWithError(error.c_str());
    for (int i = 0; i < 120; ++i) engine->runFrame();
    for (auto _ : state) engine->runFrame();
}
BENCHMARK(BM_FrameMainMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
