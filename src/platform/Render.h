#pragma once
// What game code sets on the renderer: materials and their properties, mesh
// renderers, cameras, the light, particle bursts, stand-in shadows and the
// scene's sky and ambient settings. Each drawing component keeps a place in
// the renderer while it is shown and tells it when its look changes.
#include <cstdint>
#include <map>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cs {

class Material {
public:
    Material() = default;
    Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {}
    const std::string& name() const { return name_; }
    const std::string& shader() const { return shader_; }  // "lit", "unlit", "sky", "snow", "dissolve"
    Vec4 color{1.0f};
    std::string texture;
    float getFloat(const std::string& property) const;
    void setFloat(const std::string& property, float value) { floats_[property] = value; }
    bool hasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    const std::map<std::string, float>& floats() const { return floats_; }

private:
    std::string name_;
    std::string shader_ = "lit";
    std::map<std::string, float> floats_;
};

class RenderWorld;

// A drawing component's place in the renderer, handed out by the engine's
// render world; given up when it goes.
class RenderProxy {
public:
    RenderProxy() = default;
    RenderProxy(RenderProxy&& other) noexcept;
    RenderProxy& operator=(RenderProxy&& other) noexcept;
    RenderProxy(const RenderProxy&) = delete;
    RenderProxy& operator=(const RenderProxy&) = delete;
    ~RenderProxy() { reset(); }
    void reset();
    explicit operator bool() const { return world_ != nullptr; }
    RenderWorld* world() const { return world_; }
    std::uint32_t id() const { return id_; }

private:
    friend class RenderWorld;
    RenderProxy(RenderWorld& world, std::uint32_t id) : world_(&world), id_(id) {}

    RenderWorld* world_ = nullptr;
    std::uint32_t id_ = 0;
};

class MeshRenderer : public Component {
public:
    void declare(Fields& f) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    // "box", "cylinder", "wheel", "plane", "cone", "sphere", or a model file.
    // Shape, size, offset and castShadow are read each time it is shown.
    std::string mesh = "box";
    Vec3 size{1.0f};
    Vec3 offset{0.0f};
    // The object's own copy of its scene material: changing it changes only
    // this object.
    const Material& material() const { return instance_; }
    void setMaterial(const Material& material);
    void setColor(const Vec4& color);
    Material* sharedMaterial = nullptr;
    bool castShadow = true;

private:
    Material instance_;
    RenderProxy proxy_;
    bool colorOverridden_ = false;
    Vec4 colorOverride_{1.0f};
};

class Camera : public Component {
public:
    void declare(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 800.0f;
    int depth = 0;              // of the active cameras, the highest depth is shown
    std::string targetTexture;  // when set, renders into that texture instead

private:
    RenderProxy proxy_;
};

class Light : public Component {
public:
    void declare(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    Vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    bool shadows = true;

private:
    RenderProxy proxy_;
};

// A burst of simple particles (confetti, sparks, exhaust puffs), shown while
// the object is active: they fly out of it, fall and shrink, and start over
// after their lifetime. A white colour means confetti of mixed colours.
class ParticleEffect : public Component {
public:
    void declare(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    Vec4 color{1.0f};
    int count = 60;
    float speed = 4.0f;
    float lifetime = 2.0f;

private:
    RenderProxy proxy_;
    double startTime_ = 0.0;
    bool started_ = false;
    unsigned seed_ = 1;
};

// A soft dark patch on the ground under the object, pushed away from the
// sun: it stands in for the shadow map where there is none (the software
// profile), so that a car does not seem to float.
class BlobShadow : public Component {
public:
    void declare(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    Vec2 size{2.5f, 4.7f};  // across and along the object, metres
    float height = 0.7f;    // of the object's middle, for how far the patch falls from it
    float opacity = 0.45f;

private:
    RenderProxy proxy_;
};

enum class AmbientMode { Flat, Gradient, Skybox };

class RenderSettings {
public:
    virtual ~RenderSettings() = default;
    virtual Material* sky() const = 0;
    virtual void setSky(Material* material) = 0;
    virtual AmbientMode ambientMode() const = 0;
    virtual void setAmbientMode(AmbientMode mode) = 0;
    virtual Vec4 ambientColor() const = 0;
    virtual void setAmbientColor(const Vec4& color) = 0;
};

}  // namespace cs
