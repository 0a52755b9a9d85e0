// Runtime overheads: loading a large scene and running a frame full of
// components and timed sequences.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/Fields.h"
#include "platform/Log.h"

namespace {

// A typical small behaviour: a few fields, a per-frame update and a blinking sequence.
class BenchBlinker : public cs::Component {
public:
    // The scene file can set only these three fields, under these names. phase and withSequence
    // stay at their defaults on loaded objects, so each loaded blinker starts its sequence.
    void declare(cs::Fields& f) override {
        f.field("period", period);
        f.field("target", target);
        f.field("count", count);
    }
    void start() override {
        if (withSequence) startSequence("blink", blink());
    }
    void update() override { phase += runtime().deltaTime(); }
    // Never returns, so a started sequence stays live and costs the scheduler a wait per blinker.
    // With period 0.5 it counts about twice a second and is suspended in between.
    cs::Sequence blink() {
        for (;;) {
            co_await cs::waitSeconds(period);
            ++count;
        }
    }
    float period = 0.5f;
    float phase = 0.0f;
    int count = 0;
    bool withSequence = true;
    cs::SceneObject* target = nullptr;
};

// The scene names built-in types and the blinker.
void registerComponents() {
    cs::ComponentRegistry& registry = cs::ComponentRegistry::process();
    cs::registerEngineComponents(registry);
    registry.add<BenchBlinker>("BenchBlinker");
}

// Builds objects / 20 root groups of 20 items each. For 2000 that is 100 groups and 2000 items, so
// 2100 scene objects and 6000 components in all. The division drops a remainder: 50 gives 40
// items, and anything below 20 gives an empty scene.
std::filesystem::path writeScene(int objects) {
    const auto dir = std::filesystem::temp_directory_path() / "curbside-bench-assets";
    std::filesystem::create_directories(dir / "scenes");
    nlohmann::json roots = nlohmann::json::array();
    for (int g = 0; g < objects / 20; ++g) {
        nlohmann::json group = {{"name", "Group" + std::to_string(g)}, {"children", nlohmann::json::array()}};
        for (int i = 0; i < 20; ++i) {
            // Each item's target names its own parent group, so the load also has a reference by
            // name to deal with for every item.
            group["children"].push_back(
                {{"name", "Item" + std::to_string(i)},
                 {"position", {i, 0, g}},
                 {"components",
                  {{{"type", "BenchBlinker"}, {"period", 0.5}, {"target", "Group" + std::to_string(g)}},
                   {{"type", "BoxCollider"}, {"size", {1, 1, 1}}},
                   {{"type", "MeshRenderer"}, {"mesh", "box"}, {"color", {1, 0, 0, 1}}}}}});
        }
        roots.push_back(group);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the caller loads it.
    std::ofstream(dir / "scenes" / "Big.json") << nlohmann::json{{"objects", roots}}.dump();
    return dir;
}

void BM_LoadScene2000Objects(benchmark::State& state) {
    cs::setLogEcho(false);
    registerComponents();
    const auto dir = writeScene(2000);
    cs::EngineOptions options;
    options.assetDir = dir;
    // Built once outside the timed loop, so an iteration measures the load alone, repeated on the
    // same engine.
    cs::Engine engine(std::move(options));
    for (auto _ : state) {
        const std::string error = engine.loadSceneNow("Big");
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

void BM_Frame1000ComponentsAnd1000Sequences(benchmark::State& state) {
    cs::setLogEcho(false);
    cs::Engine engine;
    auto& root = engine.graph().createRoot("Root");
    for (int i = 0; i < 1000; ++i) root.addChild("O" + std::to_string(i)).add<BenchBlinker>();
    engine.graph().wakeRoots({&root});
    // One untimed frame keeps first-frame work out of the figures.
    engine.runFrame();
    for (auto _ : state) engine.runFrame();
    // Read after the timed frames; blink() never ends, so this should report 1000, one for each
    // child.
    state.counters["sequences"] = static_cast<double>(engine.scheduler().liveSequences());
}
BENCHMARK(BM_Frame1000ComponentsAnd1000Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
