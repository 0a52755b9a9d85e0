/*
 * Runs the game frame by frame and swaps scenes. runFrame goes through input, fixed physics steps,
 * updates, sequences, late updates, audio and the systems' frame end, in that order, then destroys
 * objects and applies a requested scene load. loadScene therefore only records a name, while
 * loadSceneNow does the swap at once. Systems are told before a scene goes and after the new one
 * is awake.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/headless/NullBackends.h"
#include "engine/loader/SceneLoader.h"
#include "engine/prefs/PreferencesInstall.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace cs {

namespace {
// Not owned. current() dereferences it unchecked, so callers need exists() first when no engine
// may be there.
Runtime* gCurrent = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

Runtime& Runtime::current() { return *gCurrent; }
bool Runtime::exists() { return gCurrent != nullptr; }
void Runtime::setCurrent(Runtime* r) { gCurrent = r; }

// The default ad service is built on *prefs_, so prefs_ must stay declared before ads_ in the
// class.
Engine::Engine(EngineOptions options)
    : headless_(options.headless),
      headlessFrameTime_(options.headlessFrameTime),
      assetDir_(std::move(options.assetDir)),
      deferHiddenLevels_(options.deferHiddenLevels),
      checkRecordFile_(std::move(options.checkRecordFile)),
      prefs_(options.prefs ? std::move(options.prefs) : makeMemoryPreferences()),
      audio_(options.audio ? std::move(options.audio) : makeSilentAudio()),
      app_(options.app ? std::move(options.app) : makeRecordingApp()),
      ads_(options.ads ? std::move(options.ads) : makeLocalAds(*prefs_)) {
    setCurrent(this);
    PreferencesInstall::install(prefs_.get());
    // The scheduler must drop its work for a component once that component is removed.
    graph_.onComponentRemoved = [this](Component& c) { scheduler_.forget(c); };
}

Engine::~Engine() {
    // Systems hear of the unloading while the scene's objects still exist, and the engine stays
    // current until the end so that teardown hooks can reach it.
    for (auto& s : systems_) s->sceneUnloading(*this);
    graph_.unloadScene();
    // Survivors go too, without ceremony.
    systems_.clear();
    PreferencesInstall::uninstall();
    if (gCurrent == this) setCurrent(nullptr);
}

void Engine::addSystem(std::unique_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

void Engine::setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

std::filesystem::path Engine::scenePath(std::string_view name) const {
    return assetDir_ / "scenes" / (std::string(name) + ".json");
}

std::filesystem::path Engine::assetPath(std::string_view relative) const {
    return assetDir_ / std::filesystem::path(relative);
}

bool Engine::sceneExists(std::string_view name) const {
    // Names with separators or ".." are refused before a path is built from them. The error_code
    // overload makes a failed file check return false instead of throwing.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(scenePath(name), ec);
}

void Engine::loadScene(std::string_view name) {
    if (!sceneExists(name)) {
        lastLoadError_ = "unknown scene '" + std::string(name) + "'";
        logError(lastLoadError_);
        return;
    }
    // The last valid request in a frame wins; an unknown name returns above and leaves an earlier
    // request standing.
    pendingScene_ = std::string(name);
}

Component* Engine::findComponent(std::string_view typeName) const {
    Component* found = nullptr;
    for (Component* c : graph_.liveComponents()) {
        if (c && c->typeName() == typeName && !c->object().destroyPending()) {
            found = c;
            break;
        }
    }
    return found;
}

Material* Engine::material(std::string_view name) const {
    for (const auto& m : materials_)
        if (m->name() == name) return m.get();
    return nullptr;
}

std::string Engine::loadSceneNow(std::string_view name) {
    if (!sceneExists(name)) return "unknown scene '" + std::string(name) + "'";
    if (!loader_) {
        loader_ = std::make_unique<SceneLoader>(assetDir_, graph_, checkRecordFile_);
        loader_->setDeferHidden(deferHiddenLevels_);
    }
    std::string error;
    auto loaded = loader_->loadScene(std::string(name), error);
    // The new scene is read in full before the old one is touched, so a refused load leaves the
    // current scene running.
    if (!loaded) {
        logError("scene '" + std::string(name) + "' refused: " + error);
        return error;
    }
    for (auto& s : systems_) s->sceneUnloading(*this);
    graph_.unloadScene();
    // Materials of the old scene stay alive one more load, in case a
    // survivor still points at one.
    retiredMaterials_ = std::move(materials_);
    materials_ = std::move(loaded->materials);
    applySettings(loaded->settings);
    sceneName_ = std::string(name);
    std::vector<SceneObject*> fresh;
    // Plain pointers are collected first because the next line moves ownership of the roots into
    // the graph.
    for (auto& r : loaded->roots) fresh.push_back(r.get());
    graph_.adoptRoots(std::move(loaded->roots));
    // Waking comes after the materials, settings, name and roots are in place, so awake code sees
    // the new scene.
    graph_.wakeRoots(fresh);
    for (auto& s : systems_) s->sceneLoaded(*this);
    lastLoadError_.clear();
    return {};
}

void Engine::applySettings(const SceneSettings& settings) {
    // Starts from the defaults, so nothing the old scene set carries over.
    render_ = SceneRenderSettings{};
    render_.setSky(settings.sky);
    if (settings.ambientMode) render_.setAmbientMode(*settings.ambientMode);
    if (settings.ambientColor) render_.setAmbientColor(*settings.ambientColor);
    if (settings.lightDirection) render_.lightDirection = *settings.lightDirection;
}

void Engine::runPhysics() {
    physicsAccumulator_ += scaledDelta_;
    int steps = 0;
    // The small tolerance counts a step that rounding left just short, so the accumulator can end
    // slightly below zero.
    while (physicsAccumulator_ + 1e-9 >= kFixedStep && steps < kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= kFixedStep;
        ++steps;
        {
            const PhaseTimer timer(profiler_, FramePhase::Update);
            graph_.runHook(FrameHook::FixedUpdate);
        }
        const PhaseTimer timer(profiler_, FramePhase::Physics);
        for (auto& s : systems_) s->physicsStep(*this, kFixedStep);
    }
    // After a capped frame at most one step of debt is kept: if three steps are still owed, two
    // are dropped, so slow frames don't pile up work.
    if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, static_cast<double>(kFixedStep));
}

void Engine::runFrame(double unscaledDelta) {
    profiler_.beginFrame();
    // A frame of 0.25 s counts as 0.1; at a time scale of 0.5 the game then advances 0.05.
    const double clamped = std::clamp(unscaledDelta, 0.0, 0.1);
    scaledDelta_ = clamped * static_cast<double>(timeScale_);
    unscaledDelta_ = static_cast<float>(clamped);
    deltaTime_ = static_cast<float>(scaledDelta_);
    // The first frame runs at time 0.
    if (frame_ > 0) time_ += scaledDelta_;
    ++frame_;
    {
        const PhaseTimer timer(profiler_, FramePhase::Input);
        for (auto& s : systems_) s->frameBegin(*this);
    }
    runPhysics();
    {
        const PhaseTimer timer(profiler_, FramePhase::Update);
        graph_.runPendingStarts();
        graph_.runHook(FrameHook::Update);
    }
    {
        const PhaseTimer timer(profiler_, FramePhase::Sequences);
        scheduler_.tick(time_, frame_);
    }
    {
        const PhaseTimer timer(profiler_, FramePhase::LateUpdate);
        // Run a second time for components that appeared during Update or the sequences.
        graph_.runPendingStarts();
        graph_.runHook(FrameHook::LateUpdate);
    }
    {
        const PhaseTimer timer(profiler_, FramePhase::Audio);
        // Takes the unscaled time, so audio keeps advancing at a time scale of 0.
        audio_->update(clamped);
    }
    // The UI and the window time their own parts of the frame's end.
    for (auto& s : systems_) s->frameEnd(*this);
    {
        const PhaseTimer timer(profiler_, FramePhase::SceneChanges);
        finishFrame();
    }
    profiler_.endFrame();
}

void Engine::finishFrame() {
    graph_.processDestroys();
    applyPendingLoad();
}

void Engine::applyPendingLoad() {
    if (!pendingScene_) return;
    const std::string name = *pendingScene_;
    // Cleared before loading, so a request made while the new scene wakes is kept for the next
    // frame.
    pendingScene_.reset();
    lastLoadError_ = loadSceneNow(name);
}

void Engine::notifyApplicationPause(bool paused) {
    graph_.forEachLive([paused](Component& c) { c.onApplicationPause(paused); });
}

CarController* Engine::activePlayerCar() const {
    const std::uint64_t version = graph_.structureVersion();
    // The cached car, or the cached lack of one, holds until the graph's structure version
    // changes. Tagged objects without a CarController are passed over.
    if (version != playerCarVersion_) {
        playerCar_ = nullptr;
        for (SceneObject* o : graph_.activeWithTag("Player"))
            if ((playerCar_ = o->get<CarController>())) break;
        playerCarVersion_ = version;
    }
    return playerCar_;
}

}  // namespace cs
