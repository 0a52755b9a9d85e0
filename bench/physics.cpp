// Physics costs: one step of a level-sized world, and a minute of driving.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/vehicle/DrivingAccess.h"
#include "platform/ComponentRegistry.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

namespace {

// A car park: one car, 300 static boxes in rows and 50 trigger volumes.
std::filesystem::path writeLevel() {
    const auto dir = std::filesystem::temp_directory_path() / "curbside-bench-physics";
    std::filesystem::create_directories(dir / "scenes");
    // The ground box is 1 high and centred at y -0.5, so its top lies at y 0 and the 2-high boxes
    // centred at y 1 stand on it. It is also the 300th static box, beside the 299 from the loop.
    std::string objects = R"({"name":"Ground","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[600,1,600]}]})";
    for (int i = 0; i < 299; ++i) {
        const int row = i / 30, col = i % 30;
        objects += ",{\"name\":\"Box" + std::to_string(i) + "\",\"position\":[" + std::to_string(col * 6 - 90) + ",1," +
                   std::to_string(row * 12 + 20) + "],\"components\":[{\"type\":\"BoxCollider\",\"size\":[2,2,2]}]}";
    }
    // Zones sit in the gaps of the box grid: zone 10 is at x -27, z 38, between the box columns at
    // -30 and -24 and the rows at 32 and 44.
    for (int i = 0; i < 50; ++i)
        objects += ",{\"name\":\"Zone" + std::to_string(i) + "\",\"position\":[" + std::to_string(i % 10 * 6 - 27) + ",1," +
                   std::to_string(i / 10 * 12 + 26) + "],\"components\":[{\"type\":\"BoxCollider\",\"size\":[3,2,3],\"trigger\":true}]}";
    objects += R"(,{"name":"Car","tag":"Player","components":[{"type":"RigidBody","mass":1200},{"type":"CarController"}],)"
               R"("children":[{"name":"Body","components":[{"type":"BoxCollider","size":[1.7,1,4],"center":[0,0.85,0]}]}]})";
    // The temporary stream closes at the end of this statement, so the file is complete before an
    // engine reads it.
    std::ofstream(dir / "scenes" / "level.json") << "{\"objects\":[" << objects << "]}";
    return dir;
}

std::unique_ptr<cs::Engine> startLevel() {
    // Static, so the level is written once per process and later calls reuse it.
    static const auto dir = writeLevel();
    cs::registerEngineComponents(cs::ComponentRegistry::process());
    cs::EngineOptions options;
    options.assetDir = dir;
    auto engine = std::make_unique<cs::Engine>(std::move(options));
    cs::installCoreSystems(*engine);
    engine->loadSceneNow("level");
    auto& dc = engine->drivingControls();
    cs::DrivingAccess::setScripted(dc, true);
    cs::DrivingAccess::setScriptedInput(dc, {1.0f, 0.0f, 0.3f});
    // Run before the engine is handed over, so that measuring starts with the level already under
    // way.
    for (int i = 0; i < 60; ++i) engine->runFrame();
    return engine;
}

void BM_PhysicsStep(benchmark::State& state) {
    auto engine = startLevel();
    auto* physics = engine->system<cs::PhysicsSystem>();
    // Calls the step directly, leaving out the rest of a frame; each iteration continues from the
    // state the last one left.
    for (auto _ : state) physics->physicsStep(*engine, cs::Runtime::kFixedStep);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// 60 s of headless frames with the car driving round; reports the speed-up
// over real time.
void BM_DriveOneMinute(benchmark::State& state) {
    double simulated = 0.0, spent = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = startLevel();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 60 * 60; ++i) engine->runFrame();
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += 60.0;
        state.PauseTiming();
        // Dropped while the timer is paused; left to the end of the scope, the engine's teardown
        // would be timed.
        engine.reset();
        state.ResumeTiming();
    }
    // Five iterations simulate 300 s; if their frames took 1.5 s, this reads 200.
    state.counters["timesRealTime"] = simulated / spent;
}
BENCHMARK(BM_DriveOneMinute)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
