#pragma once
// What game code sees of the running game: time, scenes, lookups and the
// platform services. There is one runtime per process; components reach it
// through Component::runtime() or Runtime::current().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class SceneObject;
class Component;
class Preferences;
class AudioSystem;
class AppServices;
class AdService;
class RenderSettings;
class Material;
class DrivingControlSettings;

class Runtime {
public:
    virtual ~Runtime() = default;
    static Runtime& current();
    static bool exists();

    // Time. Frame time is scaled by the global time scale; waits, physics and
    // animation follow the scaled clock.
    virtual float deltaTime() const = 0;
    virtual float unscaledDeltaTime() const = 0;
    virtual double time() const = 0;  // scaled seconds since start
    virtual float timeScale() const = 0;
    virtual void setTimeScale(float scale) = 0;
    virtual std::uint64_t frameCount() const = 0;
    static constexpr float kFixedStep = 0.02f;

    // Scenes. A load takes effect at the end of the current frame; an unknown
    // scene is logged and the current one stays.
    virtual void loadScene(std::string_view name) = 0;
    virtual const std::string& sceneName() const = 0;
    virtual bool sceneExists(std::string_view name) const = 0;
    // A file of the game's assets folder, e.g. assetPath("settings/links.json").
    virtual std::filesystem::path assetPath(std::string_view relative) const = 0;

    // Lookups over the live scene (survivors included). Tag lookups see only
    // active objects that are not being removed.
    virtual SceneObject* findWithTag(std::string_view tag) const = 0;
    virtual std::vector<SceneObject*> findAllWithTag(std::string_view tag) const = 0;
    virtual SceneObject* find(std::string_view path) const = 0;
    // The first live, awake component of a registered type.
    virtual Component* findComponent(std::string_view typeName) const = 0;
    // Every object of the scene; a hidden level never shown yet may not be
    // made yet, and is then not visited.
    virtual void forEachObject(const std::function<void(SceneObject&)>& visit) const = 0;
    virtual Material* material(std::string_view name) const = 0;

    // Services.
    virtual Preferences& prefs() = 0;
    virtual AudioSystem& audio() = 0;
    virtual AppServices& app() = 0;
    virtual AdService& ads() = 0;
    virtual RenderSettings& render() = 0;
    virtual DrivingControlSettings& drivingControls() = 0;
    virtual bool headless() const = 0;

protected:
    static void setCurrent(Runtime* runtime);
};

}  // namespace cs
