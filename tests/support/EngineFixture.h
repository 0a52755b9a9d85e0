#pragma once
// The in-process headless engine the tests run on: on a test asset folder
// (tests/data/<folder>), on a folder made for the test, or on the game's own
// assets. The log is kept quiet while a test runs.
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "platform/Audio.h"
#include "platform/Preferences.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace cs::test {

// A folder of tests/data, e.g. "engine".
inline std::filesystem::path testData(const std::string& folder) {
    return std::filesystem::path(CURBSIDE_TEST_DATA) / folder;
}

inline EngineOptions headlessOptions(const std::filesystem::path& assets) {
    EngineOptions options;
    options.headless = true;
    options.assetDir = assets;
    return options;
}

// An engine with the core systems (physics, UI, animation) running.
inline std::unique_ptr<Engine> makeEngine(EngineOptions options) {
    auto engine = std::make_unique<Engine>(std::move(options));
    installCoreSystems(*engine);
    return engine;
}

// Runs whole frames of the fixed headless frame time covering `seconds`.
inline void runSeconds(Engine& engine, double seconds) {
    const long frames = std::lround(seconds / engine.headlessFrameTime());
    for (long i = 0; i < frames; ++i) engine.runFrame();
}

// The object at a path; a test that names a missing one stops there.
inline SceneObject& objectAt(const Engine& engine, const std::string& path) {
    SceneObject* o = engine.find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

// An asset folder with an empty scene of each given name, for tests of the
// services that outlive scene loads.
class SceneFolder {
public:
    explicit SceneFolder(std::initializer_list<const char*> scenes) {
        for (const char* name : scenes)
            writeFile(dir_.path() / "scenes" / (std::string(name) + ".json"), R"({"objects": []})");
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

class EngineFixture : public ::testing::Test {
protected:
    // assetFolder is relative to tests/data, e.g. "engine".
    void startEngine(const std::string& assetFolder) {
        EngineOptions options;
        options.assetDir = testData(assetFolder);
        startEngine(std::move(options));
    }
    // A fresh engine in place of the running one; EngineOptions{} runs on the
    // game's own assets with an empty store.
    void startEngine(EngineOptions options) {
        engine.reset();
        engine = makeEngine(std::move(options));
    }
    void load(const std::string& scene) {
        const std::string error = engine->loadSceneNow(scene);
        ASSERT_EQ(error, "") << "scene " << scene;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    // Runs frames until the given scaled time has passed.
    void seconds(double s) { runSeconds(*engine, s); }
    // Runs frames until the scaled clock reaches t; the clock must be running.
    void runUntil(double t) {
        while (engine->time() < t - 1e-6) engine->runFrame();
    }
    void runFor(double s) { runUntil(engine->time() + s); }
    SceneObject& object(const std::string& path) const { return objectAt(*engine, path); }
    // Timeline checks: an object (a missing one fails the check, not the
    // program), whether it is shown, its label's text, its sound's volume.
    SceneObject& at(const std::string& path) const {
        SceneObject* o = engine->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool shown(const std::string& path) const { return at(path).activeSelf(); }
    std::string text(const std::string& path) const { return at(path).get<Label>()->text(); }
    float volume(const std::string& path) const { return at(path).get<AudioSource>()->volume(); }
    int pref(const std::string& key) const { return engine->prefs().getInt(key); }
    // True when some log line since the last look contains the text.
    static bool logged(const std::string& part) { return QuietLog::logged(part); }
    void TearDown() override { engine.reset(); }

    QuietLog quiet;  // outlives the engine, so its last words stay quiet too
    std::unique_ptr<Engine> engine;
};

}  // namespace cs::test
