#pragma once
// The runtime behind the platform interfaces: owns the scene graph, the
// scheduler, the services and the frame loop.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/Scheduler.h"
#include "engine/physics/BodyRegistry.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneGraph.h"
#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Preferences.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Vehicle.h"

namespace cs {

struct SceneSettings;
class SceneLoader;

struct EngineOptions {
    bool headless = true;
    double headlessFrameTime = 1.0 / 60.0;
    std::filesystem::path assetDir = CURBSIDE_ASSET_DIR;
    std::unique_ptr<Preferences> prefs;        // default: in memory
    std::unique_ptr<AudioSystem> audio;        // default: silent
    std::unique_ptr<AppServices> app;          // default: records links
    std::unique_ptr<AdService> ads;            // default: the local ad service
    // Hidden levels are made when first shown; off, every object at load
    // (tests compare the two).
    bool deferHiddenLevels = true;
    // Where the verdicts of hidden-level checks are kept between runs (beside
    // the saved progress); empty, every run checks its first load of each
    // scene in full.
    std::filesystem::path checkRecordFile;
};

class SceneRenderSettings final : public RenderSettings {
public:
    Material* sky() const override { return sky_; }
    void setSky(Material* m) override { sky_ = m; }
    AmbientMode ambientMode() const override { return mode_; }
    void setAmbientMode(AmbientMode m) override { mode_ = m; }
    Vec4 ambientColor() const override { return color_; }
    void setAmbientColor(const Vec4& c) override { color_ = c; }
    Vec3 lightDirection{-0.4f, -1.0f, -0.3f};
    Vec4 fogColor{0.7f, 0.8f, 0.9f, 1.0f};

private:
    Material* sky_ = nullptr;
    AmbientMode mode_ = AmbientMode::Flat;
    Vec4 color_{0.45f, 0.47f, 0.52f, 1.0f};
};

class Engine final : public Runtime {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runtime
    float deltaTime() const override { return deltaTime_; }
    float unscaledDeltaTime() const override { return unscaledDelta_; }
    double time() const override { return time_; }
    float timeScale() const override { return timeScale_; }
    void setTimeScale(float scale) override;
    std::uint64_t frameCount() const override { return frame_; }
    void loadScene(std::string_view name) override;
    const std::string& sceneName() const override { return sceneName_; }
    bool sceneExists(std::string_view name) const override;
    std::filesystem::path assetPath(std::string_view relative) const override;
    SceneObject* findWithTag(std::string_view tag) const override { return graph_.findWithTag(tag); }
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const override { return graph_.findAllWithTag(tag); }
    SceneObject* find(std::string_view path) const override { return graph_.find(path); }
    Component* findComponent(std::string_view typeName) const override;
    void forEachObject(const std::function<void(SceneObject&)>& visit) const override { graph_.forEachObject(visit); }
    Material* material(std::string_view name) const override;
    Preferences& prefs() override { return *prefs_; }
    AudioSystem& audio() override { return *audio_; }
    AppServices& app() override { return *app_; }
    AdService& ads() override { return *ads_; }
    RenderSettings& render() override { return render_; }
    SceneRenderSettings& sceneRender() { return render_; }
    // What the drawing components have handed the renderer.
    RenderWorld& renderWorld() { return renderWorld_; }
    const RenderWorld& renderWorld() const { return renderWorld_; }
    // The bodies and colliders the scene's objects have handed the physics.
    physics::BodyRegistry& bodyRegistry() { return bodyRegistry_; }
    DrivingControlSettings& drivingControls() override { return drivingControls_; }
    bool headless() const override { return headless_; }

    // Engine side
    // Loads a scene at once (no frame runs). Returns an error text or "".
    std::string loadSceneNow(std::string_view name);
    // Runs one frame of the given real duration (headless: the fixed frame time).
    void runFrame(double unscaledDelta);
    void runFrame() { runFrame(headlessFrameTime_); }
    double headlessFrameTime() const { return headlessFrameTime_; }
    // The error of the last scene load that was refused ("" when it worked).
    const std::string& lastLoadError() const { return lastLoadError_; }
    // Application pause and resume notifications, to every live component.
    void notifyApplicationPause(bool paused);

    void addSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // Per-phase frame times; off unless `--profile` turned it on.
    FrameProfiler& profiler() { return profiler_; }
    SceneGraph& graph() { return graph_; }
    const SceneGraph& graph() const { return graph_; }
    // The active player car (see findActivePlayerCar). Cameras, controls and
    // the UI ask for it every frame; it only changes with the scene's
    // structure, so the search runs again only then.
    CarController* activePlayerCar() const;
    Scheduler& scheduler() { return scheduler_; }
    const std::filesystem::path& assetDir() const { return assetDir_; }
    std::filesystem::path scenePath(std::string_view name) const;
    double physicsAlpha() const { return physicsAccumulator_ / kFixedStep; }  // for drawing between steps
    void replaceAds(std::unique_ptr<AdService> ads) { ads_ = std::move(ads); }
    void replaceAudio(std::unique_ptr<AudioSystem> audio) { audio_ = std::move(audio); }
    void replaceApp(std::unique_ptr<AppServices> app) { app_ = std::move(app); }

private:
    void applySettings(const SceneSettings& settings);
    void runPhysics();
    void finishFrame();
    void applyPendingLoad();

    bool headless_;
    double headlessFrameTime_;
    std::filesystem::path assetDir_;
    bool deferHiddenLevels_;
    std::filesystem::path checkRecordFile_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<AdService> ads_;
    SceneRenderSettings render_;
    DrivingControlSettings drivingControls_;
    // Before the graph: components still hold proxies while it is torn down.
    RenderWorld renderWorld_;
    physics::BodyRegistry bodyRegistry_;
    SceneGraph graph_;
    std::unique_ptr<SceneLoader> loader_;  // kept: it reuses what it parsed when a scene is loaded again
    Scheduler scheduler_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<std::unique_ptr<Material>> retiredMaterials_;

    std::string sceneName_;
    std::optional<std::string> pendingScene_;
    std::string lastLoadError_;
    float deltaTime_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    double scaledDelta_ = 0.0;  // full precision, for the clocks
    double time_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frame_ = 0;
    double physicsAccumulator_ = 0.0;
    FrameProfiler profiler_;
    mutable std::uint64_t playerCarVersion_ = 0;
    mutable CarController* playerCar_ = nullptr;
};

}  // namespace cs
