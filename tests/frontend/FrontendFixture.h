#pragma once
// An in-process headless engine on the game's own assets, with helpers for
// the menu screens: find objects, press buttons, read labels.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace cs::test {

class FrontendFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setLogEcho(false);
        takeLogLines();
        restart();
    }
    // A fresh run on an empty store.
    void restart() {
        engine.reset();
        engine = std::make_unique<Engine>(EngineOptions{});
        installCoreSystems(*engine);
    }
    void TearDown() override {
        engine.reset();
        setLogEcho(true);
    }

    void load(const std::string& scene) {
        ASSERT_EQ(engine->loadSceneNow(scene), "") << "scene " << scene;
        engine->runFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    // Runs frames until the given scaled time has passed at time scale 1.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    SceneObject& object(const std::string& path) {
        SceneObject* o = engine->find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string text(const std::string& path) {
        Label* l = object(path).get<Label>();
        if (!l) throw std::runtime_error("no label at " + path);
        return l->text();
    }
    // A finger taps the button; false when it is hidden or not interactable.
    bool press(const std::string& path) {
        Button* b = object(path).get<Button>();
        if (!b) throw std::runtime_error("no button at " + path);
        return b->tap();
    }
    float volume(const std::string& path) { return object(path).get<AudioSource>()->volume(); }
    bool playing(const std::string& path) { return object(path).get<AudioSource>()->isPlaying(); }
    bool banner(BannerCorner corner) { return engine->ads().bannerVisible(corner); }
    Preferences& prefs() { return engine->prefs(); }
    const std::string& scene() { return engine->sceneName(); }
    // True when some log line since the last call contains the text.
    static bool logged(const std::string& part) {
        for (const auto& line : takeLogLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace cs::test
