#pragma once
// Draws the 3D scene: mesh renderers batched by shape, level of detail and
// material and drawn instanced, one directional light with a shadow map, the
// scene's sky, and particle bursts. Each view keeps only what its frustum
// holds and picks coarser meshes for shapes that cover few pixels. Cameras
// with a target texture draw into it first; then the shown camera draws to
// the screen, on software rasterisers at a reduced resolution that is scaled
// up (the UI on top stays at full resolution).
//
// Moving physics bodies, and whatever rides on them, are drawn between their
// last two physics poses so that a 50 Hz simulation moves smoothly on a
// 60 Hz display; game code keeps seeing the physics pose.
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
class PhysicsSystem;
class SceneObject;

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

    // Instances drawn by the last screen view (after culling).
    std::size_t instanceCount() const { return instanceCount_; }
    // Fraction of the window's width and height the 3D view is drawn at.
    float resolutionScale() const { return resolutionScale_; }
    void setResolutionScale(float scale);
    // How many times the shadow map has been drawn: it is kept as long as
    // the light and every shadow caster stay where they were.
    std::size_t shadowRenders() const { return shadowRenders_; }

private:
    struct Instance {
        Mat4 model;
        Vec4 color;
        Vec4 params;  // snow, cutoff, unlit, textured
    };
    struct BatchKey {
        MeshShape shape;
        GLuint texture;
        bool transparent;
        bool dissolve;  // may discard: drawn with the dissolve programs
        int detail;
        bool operator==(const BatchKey&) const = default;
    };
    // One mesh renderer or particle of this frame, with its bounds.
    struct Item {
        Instance instance;
        BatchKey key;  // detail is chosen per view
        Vec3 centre;
        float bound;   // radius of a sphere around the whole shape
        float round;   // radius of its round outline, for the level of detail
        bool castsShadow;
    };
    struct Batch {
        BatchKey key;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    // What one view draws: batches over one instance buffer.
    struct DrawList {
        std::vector<Batch> batches;
        std::vector<Instance> instances;
        std::vector<std::pair<std::size_t, std::size_t>> picks;  // (batch, item), scratch
        gl::Buffer buffer;
    };
    struct GpuMesh {
        gl::VertexArray vao;
        gl::Buffer vertices;
        gl::Buffer indices;
        GLsizei indexCount = 0;
    };
    struct View {
        Mat4 view;
        Mat4 projection;
        Vec3 position;
        float pixelsPerUnit;  // at distance 1 (perspective) or anywhere (orthographic)
        bool orthographic = false;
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
    struct Offscreen {
        gl::Framebuffer framebuffer;
        gl::Texture color;
        gl::Texture depth;
        int width = 0;
        int height = 0;
    };

    void buildMeshes();
    void collect(Engine& engine);
    void addMesh(SceneObject& o, const PhysicsSystem* physics, float alpha);
    void addParticles(const ParticleEffect& effect, const Mat4& origin, double age, unsigned seed);
    void readLighting(Engine& engine, const SceneObject* light);
    void buildDrawList(DrawList& list, const View& v, bool shadowCasters);
    void upload(DrawList& list);
    void renderShadowMap(const View& focus);
    void drawView(const View& v, int width, int height, DrawList& list);
    void setSceneUniforms(const gl::Program& program, const View& v);
    void drawBatches(const DrawList& list, bool transparent, bool shadowPass);
    void drawSky(const View& v);
    bool prepareOffscreen(int width, int height);
    View viewOf(const Camera& camera, float aspect, int heightPixels) const;

    ShaderDialect dialect_;
    TextureLibrary& textures_;
    std::string error_;
    gl::Program scene_, sceneDissolve_, shadow_, shadowDissolve_, sky_;
    std::array<std::array<GpuMesh, kMeshDetailCount>, kMeshShapeCount> meshes_;
    gl::VertexArray skyVao_;
    gl::Buffer skyBuffer_;
    gl::Framebuffer shadowFbo_;
    gl::Texture shadowMap_;
    int shadowSize_ = 1024;
    Mat4 lightViewProj_{1.0f};
    // What the shadow map holds now, to tell whether it must be drawn again.
    std::vector<Instance> shadowDrawn_;
    Mat4 shadowDrawnMatrix_{0.0f};
    bool shadowValid_ = false;
    std::size_t shadowRenders_ = 0;
    Offscreen offscreen_;
    float resolutionScale_ = 1.0f;

    std::vector<Item> items_;
    std::vector<std::size_t> orderScratch_, cursorScratch_;
    std::vector<Batch> batchScratch_;
    DrawList shadowList_, screenList_, targetList_;
    Lighting lighting_;
    const Camera* screenCamera_ = nullptr;
    std::vector<const Camera*> targetCameras_;
    const PhysicsSystem* physics_ = nullptr;
    float alpha_ = 1.0f;
    std::map<const ParticleEffect*, double> particleStarts_, particleSeen_;
    std::vector<std::string> warnedMeshes_;
    std::size_t instanceCount_ = 0;
};

}  // namespace cs
