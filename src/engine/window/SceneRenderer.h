#pragma once
// Draws the 3D scene from what the drawing components have handed the
// render world: surfaces batched by shape, level of detail and material,
// particles, one directional light with a shadow map (or, where there is
// none, stand-in blob shadows), and the scene's sky. Each view keeps only
// what its frustum holds and picks coarser meshes for shapes that cover few
// pixels. Cameras with a target texture draw into it first; then the shown
// camera draws at the window's full size, straight into the window where
// nothing needs the picture again. A view whose edges are smoothed (on a
// GPU), or one drawn smaller than the window (by choice, or as a last resort
// while a software rasteriser cannot keep up), goes through a target of its
// own that one pass puts on the window. On software rasterisers surfaces
// are lit per vertex without the shadow map and the sky is coloured on a
// coarse grid, so that each pixel costs little more than its fog.
//
// Moving physics bodies, and whatever rides on them, are drawn between their
// last two physics poses so that a 50 Hz simulation moves smoothly on a
// 60 Hz display; game code keeps seeing the physics pose.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/models/ModelLibrary.h"
#include "engine/window/ChangedArea.h"
#include "engine/window/DrawListCache.h"
#include "engine/window/EdgeSmoothing.h"
#include "engine/window/RenderItems.h"
#include "engine/window/ScenePrograms.h"
#include "engine/window/ShadowPass.h"
#include "engine/window/Shaders.h"
#include "engine/window/SkyPass.h"
#include "engine/window/Textures.h"
#include "engine/window/ViewTarget.h"
#include "platform/Math.h"

namespace cs {

class Engine;
class Camera;
class Light;
class PhysicsSystem;
class SceneObject;
class RenderWorld;
struct SurfaceProxy;
struct ParticleProxy;
struct BlobProxy;

class SceneRenderer {
public:
    // How the window's framebuffer behaves.
    struct WindowBuffer {
        bool depth = false;  // it has a depth buffer: the view can be drawn straight into it
        bool kept = false;   // its back buffer still holds the last frame after a swap
    };
    SceneRenderer(ShaderDialect dialect, WindowBuffer window, TextureLibrary& textures,
                  const std::filesystem::path& assetDir);
    // Empty when the renderer is ready; otherwise what failed.
    const std::string& error() const { return error_; }

    // Gathers this frame's instances and renders offscreen camera targets and
    // the shadow map. Call once a frame before drawScreen.
    void prepare(Engine& engine);
    // What the window may keep from the frame before: whether the UI to be
    // drawn over the view is the same as then, and whether the window still
    // shows that frame (it was not uncovered or resized, nor is the frame
    // read back for a screenshot).
    struct Keep {
        bool ui = false;
        bool window = false;
    };
    // The shown camera (the highest depth of the active cameras without a
    // target; of equal ones the first in the scene) over the whole window.
    // When only parts of a still view were drawn again, the UI is to be
    // drawn over those parts only: changedParts() gives them.
    void drawScreen(Engine& engine, int width, int height, Keep keep);
    const std::optional<std::vector<PixelRect>>& changedParts() const { return changedParts_; }
    // Whether the last drawScreen left the window as it was (then the UI
    // need not be drawn either).
    bool shownAgain() const { return shownAgain_; }

    // Instances drawn by the last screen view (after culling).
    std::size_t instanceCount() const { return instanceCount_; }
    // Fraction of the window's width and height the 3D view is drawn at.
    float resolutionScale() const { return target_ ? target_->scale() : 1.0f; }
    void setResolutionScale(float scale);
    // How many times the shadow map has been drawn: it is kept as long as
    // the light and every shadow caster stay where they were.
    std::size_t shadowRenders() const { return shadow_ ? shadow_->renders() : 0; }
    // Whether the view's scale follows the time frames take to draw (on
    // software rasterisers, unless a scale is forced); then the window
    // reports the time of each frame that drew the view anew.
    bool adaptsResolution() const { return target_ && target_->adapts(); }
    void viewFrameDrawn(double seconds);
    // How many times the shown camera's view has been drawn (it is kept
    // while nothing in it changes).
    std::size_t viewRenders() const { return viewRenders_; }

private:
    void collect(Engine& engine);
    void addSurface(const SurfaceProxy& surface);
    void addModel(const SurfaceProxy& surface, const std::vector<ModelPiece>& pieces);
    void addParticles(const ParticleProxy& emitter);
    void addBlob(const BlobProxy& blob);
    Mat4 drawMatrix(const SceneObject& object) const;
    void drawView(const View& v, int width, int height, const DrawListCache& list, bool clearColour = true);
    void drawNoCamera(int width, int height);
    bool drawsStraightIntoWindow(int width, int height) const;
    bool drawChangedPart(const View& v, const ShownView& shown, int width, int height, Keep keep);
    View viewOf(const Camera& camera, float aspect, int heightPixels) const;
    bool shadowMapOn() const;

    TextureLibrary& textures_;
    std::string error_;
    bool software_ = false;
    bool windowDepth_ = false;
    bool backBufferKept_ = false;
    std::unique_ptr<ScenePrograms> programs_;
    std::unique_ptr<ShadowPass> shadow_;
    std::unique_ptr<SkyPass> sky_;
    std::unique_ptr<ViewTarget> target_;
    std::unique_ptr<EdgeSmoothing> smoothing_;
    ModelLibrary models_;
    std::unique_ptr<DrawListCache> screenList_, targetList_;
    MeshSet meshes_;
    std::size_t viewRenders_ = 0;
    bool skyDrawn_ = false;  // the last view drawn had its sky behind everything
    struct Presented {
        ShownView view;
        int width, height;
        bool operator==(const Presented&) const = default;
    };
    std::optional<Presented> presented_;  // the view the window shows
    bool shownAgain_ = false;
    std::optional<ShownView> lastView_;  // the view of the last frame drawn straight into the window
    std::vector<Item> lastItems_;        // and what it showed
    std::optional<std::vector<PixelRect>> changedParts_;  // none: the whole window

    std::vector<Item> items_;
    Lighting lighting_;
    const Camera* screenCamera_ = nullptr;
    std::vector<const Camera*> targetCameras_;
    const PhysicsSystem* physics_ = nullptr;
    float alpha_ = 1.0f;
    std::vector<std::string> warnedMeshes_;
    std::size_t instanceCount_ = 0;
};

}  // namespace cs
