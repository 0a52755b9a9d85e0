#include "engine/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

namespace cs {

namespace {

constexpr float kShadowHalfExtent = 45.0f;
// Software rasterisers draw the 3D view at this fraction of the window, or
// down to the lowest one while frames take longer than the budget to draw.
constexpr float kSoftwareScale = 0.5f;
constexpr float kLowestSoftwareScale = 0.375f;
constexpr double kSoftwareDrawBudget = 0.007;
// Round outlines at least this many pixels across their radius get the
// finest mesh, then the next one; smaller ones the coarsest.
constexpr float kFinestPixels = 48.0f;
constexpr float kMiddlePixels = 18.0f;
constexpr GLenum kBgra = 0x80E1;  // GL_BGRA_EXT


void set(const gl::Program& p, const char* name, const Mat4& m) { gl::api.UniformMatrix4fv(gl::uniformAt(p, name), 1, GL_FALSE, &m[0][0]); }
void set(const gl::Program& p, const char* name, const Vec3& v) { gl::api.Uniform3f(gl::uniformAt(p, name), v.x, v.y, v.z); }
void set(const gl::Program& p, const char* name, const Vec4& v) { gl::api.Uniform4f(gl::uniformAt(p, name), v.x, v.y, v.z, v.w); }
void set(const gl::Program& p, const char* name, float v) { gl::api.Uniform1f(gl::uniformAt(p, name), v); }
void setSampler(const gl::Program& p, const char* name, int unit) { gl::api.Uniform1i(gl::uniformAt(p, name), unit); }

void bindTexture(int unit, GLuint id) {
    gl::api.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    gl::api.BindTexture(GL_TEXTURE_2D, id);
}

float hash01(unsigned n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return static_cast<float>(n & 0xffffffu) / static_cast<float>(0xffffff);
}

Vec3 rgb(const Vec4& c) { return {c.r, c.g, c.b}; }

const Vec3 kConfetti[] = {{0.95f, 0.25f, 0.3f}, {0.2f, 0.7f, 0.95f}, {1.0f, 0.82f, 0.2f},
                          {0.35f, 0.85f, 0.4f}, {0.75f, 0.4f, 0.95f}, {1.0f, 0.55f, 0.2f}};

bool hasExtension(const char* name) {
    GLint count = 0;
    gl::api.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const char*>(gl::api.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

bool isSoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(gl::api.GetString(GL_RENDERER));
    if (!name) return false;
    const std::string r = name;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SWR", "Software"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}

// The six planes of a view-projection (a, b, c, d with inside >= 0).
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<Vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
    return planes;
}

bool outside(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return true;
    return false;
}

}  // namespace

SceneRenderer::SceneRenderer(ShaderDialect dialect, TextureLibrary& textures) : dialect_(dialect), textures_(textures) {
    // CURBSIDE_SOFTWARE_PROFILE=0 or 1 turns the cheap software profile off
    // or on whatever the GPU, to compare the two looks.
    software_ = isSoftwareRenderer();
    if (const auto forced = settings::softwareProfile.given()) software_ = *forced;
    const std::string dissolve = "#define DISSOLVE\n";
    // Programs the software profile never uses are not built there: each
    // one adds to the time before the first frame.
    auto build = [&](gl::Program& program, const ProgramSource& source, const std::string& defines = {}) {
        if (error_.empty()) program = buildProgram(source, dialect, error_, defines);
    };
    if (!software_) build(scene_, kSceneProgram);
    build(sceneDissolve_, kSceneProgram, dissolve);
    if (!software_) build(shadow_, kShadowProgram);
    if (!software_) build(shadowDissolve_, kShadowProgram, dissolve);
    build(sky_, kSkyProgram);
    build(upscale_, kUpscaleProgram);
    build(upscaleOverlay_, kUpscaleProgram, "#define OVERLAY\n");
    if (software_) {
        build(sceneVertexLit_, kSceneProgram, "#define VERTEX_LIGHTING\n");
        build(sceneVertexLitTextured_, kSceneProgram, "#define VERTEX_LIGHTING\n#define TEXTURED\n");
        build(skyVertex_, kSkyProgram, "#define VERTEX_SKY\n");
    }
    if (!error_.empty()) return;
    buildMeshes();
    if (software_) {
        // Cells of about 40 by 40 window pixels: the clouds stay soft blobs.
        constexpr int kColumns = 32, kRows = 18;
        std::vector<float> grid;
        grid.reserve(kColumns * kRows * 12);
        auto corner = [&](int c, int r) {
            grid.push_back(-1.0f + 2.0f * static_cast<float>(c) / kColumns);
            grid.push_back(-1.0f + 2.0f * static_cast<float>(r) / kRows);
        };
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                corner(c, r);
                corner(c + 1, r);
                corner(c + 1, r + 1);
                corner(c, r);
                corner(c + 1, r + 1);
                corner(c, r + 1);
            }
        skyGridVertices_ = static_cast<GLsizei>(grid.size() / 2);
        skyGridVao_ = gl::VertexArray::create();
        skyGridBuffer_ = gl::Buffer::create();
        gl::api.BindVertexArray(skyGridVao_.id());
        gl::api.BindBuffer(GL_ARRAY_BUFFER, skyGridBuffer_.id());
        gl::api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
        gl::api.EnableVertexAttribArray(0);
        gl::api.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl::api.BindVertexArray(0);
    }
    const float corners[] = {-1, -1, 3, -1, -1, 3};
    skyVao_ = gl::VertexArray::create();
    skyBuffer_ = gl::Buffer::create();
    gl::api.BindVertexArray(skyVao_.id());
    gl::api.BindBuffer(GL_ARRAY_BUFFER, skyBuffer_.id());
    gl::api.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl::api.EnableVertexAttribArray(0);
    gl::api.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::api.BindVertexArray(0);
    for (DrawList* list : {&shadowList_, &screenList_, &targetList_}) {
        list->vao = gl::VertexArray::create();
        list->vertexBuffer = gl::Buffer::create();
        list->indexBuffer = gl::Buffer::create();
        gl::api.BindVertexArray(list->vao.id());
        gl::api.BindBuffer(GL_ARRAY_BUFFER, list->vertexBuffer.id());
        gl::api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, list->indexBuffer.id());
        // Attribute slots, as the scene and shadow shaders declare them.
        const auto stride = static_cast<GLsizei>(sizeof(SceneVertex));
        auto attribute = [&](GLuint slot, GLint size, std::size_t offset) {
            gl::api.EnableVertexAttribArray(slot);
            gl::api.VertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        };
        attribute(0, 3, offsetof(SceneVertex, position));
        attribute(1, 3, offsetof(SceneVertex, normal));
        attribute(2, 2, offsetof(SceneVertex, uv));
        attribute(3, 3, offsetof(SceneVertex, local));
        attribute(4, 4, offsetof(SceneVertex, color));
        attribute(5, 4, offsetof(SceneVertex, params));
        gl::api.BindVertexArray(0);
    }

    bgraTargets_ = dialect == ShaderDialect::Es300 && hasExtension("GL_EXT_texture_format_BGRA8888");
    float scale = software_ ? kSoftwareScale : 1.0f;
    if (const auto forced = settings::renderScale.given()) scale = *forced;
    else if (software_) adaptive_.emplace(kSoftwareScale, kLowestSoftwareScale, kSoftwareDrawBudget);
    setResolutionScale(scale);

    shadowMap_ = gl::Texture::create();
    gl::api.BindTexture(GL_TEXTURE_2D, shadowMap_.id());
    gl::api.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    shadowFbo_ = gl::Framebuffer::create();
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.id());
    gl::api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.id(), 0);
    const GLenum none = GL_NONE;
    gl::api.DrawBuffers(1, &none);
    gl::api.ReadBuffer(GL_NONE);
    if (gl::api.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logWarning("shadows are off: the shadow map cannot be made on this GPU");
        shadowFbo_.reset();
    }
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::setResolutionScale(float scale) {
    resolutionScale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

void SceneRenderer::viewFrameDrawn(double seconds) {
    if (adaptive_ && adaptive_->frameDrawn(seconds)) setResolutionScale(adaptive_->scale());
}

void SceneRenderer::buildMeshes() {
    for (int i = 0; i < kMeshShapeCount; ++i)
        for (int d = 0; d < kMeshDetailCount; ++d)
            meshes_[static_cast<std::size_t>(i)][static_cast<std::size_t>(d)] = buildMesh(static_cast<MeshShape>(i), d);
}

void SceneRenderer::readLighting(Engine& engine, const SceneObject* lightObject) {
    Lighting l;
    const SceneRenderSettings& rs = engine.sceneRender();
    Vec3 travel = rs.lightDirection;
    Vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    if (lightObject) {
        const Light* light = lightObject->get<Light>();
        travel = lightObject->forward();
        color = light->color;
        intensity = light->intensity;
        l.shadows = light->shadows;
    }
    if (glm::length(travel) < 1e-5f) travel = {0, -1, 0};
    l.toLight = -glm::normalize(travel);
    l.color = color * intensity;
    l.ambient = rgb(rs.ambientColor());
    l.hemisphere = rs.ambientMode() == AmbientMode::Flat ? 0.0f : 1.0f;
    if (const Material* sky = rs.sky()) {
        l.zenith = rgb(sky->color);
        l.skyRotation = sky->getFloat("_Rotation") * kPi / 180.0f;
        if (!sky->texture.empty()) l.skyTexture = textures_.get(sky->texture).id;
    }
    l.horizon = glm::mix(Vec3(0.95f, 0.96f, 0.97f), l.zenith, 0.3f);
    l.ground = glm::mix(l.horizon, Vec3(0.32f, 0.33f, 0.3f), 0.7f);
    if (rs.ambientMode() == AmbientMode::Skybox) l.ambient = glm::mix(l.ambient, l.horizon * 0.55f, 0.5f);
    lighting_ = l;
}

void SceneRenderer::addMesh(SceneObject& o) {
    const MeshRenderer* r = o.get<MeshRenderer>();
    auto shape = meshShapeNamed(r->mesh);
    if (!shape) {
        if (std::find(warnedMeshes_.begin(), warnedMeshes_.end(), r->mesh) == warnedMeshes_.end()) {
            warnedMeshes_.push_back(r->mesh);
            logWarning("mesh '" + r->mesh + "' of '" + o.path() + "' is not a known shape; drawn as a box");
        }
        shape = MeshShape::Box;
    }
    const Material& m = r->material();
    const TextureRef surface = m.texture.empty() ? TextureRef{} : textures_.get(m.texture);
    const GLuint texture = surface.id;
    Item item;
    const Mat4 world = physics_ ? physics_->drawMatrix(o, alpha_) : o.localToWorld();
    item.instance.model = glm::scale(glm::translate(world, r->offset), r->size);
    item.instance.color = m.color;
    const bool unlit = m.shader() == "unlit" || m.shader() == "sky";
    item.instance.params = {m.getFloat("_SnowAmount"), m.getFloat("_Cutoff"), unlit ? 1.0f : 0.0f, texture ? 1.0f : 0.0f};
    item.shape = *shape;
    item.key = {texture, m.color.a < 0.999f, item.instance.params.y > 0.0f, *shape == MeshShape::Plane};
    // A flat plane is ground: it receives shadows but casts none.
    item.castsShadow = r->castShadow && *shape != MeshShape::Plane && !item.key.transparent;
    item.live = surface.live;
    const Mat4& model = item.instance.model;
    const float x = glm::length(Vec3(model[0])), y = glm::length(Vec3(model[1])), z = glm::length(Vec3(model[2]));
    // Every unit shape lies within -0.5..0.5 on each axis.
    item.centre = Vec3(model[3]);
    item.bound = 0.5f * (x + y + z);
    item.round = 0.5f * std::max({x, y, z});
    items_.push_back(item);
}

void SceneRenderer::addBlobShadow(const SceneObject& o, const CarController& car) {
    // Without the shadow map a car would float: a soft dark patch on the
    // ground under it (its origin), a little larger than its footprint,
    // turned and tilted with it and pushed away from the sun as far as the
    // shadow of its middle would fall.
    constexpr float kLift = 0.04f, kSideMargin = 0.9f, kEndMargin = 2.2f, kMiddleHeight = 0.7f;
    const Mat4 world = physics_ ? physics_->drawMatrix(o, alpha_) : o.localToWorld();
    Vec3 away(-lighting_.toLight.x, 0.0f, -lighting_.toLight.z);
    away *= kMiddleHeight / std::max(lighting_.toLight.y, 0.35f);
    const Vec3 size{std::max(car.wheelbase.x, 0.5f) + kSideMargin, 1.0f, std::max(car.wheelbase.z, 0.5f) + kEndMargin};
    Mat4 placed = world;
    placed[3] += Vec4(away, 0.0f);
    Item item;
    item.instance.model = glm::scale(glm::translate(placed, Vec3(0.0f, kLift, 0.0f)), size);
    item.instance.color = {0.0f, 0.0f, 0.0f, 0.45f};
    item.instance.params = {0.0f, 0.0f, 1.0f, 1.0f};  // unlit, textured
    item.shape = MeshShape::Plane;
    item.key = {textures_.blobShadow().id, true, false, false};
    item.castsShadow = false;
    item.centre = Vec3(item.instance.model[3]);
    item.bound = 0.5f * (size.x + size.z);
    item.round = 0.5f * std::max(size.x, size.z);
    items_.push_back(item);
}

void SceneRenderer::collect(Engine& engine) {
    items_.clear();
    cars_.clear();
    screenCamera_ = nullptr;
    targetCameras_.clear();
    physics_ = engine.system<PhysicsSystem>();
    alpha_ = static_cast<float>(std::clamp(engine.physicsAlpha(), 0.0, 1.0));
    const SceneObject* light = nullptr;
    unsigned seed = 1;
    particleSeen_.clear();
    engine.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy() || o.destroyPending()) return;
        if (const MeshRenderer* r = o.get<MeshRenderer>(); r && r->enabled()) addMesh(o);
        if (const CarController* car = o.get<CarController>(); car && car->enabled() && software_) cars_.push_back(&o);
        if (const Camera* cam = o.get<Camera>(); cam && cam->enabled()) {
            if (!cam->targetTexture.empty()) targetCameras_.push_back(cam);
            else if (!screenCamera_ || cam->depth > screenCamera_->depth) screenCamera_ = cam;
        }
        if (const Light* l = o.get<Light>(); l && l->enabled() && !light) light = &o;
        if (const ParticleEffect* p = o.get<ParticleEffect>(); p && p->enabled()) {
            auto it = particleStarts_.find(p);
            const double start = it == particleStarts_.end() ? engine.time() : it->second;
            particleSeen_[p] = start;
            const Mat4 origin = physics_ ? physics_->drawMatrix(o, alpha_) : o.localToWorld();
            addParticles(*p, origin, engine.time() - start, seed++);
        }
    });
    std::swap(particleStarts_, particleSeen_);
    readLighting(engine, light);
    // A light that casts no shadows casts no blobs either.
    if (lighting_.shadows)
        for (const SceneObject* car : cars_) addBlobShadow(*car, *car->get<CarController>());
}

void SceneRenderer::addParticles(const ParticleEffect& effect, const Mat4& origin, double age, unsigned seed) {
    if (effect.count <= 0 || effect.lifetime <= 0.0f) return;
    const bool multicolour = effect.color.r > 0.99f && effect.color.g > 0.99f && effect.color.b > 0.99f;
    const int count = std::min(effect.count, 2000);
    for (int i = 0; i < count; ++i) {
        const unsigned s = seed * 7919u + static_cast<unsigned>(i) * 104729u;
        const float delay = hash01(s) * effect.lifetime * 0.35f;
        if (age < delay) continue;
        const float t = static_cast<float>(std::fmod(age - delay, static_cast<double>(effect.lifetime)));
        const float yaw = hash01(s + 1) * 2.0f * kPi;
        const float lift = 0.45f + 0.55f * hash01(s + 2);
        const Vec3 dir = glm::normalize(Vec3(std::cos(yaw) * (1.0f - lift), lift, std::sin(yaw) * (1.0f - lift)));
        const float speed = effect.speed * (0.55f + 0.45f * hash01(s + 3));
        const Vec3 local = dir * speed * t + Vec3(0.0f, -4.0f, 0.0f) * (t * t * 0.5f);
        const float size = 0.14f * (1.0f - 0.6f * t / effect.lifetime);
        Mat4 model = glm::translate(origin, local);
        model = glm::rotate(model, t * 7.0f + yaw, glm::normalize(Vec3(hash01(s + 4), 1.0f, hash01(s + 5))));
        model = glm::scale(model, Vec3(size, size * 0.25f, size));
        const Vec3 c = multicolour ? kConfetti[s % 6] : rgb(effect.color) * (0.8f + 0.4f * hash01(s + 6));
        Item item;
        item.instance = {model, Vec4(c, 1.0f), Vec4(0.0f, 0.0f, 1.0f, 0.0f)};
        item.shape = MeshShape::Box;
        item.key = {0, false, false, false};
        item.centre = Vec3(model[3]);
        item.bound = size;
        item.round = size * 0.5f;
        item.castsShadow = false;
        items_.push_back(item);
    }
}

bool SceneRenderer::buildDrawList(DrawList& list, const View& v, bool shadowCasters) {
    list.picks.clear();
    list.instances.clear();
    list.showsLive = false;
    std::vector<Batch>& batches = list.pending;
    batches.clear();
    const auto planes = frustumPlanes(v.projection * v.view);
    std::size_t last = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (shadowCasters && !item.castsShadow) continue;
        if (outside(planes, item.centre, item.bound)) continue;
        int detail = 0;
        if (item.shape != MeshShape::Box && item.shape != MeshShape::Plane) {
            const float distance = v.orthographic ? 1.0f : std::max(glm::length(item.centre - v.position), 0.01f);
            const float pixels = item.round * v.pixelsPerUnit / distance;
            detail = pixels >= kFinestPixels ? 0 : pixels >= kMiddlePixels ? 1 : 2;
        }
        if (last >= batches.size() || !(batches[last].key == item.key)) {
            last = 0;
            while (last < batches.size() && !(batches[last].key == item.key)) ++last;
            if (last == batches.size()) batches.push_back({item.key, 0, 0});
        }
        list.picks.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint16_t>(last),
                              static_cast<std::uint8_t>(item.shape), static_cast<std::uint8_t>(detail)});
        list.instances.push_back(item.instance);
        list.showsLive = list.showsLive || item.live;
    }
    auto samePicks = [](const Pick& a, const Pick& b) { return a.batch == b.batch && a.shape == b.shape && a.detail == b.detail; };
    auto sameKey = [](const Batch& a, const BatchKey& b) { return a.key == b; };
    const bool same = list.valid && batches.size() == list.drawnKeys.size() &&
                      std::equal(batches.begin(), batches.end(), list.drawnKeys.begin(), sameKey) &&
                      list.picks.size() == list.drawnPicks.size() &&
                      std::equal(list.picks.begin(), list.picks.end(), list.drawnPicks.begin(), samePicks) &&
                      std::memcmp(list.instances.data(), list.drawnInstances.data(), list.instances.size() * sizeof(Instance)) == 0;
    if (same) return false;
    list.drawnKeys.clear();
    for (const Batch& b : batches) list.drawnKeys.push_back(b.key);
    list.batches.swap(batches);
    fillDrawList(list);
    list.drawnPicks.swap(list.picks);
    list.drawnInstances.swap(list.instances);
    list.valid = true;
    return true;
}

void SceneRenderer::fillDrawList(DrawList& list) {
    // Index ranges per batch: opaque shapes first, ground planes after them
    // (most of their pixels are then hidden and skipped), see-through
    // surfaces last.
    std::vector<std::size_t>& counts = cursor_;
    counts.assign(list.batches.size(), 0);
    std::size_t vertexCount = 0;
    for (const Pick& p : list.picks) {
        const MeshData& mesh = meshes_[p.shape][p.detail];
        counts[p.batch] += mesh.indices.size();
        vertexCount += mesh.vertices.size();
    }
    order_.resize(list.batches.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    auto rank = [&](std::size_t b) {
        const BatchKey& k = list.batches[b].key;
        return k.transparent ? 2 : k.ground ? 1 : 0;
    };
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    std::size_t first = 0;
    for (std::size_t b : order_) {
        list.batches[b].firstIndex = first;
        list.batches[b].indexCount = counts[b];
        first += counts[b];
    }
    for (std::size_t b = 0; b < counts.size(); ++b) counts[b] = list.batches[b].firstIndex;
    list.vertices.resize(vertexCount);
    list.indices.resize(first);
    SceneVertex* out = list.vertices.data();
    std::uint32_t base = 0;
    for (const Pick& p : list.picks) {
        const Instance& inst = items_[p.item].instance;
        const MeshData& mesh = meshes_[p.shape][p.detail];
        const Mat4& m = inst.model;
        const glm::mat3 turn(m);
        const Vec3 squared(glm::dot(turn[0], turn[0]), glm::dot(turn[1], turn[1]), glm::dot(turn[2], turn[2]));
        const Vec3 inverseSquared = 1.0f / glm::max(squared, Vec3(1e-8f));
        const Vec3 sized = glm::sqrt(squared);
        const Vec3 origin(m[3]);
        for (const Vertex& v : mesh.vertices) {
            out->position = turn * v.position + origin;
            out->normal = turn * (v.normal * inverseSquared);
            out->uv = v.uv;
            out->local = v.position * sized;
            out->color = inst.color;
            out->params = inst.params;
            ++out;
        }
        std::uint32_t* idx = list.indices.data() + counts[p.batch];
        for (std::uint32_t i : mesh.indices) *idx++ = base + i;
        counts[p.batch] += mesh.indices.size();
        base += static_cast<std::uint32_t>(mesh.vertices.size());
    }
    // Drop batches with nothing in them and put the rest in drawing order.
    std::vector<Batch> sorted;
    sorted.reserve(order_.size());
    for (std::size_t b : order_)
        if (list.batches[b].indexCount) sorted.push_back(list.batches[b]);
    list.batches.swap(sorted);
    // New storage each time, so the driver need not wait for the last draw.
    gl::api.BindBuffer(GL_ARRAY_BUFFER, list.vertexBuffer.id());
    gl::api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(SceneVertex)),
                       list.vertices.empty() ? nullptr : list.vertices.data(), GL_STREAM_DRAW);
    gl::api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, list.indexBuffer.id());
    gl::api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                       list.indices.empty() ? nullptr : list.indices.data(), GL_STREAM_DRAW);
}

SceneRenderer::View SceneRenderer::viewOf(const Camera& camera, float aspect, int heightPixels) const {
    const SceneObject& o = camera.object();
    // A camera riding on a moving body follows the pose that body is drawn at.
    const Mat4 world = physics_ ? physics_->drawMatrix(o, alpha_) : o.localToWorld();
    View v;
    v.position = Vec3(world[3]);
    const Vec3 forward = glm::normalize(Vec3(world[2]));
    const Vec3 up = glm::normalize(Vec3(world[1]));
    v.view = glm::lookAt(v.position, v.position + forward, up);
    v.projection = glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 170.0f)), aspect,
                                    std::max(camera.nearPlane, 0.01f), std::max(camera.farPlane, camera.nearPlane + 0.1f));
    v.pixelsPerUnit = v.projection[1][1] * 0.5f * static_cast<float>(heightPixels);
    return v;
}

void SceneRenderer::drawBatches(const DrawList& list, bool transparent, bool shadowPass) {
    gl::api.BindVertexArray(list.vao.id());
    for (const Batch& b : list.batches) {
        if (b.key.transparent != transparent) continue;
        if (shadowPass) gl::api.UseProgram(b.key.dissolve ? shadowDissolve_.id() : shadow_.id());
        else if (b.key.dissolve) gl::api.UseProgram(sceneDissolve_.id());
        else if (software_) gl::api.UseProgram(b.key.texture ? sceneVertexLitTextured_.id() : sceneVertexLit_.id());
        else gl::api.UseProgram(scene_.id());
        if (!shadowPass) bindTexture(2, b.key.texture);
        gl::api.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(b.firstIndex * sizeof(std::uint32_t)));
    }
    gl::api.BindVertexArray(0);
}

void SceneRenderer::renderShadowMap(const View& focus) {
    if (!shadowFbo_ || !lighting_.shadows || software_) return;
    const Mat4 toWorld = glm::inverse(focus.view);
    const Vec3 forward = -Vec3(toWorld[2]);
    Vec3 centre = focus.position + forward * (kShadowHalfExtent * 0.6f);
    centre.y = std::min(centre.y, focus.position.y);
    const Vec3 up = std::abs(lighting_.toLight.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Move the light's window in whole steps of texels: shadow edges then
    // stay put while the camera moves, and an unchanged map can be kept.
    const Vec3 side = glm::normalize(glm::cross(up, lighting_.toLight));
    const Vec3 across = glm::cross(lighting_.toLight, side);
    const float step = 16.0f * 2.0f * kShadowHalfExtent / static_cast<float>(shadowSize_);
    const float s = std::round(glm::dot(centre, side) / step) * step;
    const float a = std::round(glm::dot(centre, across) / step) * step;
    centre = side * s + across * a + lighting_.toLight * std::round(glm::dot(centre, lighting_.toLight));
    const Mat4 view = glm::lookAt(centre + lighting_.toLight * 120.0f, centre, up);
    const Mat4 projection = glm::ortho(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent, kShadowHalfExtent, 1.0f, 260.0f);
    lightViewProj_ = projection * view;

    View light;
    light.view = view;
    light.projection = projection;
    light.position = centre + lighting_.toLight * 120.0f;
    light.pixelsPerUnit = static_cast<float>(shadowSize_) / (2.0f * kShadowHalfExtent);
    light.orthographic = true;
    const bool changed = buildDrawList(shadowList_, light, true);
    if (!changed && shadowRenders_ > 0 && shadowDrawnMatrix_ == lightViewProj_) return;
    shadowDrawnMatrix_ = lightViewProj_;
    ++shadowRenders_;

    bindTexture(0, 0);  // never sample the map while drawing into it
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.id());
    gl::api.Viewport(0, 0, shadowSize_, shadowSize_);
    gl::api.DepthMask(GL_TRUE);
    gl::api.Clear(GL_DEPTH_BUFFER_BIT);
    gl::api.Enable(GL_DEPTH_TEST);
    gl::api.DepthFunc(GL_LESS);
    gl::api.Disable(GL_CULL_FACE);
    gl::api.Disable(GL_BLEND);
    gl::api.Enable(GL_POLYGON_OFFSET_FILL);
    gl::api.PolygonOffset(1.5f, 3.0f);
    for (const gl::Program* p : {&shadow_, &shadowDissolve_}) {
        gl::api.UseProgram(p->id());
        set(*p, "uLightViewProj", lightViewProj_);
        setSampler(*p, "uNoise", 1);
    }
    bindTexture(1, textures_.noise().id);
    drawBatches(shadowList_, false, true);
    gl::api.Disable(GL_POLYGON_OFFSET_FILL);
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::drawSky(const View& v) {
    // A textured sky keeps its per-pixel lookup (its seam would smear
    // across a coarse grid).
    const bool coarse = software_ && !lighting_.skyTexture;
    const gl::Program& sky = coarse ? skyVertex_ : sky_;
    gl::api.UseProgram(sky.id());
    set(sky, "uInverseViewProj", glm::inverse(v.projection * v.view));
    set(sky, "uCameraPos", v.position);
    set(sky, "uZenith", lighting_.zenith);
    set(sky, "uHorizon", lighting_.horizon);
    set(sky, "uGround", lighting_.ground);
    set(sky, "uToSun", lighting_.toLight);
    set(sky, "uRotation", lighting_.skyRotation);
    set(sky, "uTextured", lighting_.skyTexture ? 1.0f : 0.0f);
    setSampler(sky, "uNoise", 1);
    setSampler(sky, "uTexture", 2);
    bindTexture(1, textures_.noise().id);
    bindTexture(2, lighting_.skyTexture);
    gl::api.DepthFunc(GL_LEQUAL);
    gl::api.DepthMask(GL_FALSE);
    if (coarse) {
        gl::api.BindVertexArray(skyGridVao_.id());
        gl::api.DrawArrays(GL_TRIANGLES, 0, skyGridVertices_);
    } else {
        gl::api.BindVertexArray(skyVao_.id());
        gl::api.DrawArrays(GL_TRIANGLES, 0, 3);
    }
    gl::api.BindVertexArray(0);
    gl::api.DepthMask(GL_TRUE);
    gl::api.DepthFunc(GL_LESS);
}

void SceneRenderer::setSceneUniforms(const gl::Program& p, const View& v) {
    gl::api.UseProgram(p.id());
    set(p, "uViewProj", v.projection * v.view);
    set(p, "uLightViewProj", lightViewProj_);
    set(p, "uToLight", lighting_.toLight);
    set(p, "uLightColor", lighting_.color);
    set(p, "uAmbient", lighting_.ambient);
    set(p, "uHemisphere", lighting_.hemisphere);
    set(p, "uCameraPos", v.position);
    set(p, "uFog", Vec4(lighting_.horizon, 0.004f));
    set(p, "uShadows", shadowFbo_ && lighting_.shadows && !software_ ? 1.0f : 0.0f);
    setSampler(p, "uShadowMap", 0);
    setSampler(p, "uNoise", 1);
    setSampler(p, "uTexture", 2);
}

void SceneRenderer::drawView(const View& v, int width, int height, const DrawList& list) {
    gl::api.Viewport(0, 0, width, height);
    gl::api.ClearColor(lighting_.horizon.r, lighting_.horizon.g, lighting_.horizon.b, 1.0f);
    gl::api.DepthMask(GL_TRUE);
    gl::api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::api.Enable(GL_DEPTH_TEST);
    gl::api.DepthFunc(GL_LESS);
    gl::api.Enable(GL_CULL_FACE);
    gl::api.CullFace(GL_BACK);
    gl::api.Disable(GL_BLEND);

    if (!software_) setSceneUniforms(scene_, v);
    setSceneUniforms(sceneDissolve_, v);
    if (software_) {
        setSceneUniforms(sceneVertexLit_, v);
        setSceneUniforms(sceneVertexLitTextured_, v);
    }
    bindTexture(0, shadowMap_.id());
    bindTexture(1, textures_.noise().id);
    drawBatches(list, false, false);
    drawSky(v);
    gl::api.Enable(GL_BLEND);
    gl::api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::api.DepthMask(GL_FALSE);
    drawBatches(list, true, false);
    gl::api.DepthMask(GL_TRUE);
    gl::api.Disable(GL_BLEND);
    gl::api.Disable(GL_CULL_FACE);
    gl::api.Disable(GL_DEPTH_TEST);
}

void SceneRenderer::prepare(Engine& engine) {
    collect(engine);
    const Camera* focus = screenCamera_ ? screenCamera_ : targetCameras_.empty() ? nullptr : targetCameras_.front();
    if (focus) renderShadowMap(viewOf(*focus, 16.0f / 9.0f, 720));
    const int targetWidth = std::max(64, static_cast<int>(std::lround(640 * resolutionScale_)));
    const int targetHeight = std::max(36, static_cast<int>(std::lround(360 * resolutionScale_)));
    for (const Camera* cam : targetCameras_) {
        RenderTarget* t = textures_.target(cam->targetTexture, targetWidth, targetHeight);
        if (!t) continue;
        gl::api.BindFramebuffer(GL_FRAMEBUFFER, t->framebuffer.id());
        const View v = viewOf(*cam, static_cast<float>(targetWidth) / targetHeight, targetHeight);
        buildDrawList(targetList_, v, false);
        drawView(v, targetWidth, targetHeight, targetList_);
    }
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool SceneRenderer::prepareOffscreen(int width, int height) {
    Offscreen& o = offscreen_;
    if (o.framebuffer && o.width == width && o.height == height) return true;
    offscreenShown_.reset();
    // In the window's own byte order where the context allows it: software
    // rasterisers then copy it to the screen on a faster path.
    const bool complete = bgraTargets_ ? makeRenderTarget(o, width, height, kBgra, kBgra)
                                       : makeRenderTarget(o, width, height, GL_RGBA8, GL_RGBA);
    if (!complete && !warnedOffscreen_) {
        logError("the 3D view's own target cannot be made: it is drawn straight into the window, without depth");
        warnedOffscreen_ = true;
    }
    return complete;
}

bool SceneRenderer::drawScreen(Engine&, int width, int height, GLuint overlay) {
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!screenCamera_) {
        gl::api.Viewport(0, 0, width, height);
        gl::api.ClearColor(0.09f, 0.11f, 0.15f, 1.0f);
        gl::api.Clear(GL_COLOR_BUFFER_BIT);
        instanceCount_ = 0;
        return false;
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * resolutionScale_)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * resolutionScale_)));
    const bool own = prepareOffscreen(w, h);
    const int drawnWidth = own ? w : width, drawnHeight = own ? h : height;
    const View v = viewOf(*screenCamera_, aspect, drawnHeight);
    const bool changed = buildDrawList(screenList_, v, false);
    // The view is kept from the last frame when nothing in it moved: menus
    // over a still scene then only draw their UI. Not while a surface in it
    // shows a camera's texture, which is drawn anew every frame.
    ShownView shown{v.view, v.projection, lighting_, shadowRenders_, drawnWidth, drawnHeight};
    const bool keep = own && !changed && !screenList_.showsLive && offscreenShown_ && *offscreenShown_ == shown;
    if (!keep) {
        if (own) gl::api.BindFramebuffer(GL_FRAMEBUFFER, offscreen_.framebuffer.id());
        drawView(v, drawnWidth, drawnHeight, screenList_);
        if (own) offscreenShown_ = shown;
        else offscreenShown_.reset();
        ++viewRenders_;
    }
    instanceCount_ = screenList_.drawnPicks.size();
    if (!own) return false;
    // Stretched (or copied, at full size) with linear filtering over the
    // whole window, which it covers: nothing underneath needs clearing.
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::api.Viewport(0, 0, width, height);
    const gl::Program& copy = overlay ? upscaleOverlay_ : upscale_;
    gl::api.UseProgram(copy.id());
    setSampler(copy, "uTexture", 0);
    bindTexture(0, offscreen_.color.id());
    if (overlay) {
        setSampler(copy, "uOverlay", 1);
        bindTexture(1, overlay);
    }
    gl::api.BindVertexArray(skyVao_.id());
    gl::api.DrawArrays(GL_TRIANGLES, 0, 3);
    gl::api.BindVertexArray(0);
    if (overlay) bindTexture(1, 0);
    return overlay != 0;
}

}  // namespace cs
