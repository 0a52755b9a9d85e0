// Preference store figures: a cached read (must be well under 100 ns) and a
// durable write (must be at most 2 ms), on a file under /tmp.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFolder.h"
#include "engine/prefs/SqlitePreferences.h"
#include "platform/MemoryPreferences.h"

namespace {

struct BenchDir : BenchFolder {
    BenchDir() : BenchFolder("curbside-bench-prefs") {}
};

// A store with the keys of a played game (about 120), the read key among them.
void fill(cs::Preferences& p) {
    for (int i = 1; i <= 20; ++i) p.setInt("Lv" + std::to_string(i), 1);
    for (int i = 1; i <= 30; ++i) p.setInt("Lv01" + std::to_string(i), 1);
    for (int i = 0; i < 60; ++i) p.setInt("gun" + std::to_string(i), i % 2);
    p.setInt("Total_Cash", 123456);
    p.setFloat("music", 1.0f);
    p.setText("SavedDate", "03/09/2025 07:05:00");
}

void BM_SqliteCachedGetInt(benchmark::State& state) {
    BenchDir dir;
    cs::SqlitePreferences store(dir.path / "prefs.sqlite", {cs::SqlitePreferences::Durability::ProcessCrash});
    fill(store);
    const cs::Preferences& p = store;  // through the interface, as the game calls it
    for (auto _ : state) benchmark::DoNotOptimize(p.getInt("Total_Cash"));
}
BENCHMARK(BM_SqliteCachedGetInt);

void BM_SqliteCachedGetIntComposedKey(benchmark::State& state) {
    BenchDir dir;
    cs::SqlitePreferences store(dir.path / "prefs.sqlite", {cs::SqlitePreferences::Durability::ProcessCrash});
    fill(store);
    const cs::Preferences& p = store;
    int i = 0;
    const std::string keys[] = {"Lv1", "Lv7", "Lv013", "Lv0130", "gun42"};
    for (auto _ : state) benchmark::DoNotOptimize(p.getInt(keys[i++ % 5]));
}
BENCHMARK(BM_SqliteCachedGetIntComposedKey);

void BM_SqliteCachedHasKeyAbsent(benchmark::State& state) {
    BenchDir dir;
    cs::SqlitePreferences store(dir.path / "prefs.sqlite", {cs::SqlitePreferences::Durability::ProcessCrash});
    fill(store);
    const cs::Preferences& p = store;
    for (auto _ : state) benchmark::DoNotOptimize(p.hasKey("RemoveAds"));
}
BENCHMARK(BM_SqliteCachedHasKeyAbsent);

void BM_SqliteCachedGetText(benchmark::State& state) {
    BenchDir dir;
    cs::SqlitePreferences store(dir.path / "prefs.sqlite", {cs::SqlitePreferences::Durability::ProcessCrash});
    fill(store);
    const cs::Preferences& p = store;
    for (auto _ : state) benchmark::DoNotOptimize(p.getText("SavedDate"));
}
BENCHMARK(BM_SqliteCachedGetText);

void BM_MemoryGetInt(benchmark::State& state) {
    cs::MemoryPreferences store;
    fill(store);
    const cs::Preferences& p = store;
    for (auto _ : state) benchmark::DoNotOptimize(p.getInt("Total_Cash"));
}
BENCHMARK(BM_MemoryGetInt);

void durableWrite(benchmark::State& state, cs::SqlitePreferences::Durability durability) {
    BenchDir dir;
    cs::SqlitePreferences store(dir.path / "prefs.sqlite", {durability});
    fill(store);
    if (!store.isPersistent()) state.SkipWithError("store not persistent");
    std::int32_t v = 0;
    std::vector<double> us;
    us.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        store.setInt("Total_Cash", ++v);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    // The tail matters for "a durable write <= 2 ms": WAL checkpoints (every
    // 1000 pages) make some writes slower than the mean.
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["p50_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["max_us"] = us.back();
    }
}

// The default: WAL + synchronous=FULL, an fsync per write (power-loss safe).
void BM_SqliteDurableSetInt(benchmark::State& state) {
    durableWrite(state, cs::SqlitePreferences::Durability::PowerLoss);
}
BENCHMARK(BM_SqliteDurableSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For comparison: WAL + synchronous=NORMAL (kill-safe only).
void BM_SqliteProcessCrashSafeSetInt(benchmark::State& state) {
    durableWrite(state, cs::SqlitePreferences::Durability::ProcessCrash);
}
BENCHMARK(BM_SqliteProcessCrashSafeSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SqliteOpen(benchmark::State& state) {
    BenchDir dir;
    const auto file = dir.path / "prefs.sqlite";
    {
        cs::SqlitePreferences store(file);
        fill(store);
    }
    for (auto _ : state) {
        cs::SqlitePreferences store(file);
        benchmark::DoNotOptimize(store.size());
    }
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
