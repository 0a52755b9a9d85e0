#pragma once
// Draws the 3D scene: mesh renderers batched by shape, level of detail and
// material and drawn instanced, one directional light with a shadow map, the
// scene's sky, and particle bursts. Each view keeps only what its frustum
// holds and picks coarser meshes for shapes that cover few pixels. Cameras
// with a target texture draw into it first; then the shown camera draws into
// the 3D view's own colour-and-depth target, which is copied over the window
// (the window has no depth buffer of its own). On software rasterisers that
// target has a reduced resolution, lowered further while frames draw slowly,
// and is stretched (the UI on top stays at full resolution). There, too,
// surfaces are lit per vertex without the shadow map (cars get a blob
// shadow instead) and the sky is coloured on a coarse grid, so that each
// pixel costs little more than its fog.
//
// Moving physics bodies, and whatever rides on them, are drawn between their
// last two physics poses so that a 50 Hz simulation moves smoothly on a
// 60 Hz display; game code keeps seeing the physics pose.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/models/ModelLibrary.h"
#include "engine/window/EdgeSmoothing.h"
#include "engine/window/GlObjects.h"
#include "engine/window/MeshData.h"
#include "engine/window/Shaders.h"
#include "engine/window/Textures.h"
#include "engine/window/ViewResolution.h"
#include "platform/Math.h"

namespace cs {

class Engine;
class Camera;
class MeshRenderer;
class CarController;
class ParticleEffect;
class PhysicsSystem;
class SceneObject;

class SceneRenderer {
public:
    SceneRenderer(ShaderDialect dialect, TextureLibrary& textures, const std::filesystem::path& assetDir);
    // Empty when the renderer is ready; otherwise what failed.
    const std::string& error() const { return error_; }

    // Gathers this frame's instances and renders offscreen camera targets and
    // the shadow map. Call once a frame before drawScreen.
    void prepare(Engine& engine);
    // The shown camera (the highest depth of the active cameras without a
    // target) over the whole window, and over it the overlay texture when
    // one is given (window-sized, premultiplied alpha). Returns whether the
    // overlay was laid on; it is not when no camera is shown.
    bool drawScreen(Engine& engine, int width, int height, GLuint overlay = 0);

    // Instances drawn by the last screen view (after culling).
    std::size_t instanceCount() const { return instanceCount_; }
    // Fraction of the window's width and height the 3D view is drawn at.
    float resolutionScale() const { return resolutionScale_; }
    void setResolutionScale(float scale);
    // How many times the shadow map has been drawn: it is kept as long as
    // the light and every shadow caster stay where they were.
    std::size_t shadowRenders() const { return shadowRenders_; }
    // Whether the view's scale follows the time frames take to draw (on
    // software rasterisers, unless a scale is forced); then the window
    // reports the time of each frame that drew the view anew.
    bool adaptsResolution() const { return adaptive_.has_value(); }
    void viewFrameDrawn(double seconds);
    // How many times the shown camera's view has been drawn (it is kept
    // while nothing in it changes).
    std::size_t viewRenders() const { return viewRenders_; }

private:
    struct Instance {
        Mat4 model;
        Vec4 color;
        Vec4 params;  // snow, cutoff, unlit, textured
    };
    struct BatchKey {
        GLuint texture;
        bool transparent;
        bool dissolve;  // may discard: drawn with the dissolve programs
        bool ground;    // flat planes: drawn after the shapes that hide most of them
        bool operator==(const BatchKey&) const = default;
    };
    // One mesh renderer or particle of this frame, with its bounds.
    struct Item {
        Instance instance;
        MeshShape shape;
        BatchKey key;
        Vec3 centre;
        float bound;   // radius of a sphere around the whole shape
        float round;   // radius of its round outline, for the level of detail
        bool castsShadow;
        bool live = false;  // shows a camera's texture
        const MeshData* mesh = nullptr;    // a model's piece, drawn instead of the shape
        const MeshData* coarse = nullptr;  // and its coarse copy
        float modelRound = 0.0f;           // radius of its whole model, for the level of detail
    };
    struct Pick {
        const MeshData* mesh;
        std::uint32_t item;
        std::uint16_t batch;
        std::uint8_t shape;
        std::uint8_t detail;
    };
    struct Batch {
        BatchKey key;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };
    // Vertices as the scene and shadow shaders read them: in world space,
    // with their shape's material.
    struct SceneVertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
        Vec3 local;  // position on the unscaled-but-sized shape, for the dissolve grain
        Vec4 color;
        Vec4 params;
    };
    // What one view draws: its shapes moved into place on the CPU and drawn
    // in a few batches. Kept and drawn again while nothing in it changes.
    struct DrawList {
        std::vector<Batch> batches;  // what is drawn now, in drawing order
        std::vector<Batch> pending;  // this frame's, while it is compared
        std::vector<BatchKey> drawnKeys;
        std::vector<Pick> picks, drawnPicks;
        std::vector<Instance> instances, drawnInstances;
        std::vector<SceneVertex> vertices;
        std::vector<std::uint32_t> indices;
        gl::VertexArray vao;
        gl::Buffer vertexBuffer, indexBuffer;
        bool valid = false;
        bool showsLive = false;  // a pick of this frame shows a camera's texture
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
        bool operator==(const Lighting&) const = default;
    };
    // What the 3D view's own target last showed.
    struct ShownView {
        Mat4 view;
        Mat4 projection;
        Lighting lighting;
        std::size_t shadowRenders;
        int width, height;
        bool operator==(const ShownView&) const = default;
    };
    using Offscreen = RenderTarget;

    void buildMeshes();
    void collect(Engine& engine);
    void addMesh(SceneObject& o);
    void addModel(const MeshRenderer& r, const Mat4& placed, const std::vector<ModelPiece>& pieces);
    void addBlobShadow(const SceneObject& o, const CarController& car);
    void addParticles(const ParticleEffect& effect, const Mat4& origin, double age, unsigned seed);
    void readLighting(Engine& engine, const SceneObject* light);
    // Gathers what the view shows; true when it differs from what the list
    // held before (then it is rebuilt and uploaded).
    bool buildDrawList(DrawList& list, const View& v, bool shadowCasters);
    void fillDrawList(DrawList& list);
    void renderShadowMap(const View& focus);
    void drawView(const View& v, int width, int height, const DrawList& list);
    void setSceneUniforms(const gl::Program& program, const View& v);
    void drawBatches(const DrawList& list, bool transparent, bool shadowPass);
    void drawSky(const View& v);
    bool prepareOffscreen(int width, int height);
    View viewOf(const Camera& camera, float aspect, int heightPixels) const;

    ShaderDialect dialect_;
    TextureLibrary& textures_;
    std::string error_;
    gl::Program scene_, sceneDissolve_, shadow_, shadowDissolve_, sky_, upscale_, upscaleOverlay_;
    // The software profile: surfaces lit per vertex (no shadow map), the
    // sky's colours worked out on a coarse grid of vertices.
    bool software_ = false;
    gl::Program sceneVertexLit_, sceneVertexLitTextured_, skyVertex_;
    gl::VertexArray skyGridVao_;
    gl::Buffer skyGridBuffer_;
    GLsizei skyGridVertices_ = 0;
    std::array<std::array<MeshData, kMeshDetailCount>, kMeshShapeCount> meshes_;
    ModelLibrary models_;
    gl::VertexArray skyVao_;
    gl::Buffer skyBuffer_;
    gl::Framebuffer shadowFbo_;
    gl::Texture shadowMap_;
    int shadowSize_ = 1024;
    Mat4 lightViewProj_{1.0f};
    Mat4 shadowDrawnMatrix_{0.0f};  // the light's window the shadow map was last drawn for
    std::size_t shadowRenders_ = 0;
    Offscreen offscreen_;
    std::optional<EdgeSmoothing> smoothing_;
    GLuint shownTexture_ = 0;  // the view's image as stretched over the window
    std::optional<ShownView> offscreenShown_;
    bool bgraTargets_ = false;
    bool warnedOffscreen_ = false;
    float resolutionScale_ = 1.0f;
    std::optional<ViewResolution> adaptive_;
    std::size_t viewRenders_ = 0;

    std::vector<Item> items_;
    std::vector<const SceneObject*> cars_;  // on the software profile, for their blob shadows
    std::vector<std::size_t> order_, cursor_;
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
