#include "engine/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ViewChoice.h"
#include "engine/window/FieldOfView.h"
#include "engine/window/GlUniforms.h"
#include "engine/window/SceneLighting.h"
#include "engine/window/TargetSize.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace cs {

namespace {

// Software rasterisers draw the 3D view at full size while they keep up;
// only while the typical frame takes longer than this to draw (a display
// that cannot hold 60 frames a second) is it drawn smaller, down to half
// the window's size, and stretched.
constexpr float kLowestSoftwareScale = 0.5f;
constexpr double kSoftwareDrawBudget = 0.014;
// Cameras drawing into a texture (the mirrors) draw at this size, halved
// in software: a small picture on screen that need not cost a full view.
constexpr int kTargetWidth = 640, kTargetHeight = 360;

bool isSoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(gl::api.GetString(GL_RENDERER));
    if (!name) return false;
    const std::string r = name;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SWR", "Software"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}

// Objects removed at the end of this frame are no longer drawn.
bool shown(const SceneObject& owner) { return !owner.destroyPending(); }

// The shaders' texture flag: 0 untextured, 1 the mesh's own coordinates,
// below 0 laid on the ground plane with one repeat every -flag metres.
float textureFlag(const TextureRef& texture, float groundTile) {
    if (!texture) return 0.0f;
    return groundTile > 0.0f ? -groundTile : 1.0f;
}

}  // namespace

SceneRenderer::SceneRenderer(ShaderDialect dialect, WindowBuffer window, TextureLibrary& textures,
                             const std::filesystem::path& assetDir)
    : textures_(textures), windowDepth_(window.depth), models_(assetDir) {
    // CURBSIDE_SOFTWARE_PROFILE=0 or 1 turns the cheap software profile off
    // or on whatever the GPU, to compare the two looks.
    software_ = isSoftwareRenderer();
    // Only a software rasteriser that copies its back buffer to the screen
    // is relied on to keep it; a GPU's swap chain gives no such promise.
    backBufferKept_ = software_ && window.kept;
    if (const auto forced = settings::softwareProfile.given()) software_ = *forced;
    textures_.setMipBlending(!software_);
    programs_ = std::make_unique<ScenePrograms>(dialect, software_);
    shadow_ = std::make_unique<ShadowPass>(dialect, !software_, error_);
    sky_ = std::make_unique<SkyPass>(dialect, software_, error_);
    target_ = std::make_unique<ViewTarget>(dialect, error_);
    target_->resizeThroughWindow(windowDepth_);
    smoothing_ = std::make_unique<EdgeSmoothing>(dialect, software_, kSoftwareDrawBudget, error_);
    if (!error_.empty()) return;
    for (int i = 0; i < kMeshShapeCount; ++i)
        for (int d = 0; d < kMeshDetailCount; ++d)
            meshes_[static_cast<std::size_t>(i)][static_cast<std::size_t>(d)] = buildMesh(static_cast<MeshShape>(i), d);
    screenList_ = std::make_unique<DrawListCache>(software_);
    targetList_ = std::make_unique<DrawListCache>(software_);
    if (const auto forced = settings::renderScale.given()) setResolutionScale(*forced);
    else if (software_) target_->adapt(1.0f, kLowestSoftwareScale, kSoftwareDrawBudget);
}

void SceneRenderer::setResolutionScale(float scale) {
    if (target_) target_->setScale(scale);
}

void SceneRenderer::viewFrameDrawn(double seconds) {
    // Under load the edge smoothing gives way before the view's size does.
    if (!target_ || (target_->scale() >= 1.0f && smoothing_->frameDrawn(seconds))) return;
    target_->frameDrawn(seconds);
}

bool SceneRenderer::shadowMapOn() const { return shadow_->available() && lighting_.shadows; }

Mat4 SceneRenderer::drawMatrix(const SceneObject& object) const {
    return physics_ ? physics_->drawMatrix(object, alpha_) : object.localToWorld();
}

void SceneRenderer::addSurface(const SurfaceProxy& surface) {
    const SurfaceLook& look = surface.look;
    const bool isModel = !look.shape && ModelLibrary::namesModel(look.mesh);
    if (const std::vector<ModelPiece>* pieces = isModel ? models_.pieces(look.mesh) : nullptr) {
        addModel(surface, *pieces);
        return;
    }
    // A model that cannot be read was reported by the library, naming the
    // file; it stands as a box like an unknown shape.
    if (!look.shape && !isModel && std::find(warnedMeshes_.begin(), warnedMeshes_.end(), look.mesh) == warnedMeshes_.end()) {
        warnedMeshes_.push_back(look.mesh);
        logWarning("mesh '" + look.mesh + "' of '" + surface.owner->path() + "' is not a known shape; drawn as a box");
    }
    const MeshShape shape = look.shape.value_or(MeshShape::Box);
    const TextureRef texture = look.texture.empty() ? TextureRef{} : textures_.get(look.texture);
    Item item;
    item.instance.model = glm::scale(glm::translate(drawMatrix(*surface.owner), look.offset), look.size);
    item.instance.color = look.color;
    item.instance.params = {look.snow, look.cutoff, look.unlit ? 1.0f : 0.0f, textureFlag(texture, look.groundTile)};
    item.shape = shape;
    // Surfaces laid on the ground (planes, textured roads and yards) are
    // drawn after the shapes standing on them, which hide many of their
    // pixels: those are then never shaded.
    const bool onGround = shape == MeshShape::Plane || (texture && look.groundTile > 0.0f);
    item.key = {texture.id, look.color.a < 0.999f, look.cutoff > 0.0f, onGround};
    // A flat plane is ground: it receives shadows but casts none.
    item.castsShadow = look.castShadow && shape != MeshShape::Plane && !item.key.transparent;
    item.live = texture.live;
    item.flatFaces = shape == MeshShape::Box || shape == MeshShape::Plane;
    const Mat4& model = item.instance.model;
    const float x = glm::length(Vec3(model[0])), y = glm::length(Vec3(model[1])), z = glm::length(Vec3(model[2]));
    // Every unit shape lies within -0.5..0.5 on each axis.
    item.centre = Vec3(model[3]);
    item.bound = 0.5f * (x + y + z);
    item.round = 0.5f * std::max({x, y, z});
    items_.push_back(item);
}

void SceneRenderer::addModel(const SurfaceProxy& surface, const std::vector<ModelPiece>& pieces) {
    const SurfaceLook& look = surface.look;
    const Mat4 placed = glm::scale(glm::translate(drawMatrix(*surface.owner), look.offset), look.size);
    const float scale = std::max({glm::length(Vec3(placed[0])), glm::length(Vec3(placed[1])), glm::length(Vec3(placed[2]))});
    const bool oneNode = look.mesh.find('#') != std::string::npos;
    for (const ModelPiece& piece : pieces) {
        const ModelMaterial& pm = piece.material;
        Item item;
        item.instance.model = placed;
        // The paint takes the surface's colour, so one model serves every
        // colour of car. Lamps glow unlit; an object showing one node of a
        // model (a lamp of its own) tints the glow with its colour, so the
        // game can switch it.
        const Vec4 glow(pm.emissive * (oneNode ? Vec3(look.color) : Vec3(1.0f)), 1.0f);
        item.instance.color = pm.glows() ? glow : pm.name == "Paint" ? look.color : pm.baseColor;
        item.instance.params = {look.snow, 0.0f, pm.glows() || look.unlit ? 1.0f : 0.0f, 0.0f};
        item.instance.surface = {pm.metallic, pm.roughness};
        item.shape = MeshShape::Box;
        item.mesh = &piece.mesh;
        item.coarse = &piece.coarse;
        item.modelRound = piece.modelRadius * scale;
        item.key = {0, item.instance.color.a < 0.999f, false, false};
        item.castsShadow = look.castShadow && !item.key.transparent;
        item.centre = Vec3(placed * Vec4(piece.centre, 1.0f));
        item.bound = piece.radius * scale;
        item.round = item.bound;
        items_.push_back(item);
    }
}

void SceneRenderer::addParticles(const ParticleProxy& emitter) {
    if (emitter.particles.empty()) return;
    const Mat4 origin = drawMatrix(*emitter.owner);
    for (const Particle& p : emitter.particles) {
        // Confetti: unlit flat boxes. Smoke: lit, see-through round puffs.
        const bool puff = p.color.a < 0.999f;
        Item item;
        item.instance = {origin * p.local, p.color, Vec4(0.0f, 0.0f, puff ? 0.0f : 1.0f, 0.0f)};
        item.shape = puff ? MeshShape::Sphere : MeshShape::Box;
        item.key = {0, puff, false, false};
        item.centre = Vec3(item.instance.model[3]);
        // A particle is as wide as its size.
        const float size = glm::length(Vec3(item.instance.model[0]));
        item.bound = size;
        item.round = size * 0.5f;
        item.castsShadow = false;
        items_.push_back(item);
    }
}

void SceneRenderer::addBlob(const BlobProxy& proxy) {
    // A soft dark patch on the ground under the object (its origin), turned
    // and tilted with it and pushed away from the sun as far as the shadow
    // of its middle would fall.
    constexpr float kLift = 0.04f;
    const ShadowBlob& blob = proxy.blob;
    Vec3 away(-lighting_.toLight.x, 0.0f, -lighting_.toLight.z);
    away *= blob.height / std::max(lighting_.toLight.y, 0.35f);
    const Vec3 size{blob.size.x, 1.0f, blob.size.y};
    Mat4 placed = drawMatrix(*proxy.owner);
    placed[3] += Vec4(away, 0.0f);
    Item item;
    item.instance.model = glm::scale(glm::translate(placed, Vec3(0.0f, kLift, 0.0f)), size);
    item.instance.color = {0.0f, 0.0f, 0.0f, blob.opacity};
    item.instance.params = {0.0f, 0.0f, 1.0f, 1.0f};  // unlit, textured
    item.shape = MeshShape::Plane;
    item.key = {textures_.blobShadow().id, true, false, false};
    item.castsShadow = false;
    item.flatFaces = true;
    item.centre = Vec3(item.instance.model[3]);
    item.bound = 0.5f * (size.x + size.z);
    item.round = 0.5f * std::max(size.x, size.z);
    items_.push_back(item);
}

void SceneRenderer::collect(Engine& engine) {
    const RenderWorld& world = engine.renderWorld();
    items_.clear();
    physics_ = engine.system<PhysicsSystem>();
    alpha_ = static_cast<float>(std::clamp(engine.physicsAlpha(), 0.0, 1.0));
    CameraChoice cameras = chooseCameras(world, engine.graph());
    screenCamera_ = cameras.screen;
    targetCameras_.swap(cameras.targets);
    lighting_ = lightingOf(chooseLight(world, engine.graph()), engine.sceneRender(), textures_);
    world.surfaces().forEach([&](const SurfaceProxy& s) {
        if (shown(*s.owner)) addSurface(s);
    });
    // What is shown has its pieces now; the files they came from can go.
    models_.forgetFiles();
    world.particleEmitters().forEach([&](const ParticleProxy& p) {
        if (shown(*p.owner)) addParticles(p);
    });
    // Stand-ins for the shadow map where it is not drawn; a light that casts
    // no shadows casts no blobs either.
    if (lighting_.shadows && !shadowMapOn())
        world.blobs().forEach([&](const BlobProxy& b) {
            if (shown(*b.owner)) addBlob(b);
        });
}

View SceneRenderer::viewOf(const Camera& camera, float aspect, int heightPixels) const {
    // A camera riding on a moving body follows the pose that body is drawn at.
    const Mat4 world = drawMatrix(camera.object());
    View v;
    v.position = Vec3(world[3]);
    const Vec3 forward = glm::normalize(Vec3(world[2]));
    const Vec3 up = glm::normalize(Vec3(world[1]));
    v.view = glm::lookAt(v.position, v.position + forward, up);
    v.projection = glm::perspective(glm::radians(verticalFieldOfView(camera.fieldOfView, aspect)), aspect,
                                    std::max(camera.nearPlane, 0.01f), std::max(camera.farPlane, camera.nearPlane + 0.1f));
    v.pixelsPerUnit = v.projection[1][1] * 0.5f * static_cast<float>(heightPixels);
    return v;
}

void SceneRenderer::drawView(const View& v, int width, int height, const DrawListCache& list, bool clearColour) {
    // Programs a batch needs for the first time are built before anything
    // is drawn, and the compiler is let go once they all are: a software
    // rasteriser's binned drawing of the frame so far and the compiler's
    // megabytes would otherwise add up to the first start's heap peak.
    list.forEachKey([this](const BatchKey& key) { programs_->build(key); });
    gl::releaseShaderCompilerAfterUse();
    gl::api.Viewport(0, 0, width, height);
    gl::api.ClearColor(lighting_.horizon.r, lighting_.horizon.g, lighting_.horizon.b, 1.0f);
    gl::api.DepthMask(GL_TRUE);
    gl::api.Clear(clearColour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    gl::api.Enable(GL_DEPTH_TEST);
    gl::api.DepthFunc(GL_LESS);
    gl::api.Enable(GL_CULL_FACE);
    gl::api.CullFace(GL_BACK);
    gl::api.Disable(GL_BLEND);

    programs_->setView(v, lighting_, shadow_->lightViewProj(), shadowMapOn());
    gl::bindTexture(0, shadow_->map());
    gl::bindTexture(1, textures_.noise().id);
    const auto begin = [this](const BatchKey& key) { return programs_->begin(key); };
    list.draw(false, begin);
    // A software rasteriser only starts on what it was handed at a flush;
    // handing it the opaque surfaces now lets its workers fill them while
    // this thread hands over the sky, the see-through surfaces and the UI
    // (about a tenth off a driving frame on two cores).
    if (software_) gl::api.Flush();
    // On the software profile the sky is left out where the ground or
    // another large face fills the screen.
    skyDrawn_ = sky_->draw(v, lighting_, textures_.noise().id, software_ ? SkyCover(items_, v, width, height) : SkyCover{});
    gl::api.Enable(GL_BLEND);
    gl::api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::api.DepthMask(GL_FALSE);
    list.draw(true, begin);
    gl::api.DepthMask(GL_TRUE);
    gl::api.Disable(GL_BLEND);
    gl::api.Disable(GL_CULL_FACE);
    gl::api.Disable(GL_DEPTH_TEST);
}

void SceneRenderer::prepare(Engine& engine) {
    collect(engine);
    const Camera* focus = screenCamera_ ? screenCamera_ : targetCameras_.empty() ? nullptr : targetCameras_.front();
    if (focus && lighting_.shadows)
        shadow_->render(items_, viewOf(*focus, 16.0f / 9.0f, 720), lighting_.toLight, meshes_, textures_.noise().id);
    const int shrink = software_ ? 2 : 1;
    const float scale = target_->scale();
    const int targetWidth = std::max(64, static_cast<int>(std::lround(kTargetWidth / shrink * scale)));
    const int targetHeight = std::max(36, static_cast<int>(std::lround(kTargetHeight / shrink * scale)));
    for (const Camera* cam : targetCameras_) {
        // In the shape its picture is shown at, within the targets' box: a
        // wide mirror frame shows a wider view, not a squashed one.
        const TargetSize size = targetSizeFor(textures_.shownAspect(cam->targetTexture), {targetWidth, targetHeight});
        RenderTarget* t = textures_.target(cam->targetTexture, size.width, size.height);
        if (!t) continue;
        gl::api.BindFramebuffer(GL_FRAMEBUFFER, t->framebuffer.id());
        const View v = viewOf(*cam, static_cast<float>(size.width) / static_cast<float>(size.height), size.height);
        targetList_->rebuild(items_, v, false, meshes_);
        drawView(v, size.width, size.height, *targetList_);
    }
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::drawNoCamera(int width, int height) {
    presented_.reset();
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::api.Viewport(0, 0, width, height);
    gl::api.ClearColor(0.09f, 0.11f, 0.15f, 1.0f);
    gl::api.Clear(GL_COLOR_BUFFER_BIT);
    instanceCount_ = 0;
}

bool SceneRenderer::drawsStraightIntoWindow(int width, int height) const {
    if (!windowDepth_ || smoothing_->enabled()) return false;
    const float scale = target_->scale();
    return std::lround(static_cast<float>(width) * scale) >= width && std::lround(static_cast<float>(height) * scale) >= height;
}

void SceneRenderer::drawScreen(Engine&, int width, int height, Keep keep) {
    shownAgain_ = false;
    changedParts_.reset();
    if (!screenCamera_) {
        lastView_.reset();
        drawNoCamera(width, height);
        return;
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const float scale = target_->scale();
    const bool straight = drawsStraightIntoWindow(width, height);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // Without a target of its own nor a depth buffer in the window the view
    // is drawn into the window all the same, only without depth.
    const bool own = !straight && target_->prepare(w, h);
    const int drawnWidth = own ? w : width, drawnHeight = own ? h : height;
    const View v = viewOf(*screenCamera_, aspect, drawnHeight);
    const bool changed = screenList_->rebuild(items_, v, false, meshes_);
    instanceCount_ = screenList_->size();
    // Not while a surface in it shows a camera's texture, which is drawn
    // anew every frame.
    const bool still = !changed && !screenList_->showsLive();
    const Presented now{{v.view, v.projection, lighting_, shadow_->renders(), drawnWidth, drawnHeight}, width, height};
    // Nothing on screen changed: the window keeps what it shows, and a menu
    // at rest costs no more than its logic.
    if (still && keep.ui && keep.window && presented_ == now) {
        shownAgain_ = true;
        return;
    }
    presented_ = now;
    if (straight) {
        target_->release();
        if (drawChangedPart(v, now.view, width, height, keep)) return;
        gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
        drawView(v, width, height, *screenList_);
        target_->setShown(std::nullopt);
        ++viewRenders_;
        return;
    }
    lastView_.reset();
    if (!own) {
        gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
        drawView(v, width, height, *screenList_);
        target_->setShown(std::nullopt);
        ++viewRenders_;
        return;
    }
    // The target keeps an unchanged view when only the UI over it changed.
    if (!still || !target_->shows(now.view)) {
        gl::api.BindFramebuffer(GL_FRAMEBUFFER, target_->framebuffer());
        drawView(v, drawnWidth, drawnHeight, *screenList_);
        target_->setShown(now.view);
        ++viewRenders_;
    }
    target_->present(width, height, smoothing_.get());
}

bool SceneRenderer::drawChangedPart(const View& v, const ShownView& shown, int width, int height, Keep keep) {
    // A view that stands as it stood the frame before, under the same UI,
    // is drawn again only where something in it moved (or where its sky
    // shows, when only the sky turned), over the last frame that the
    // window's back buffer still holds.
    std::optional<ShownView> turnedBack = lastView_;
    if (turnedBack) turnedBack->lighting.skyRotation = shown.lighting.skyRotation;
    const bool standing = turnedBack == shown;
    const bool skyTurned = standing && lastView_ != shown;
    lastView_ = shown;
    std::vector<Item> before;
    before.swap(lastItems_);
    lastItems_ = items_;
    // A camera's texture on a surface changes with nothing in the list
    // changing: such a view is drawn whole.
    if (!backBufferKept_ || !standing || !keep.ui || !keep.window || screenList_->showsLive()) return false;
    const std::optional<PixelRect> moved = cs::changedArea(before, items_, v, width, height);
    if (!moved) return false;
    // The sky's rows and the moved things' box apart: together they would
    // span most of a menu.
    std::vector<PixelRect> parts;
    for (const PixelRect& part : {*moved, skyTurned ? skyArea(items_, v, width, height) : PixelRect{}})
        if (!part.empty()) parts.push_back(part);
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::api.Enable(GL_SCISSOR_TEST);
    // The sky covers whatever nothing else does, as it did in the frames
    // before: a part need not be cleared to a colour first, which in
    // software costs about as much per pixel as drawing the sky.
    for (const PixelRect& part : parts) {
        gl::api.Scissor(part.x, part.y, part.width, part.height);
        drawView(v, width, height, *screenList_, !skyDrawn_);
    }
    gl::api.Disable(GL_SCISSOR_TEST);
    if (!parts.empty()) ++viewRenders_;
    changedParts_ = std::move(parts);
    return true;
}

}  // namespace cs
