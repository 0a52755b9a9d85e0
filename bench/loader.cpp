// Loading cost against the size of the input: a long chain of nested
// objects in one prefab and a long array in one field. Both must grow
// linearly (the reported complexity should read "N"). Then the game's two
// scenes of levels loaded again in a run that began without a check record
// (its first load checked every level, then kept them as text) and in one
// that began with a record: a retry or the next level must cost the same
// in both.
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFolder.h"

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "engine/loader/SceneLoader.h"
#include "game/RegisterGame.h"
#include "game/core/SavedKeys.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    Folder() {
        cs::setLogEcho(false);
        cs::registerEngineComponents(cs::ComponentRegistry::process());
        dir = fs::temp_directory_path() / "curbside-bench-loader";
        fs::create_directories(dir / "prefabs");
        fs::create_directories(dir / "scenes");
        cs::EngineOptions options;
        options.assetDir = dir;
        engine = std::make_unique<cs::Engine>(std::move(options));
    }
    ~Folder() { fs::remove_all(dir); }
    fs::path dir;
    std::unique_ptr<cs::Engine> engine;
};

Folder& folder() {
    static Folder f;
    return f;
}

void load(benchmark::State& state, const std::string& text) {
    cs::SceneLoader loader(folder().dir, folder().engine->graph());
    for (auto _ : state) {
        std::string error;
        auto scene = loader.loadFromText(text, "assets/scenes/Bench.json", error);
        if (!scene) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(scene);
    }
    state.SetComplexityN(state.range(0));
}

void BM_NestedChainInAPrefab(benchmark::State& state) {
    const auto depth = static_cast<int>(state.range(0));
    std::string chain;
    for (int i = 0; i < depth; ++i) chain += R"({"name": "L)" + std::to_string(i) + R"(", "position": [0, 1, 0], "children": [)";
    chain += R"({"name": "End"})";
    for (int i = 0; i < depth; ++i) chain += "]}";
    std::ofstream(folder().dir / "prefabs" / "chain.json") << chain;
    load(state, R"({"objects": [{"name": "Root", "prefab": "prefabs/chain"}]})");
}
BENCHMARK(BM_NestedChainInAPrefab)->Arg(62)->Arg(125)->Arg(250)->Arg(500)->Complexity();

void BM_LongArrayInOneField(benchmark::State& state) {
    std::string keys;
    for (long i = 0; i < state.range(0); ++i)
        keys += std::string(i ? "," : "") + R"({"time": )" + std::to_string(i) + R"(, "position": [0, 0, 0]})";
    load(state, R"({"objects": [{"name": "A", "components": [{"type": "Animator", "states": [{"name": "s", "tracks": [{"keys": [)" +
                    keys + "]}]}]}]}]}");
}
BENCHMARK(BM_LongArrayInOneField)->RangeMultiplier(4)->Range(1 << 10, 100000)->Complexity();

std::unique_ptr<cs::Engine> gameEngine(std::filesystem::path checkRecordFile) {
    static const bool registered = [] {
        folder();  // the engine's components first, and a quiet log
        registerGameComponents(cs::ComponentRegistry::process());
        return true;
    }();
    (void)registered;
    cs::EngineOptions options;
    options.checkRecordFile = std::move(checkRecordFile);
    auto engine = std::make_unique<cs::Engine>(std::move(options));
    cs::installCoreSystems(*engine);
    engine->prefs().setInt(saved::kCurrentLevel, 9);
    engine->prefs().setInt(saved::kCurrentRouteLevel, 30);
    return engine;
}

// laterStart: an earlier run left its record, so the run's first load
// trusts it; otherwise the first load checks everything.
void reload(benchmark::State& state, const char* scene, bool laterStart) {
    const BenchFolder records("curbside-bench-reload");
    if (records.path.empty()) state.SkipWithError("no temporary folder");
    const fs::path record = records.file("load-checks.json");
    if (laterStart && !gameEngine(record)->loadSceneNow(scene).empty()) state.SkipWithError("the recording load failed");
    auto engine = gameEngine(record);
    if (const std::string error = engine->loadSceneNow(scene); !error.empty()) state.SkipWithError(error.c_str());
    engine->runFrame();
    for (auto _ : state) {
        const std::string error = engine->loadSceneNow(scene);
        if (!error.empty()) state.SkipWithError(error.c_str());
        // The first frame shows the chosen level: part of what a load costs.
        engine->runFrame();
    }
}

void BM_ReloadGamePlay(benchmark::State& state) { reload(state, "GamePlay", state.range(0) != 0); }
BENCHMARK(BM_ReloadGamePlay)->ArgName("laterStart")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_ReloadRouteScene(benchmark::State& state) { reload(state, "GamePlayNewP", state.range(0) != 0); }
BENCHMARK(BM_ReloadRouteScene)->ArgName("laterStart")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
