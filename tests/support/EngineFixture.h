#pragma once
// An in-process headless engine on a test asset folder.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "platform/Log.h"

namespace cs::test {

class EngineFixture : public ::testing::Test {
protected:
    // assetFolder is relative to tests/data, e.g. "engine".
    void startEngine(const std::string& assetFolder) {
        setLogEcho(false);
        takeLogLines();
        EngineOptions options;
        options.assetDir = std::string(CURBSIDE_TEST_DATA) + "/" + assetFolder;
        engine = std::make_unique<Engine>(std::move(options));
        installCoreSystems(*engine);
    }
    void load(const std::string& scene) {
        const std::string error = engine->loadSceneNow(scene);
        ASSERT_EQ(error, "") << "scene " << scene;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    // Runs frames until the given scaled time has passed.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    void TearDown() override {
        engine.reset();
        setLogEcho(true);
    }
    std::unique_ptr<Engine> engine;
};

}  // namespace cs::test
