#pragma once
// Draws the 3D scene: mesh renderers batched by shape and drawn instanced
// with their material instances, one directional light with a shadow map,
// the scene's sky, and particle bursts. Cameras with a target texture draw
// into it first; then the shown camera draws to the screen.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/window/GlObjects.h"
#include "engine/window/MeshData.h"
#include "engine/window/Shaders.h"
#include "engine/window/Textures.h"
#include "platform/Math.h"

namespace cs {

class Engine;
class Camera;
class ParticleEffect;

class SceneRenderer {
public:
    SceneRenderer(ShaderDialect dialect, TextureLibrary& textures);
    // Empty when the renderer is ready; otherwise what failed.
    const std::string& error() const { return error_; }

    // Gathers this frame's instances and renders offscreen camera targets and
    // the shadow map. Call once a frame before drawScreen.
    void prepare(Engine& engine);
    // The shown camera (the highest depth of the active cameras without a
    // target) into the default framebuffer; false when there is none.
    bool drawScreen(Engine& engine, int width, int height);
    std::size_t instanceCount() const { return instanceCount_; }

private:
    struct Instance {
        Mat4 model;
        Vec4 color;
        Vec4 params;  // snow, cutoff, unlit, textured
    };
    struct GroupKey {
        MeshShape shape;
        GLuint texture;
        bool transparent;
        bool dissolve;     // may discard: drawn with the dissolve programs
        bool castsShadow;
        bool operator==(const GroupKey&) const = default;
    };
    struct Group {
        GroupKey key;
        std::vector<Instance> items;
    };
    struct GpuMesh {
        gl::VertexArray vao;
        gl::Buffer vertices;
        gl::Buffer indices;
        gl::Buffer instances;
        GLsizei indexCount = 0;
        std::size_t capacity = 0;
    };
    struct View {
        Mat4 view;
        Mat4 projection;
        Vec3 position;
    };
    struct Lighting {
        Vec3 toLight{0, 1, 0};
        Vec3 color{1};
        Vec3 ambient{0.4f};
        float hemisphere = 1.0f;
        bool shadows = true;
        Vec3 zenith{0.3f, 0.55f, 0.9f};
        Vec3 horizon{0.8f, 0.88f, 0.95f};
        Vec3 ground{0.4f, 0.42f, 0.4f};
        float skyRotation = 0.0f;  // radians
        GLuint skyTexture = 0;
    };

    void buildMeshes();
    void collect(Engine& engine);
    void collectParticles(Engine& engine);
    void addParticles(const ParticleEffect& effect, double age, unsigned seed);
    void readLighting(Engine& engine);
    void uploadInstances();
    void renderShadowMap(const View& focus);
    void drawView(const View& v, int width, int height);
    void setSceneUniforms(const gl::Program& program, const View& v);
    void drawGroups(bool transparent);
    std::vector<Instance>& groupFor(const GroupKey& key);
    void drawSky(const View& v);
    static View viewOf(const Camera& camera, float aspect);

    ShaderDialect dialect_;
    TextureLibrary& textures_;
    std::string error_;
    gl::Program scene_, sceneDissolve_, shadow_, shadowDissolve_, sky_;
    std::array<GpuMesh, kMeshShapeCount> meshes_;
    gl::VertexArray skyVao_;
    gl::Buffer skyBuffer_;
    gl::Framebuffer shadowFbo_;
    gl::Texture shadowMap_;
    Mat4 lightViewProj_{1.0f};
    std::vector<Group> groups_;
    std::vector<std::size_t> groupOffsets_;  // first instance of each group in its mesh's buffer
    Lighting lighting_;
    std::map<const ParticleEffect*, double> particleStarts_;
    std::vector<std::string> warnedMeshes_;
    std::size_t instanceCount_ = 0;
};

}  // namespace cs
