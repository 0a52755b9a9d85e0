// The game's own scenes headless: what loading the parking scene "GamePlay"
// and the route scene "GamePlayNewP" costs, and what a frame costs in their
// heaviest levels while driving and in the main menu. Logic and physics
// only; the drawing benchmark is bench_render.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchFolder.h"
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

std::unique_ptr<cs::Engine> makeEngine(std::filesystem::path checkRecordFile = {}) {
    cs::setLogEcho(false);
    registerOnce();
    cs::EngineOptions options;
    options.checkRecordFile = std::move(checkRecordFile);
    auto engine = std::make_unique<cs::Engine>(std::move(options));
    cs::installCoreSystems(*engine);
    engine->prefs().setInt(saved::kCurrentLevel, kHeaviestLevel);
    engine->prefs().setInt(saved::kCurrentRouteLevel, kHeaviestRouteLevel);
    return engine;
}

// The scene loaded again, as a retry or the next level does: the engine's
// loader still holds the files it parsed.
void loadScene(benchmark::State& state, const char* scene) {
    auto engine = makeEngine();
    for (auto _ : state) {
        const std::string error = engine->loadSceneNow(scene);
        if (!error.empty()) state.SkipWithError(error.c_str());
        // The first frame shows the chosen level: part of what a load costs.
        engine->runFrame();
    }
}

// The first load of a run, nothing parsed yet: a fresh engine each time,
// made and dropped outside the timing. With checkRecordFile, an earlier run
// left its verdict there.
void firstLoad(benchmark::State& state, const char* scene, const std::filesystem::path& checkRecordFile = {}) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = makeEngine(checkRecordFile);
        state.ResumeTiming();
        const std::string error = engine->loadSceneNow(scene);
        if (!error.empty()) state.SkipWithError(error.c_str());
        engine->runFrame();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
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
void BM_FirstLoadGamePlay(benchmark::State& state) { firstLoad(state, "GamePlay"); }
BENCHMARK(BM_FirstLoadGamePlay)->Unit(benchmark::kMillisecond);
void BM_FirstLoadRouteScene(benchmark::State& state) { firstLoad(state, "GamePlayNewP"); }
BENCHMARK(BM_FirstLoadRouteScene)->Unit(benchmark::kMillisecond);

// The first load of a run after an earlier run checked the same files.
void firstLoadWithRecord(benchmark::State& state, const char* scene) {
    const BenchFolder folder("curbside-bench");
    if (folder.path.empty()) state.SkipWithError("no temporary folder");
    const std::filesystem::path record = folder.file("load-checks.json");
    if (const std::string error = makeEngine(record)->loadSceneNow(scene); !error.empty())
        state.SkipWithError(error.c_str());
    firstLoad(state, scene, record);
}

void BM_FirstLoadGamePlayWithRecord(benchmark::State& state) { firstLoadWithRecord(state, "GamePlay"); }
BENCHMARK(BM_FirstLoadGamePlayWithRecord)->Unit(benchmark::kMillisecond);
void BM_FirstLoadRouteSceneWithRecord(benchmark::State& state) { firstLoadWithRecord(state, "GamePlayNewP"); }
BENCHMARK(BM_FirstLoadRouteSceneWithRecord)->Unit(benchmark::kMillisecond);

// Showing a level the load left waiting: its objects are made then, inside
// the frame that shows it, so this must stay well within a frame.
void firstShow(benchmark::State& state, const char* scene, const char* level) {
    auto engine = makeEngine();
    for (auto _ : state) {
        state.PauseTiming();
        if (const std::string error = engine->loadSceneNow(scene); !error.empty()) state.SkipWithError(error.c_str());
        cs::SceneObject* root = engine->find("GameData/Levels");
        state.ResumeTiming();
        root->findChild(level)->setActive(true);
    }
}

void BM_FirstShowHiddenLevel(benchmark::State& state) { firstShow(state, "GamePlay", "Level03"); }
BENCHMARK(BM_FirstShowHiddenLevel)->Unit(benchmark::kMillisecond);
void BM_FirstShowHiddenRouteLevel(benchmark::State& state) { firstShow(state, "GamePlayNewP", "Route12"); }
BENCHMARK(BM_FirstShowHiddenRouteLevel)->Unit(benchmark::kMillisecond);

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
