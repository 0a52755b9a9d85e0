#pragma once
// The headless engine on the game's own assets, with helpers for the menu
// screens: press buttons, read labels, look at banners.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/Preferences.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "support/EngineFixture.h"

namespace cs::test {

class FrontendFixture : public EngineFixture {
protected:
    void SetUp() override { restart(); }
    // A fresh run on an empty store.
    void restart() { startEngine(EngineOptions{}); }

    // Loads the scene and runs its first frame.
    void load(const std::string& scene) {
        EngineFixture::load(scene);
        if (!HasFatalFailure()) engine->runFrame();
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
};

}  // namespace cs::test
