#pragma once
// What game code sets on the renderer: materials and their properties, mesh
// renderers, cameras, the light and the scene's sky and ambient settings.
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

class MeshRenderer : public Component {
public:
    void declare(Fields& f) override;
    void awake() override;
    // "box", "cylinder", "wheel", "plane", "cone", "sphere", or a model file.
    std::string mesh = "box";
    Vec3 size{1.0f};
    Vec3 offset{0.0f};
    // The object's own copy of its scene material: changing it changes only
    // this object.
    Material& material() { return instance_; }
    const Material& material() const { return instance_; }
    Material* sharedMaterial = nullptr;
    bool castShadow = true;

private:
    Material instance_;
    bool colorOverridden_ = false;
    Vec4 colorOverride_{1.0f};
};

class Camera : public Component {
public:
    void declare(Fields& f) override;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 800.0f;
    int depth = 0;              // of the active cameras, the highest depth is shown
    std::string targetTexture;  // when set, renders into that texture instead
};

class Light : public Component {
public:
    void declare(Fields& f) override;
    Vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    bool shadows = true;
};

// A burst of simple particles (confetti, sparks), shown while the object is active.
class ParticleEffect : public Component {
public:
    void declare(Fields& f) override;
    Vec4 color{1.0f};
    int count = 60;
    float speed = 4.0f;
    float lifetime = 2.0f;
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
