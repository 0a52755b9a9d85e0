#include "engine/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace cs {

namespace {

constexpr int kShadowSize = 1024;
constexpr float kShadowHalfExtent = 45.0f;
constexpr float kPi = 3.14159265358979f;

// Attribute slots, as the scene and shadow shaders declare them.
constexpr GLuint kInstanceSlot = 3;
constexpr GLsizei kInstanceStride = sizeof(float) * 24;

GLint at(const gl::Program& p, const char* name) { return gl::api.GetUniformLocation(p.id(), name); }
void set(const gl::Program& p, const char* name, const Mat4& m) { gl::api.UniformMatrix4fv(at(p, name), 1, GL_FALSE, &m[0][0]); }
void set(const gl::Program& p, const char* name, const Vec3& v) { gl::api.Uniform3f(at(p, name), v.x, v.y, v.z); }
void set(const gl::Program& p, const char* name, const Vec4& v) { gl::api.Uniform4f(at(p, name), v.x, v.y, v.z, v.w); }
void set(const gl::Program& p, const char* name, float v) { gl::api.Uniform1f(at(p, name), v); }
void setSampler(const gl::Program& p, const char* name, int unit) { gl::api.Uniform1i(at(p, name), unit); }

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

}  // namespace

SceneRenderer::SceneRenderer(ShaderDialect dialect, TextureLibrary& textures) : dialect_(dialect), textures_(textures) {
    const std::string dissolve = "#define DISSOLVE\n";
    scene_ = buildProgram(kSceneProgram, dialect, error_);
    if (scene_) sceneDissolve_ = buildProgram(kSceneProgram, dialect, error_, dissolve);
    if (sceneDissolve_) shadow_ = buildProgram(kShadowProgram, dialect, error_);
    if (shadow_) shadowDissolve_ = buildProgram(kShadowProgram, dialect, error_, dissolve);
    if (shadowDissolve_) sky_ = buildProgram(kSkyProgram, dialect, error_);
    if (!error_.empty()) return;
    buildMeshes();
    const float corners[] = {-1, -1, 3, -1, -1, 3};
    skyVao_ = gl::VertexArray::create();
    skyBuffer_ = gl::Buffer::create();
    gl::api.BindVertexArray(skyVao_.id());
    gl::api.BindBuffer(GL_ARRAY_BUFFER, skyBuffer_.id());
    gl::api.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl::api.EnableVertexAttribArray(0);
    gl::api.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::api.BindVertexArray(0);

    shadowMap_ = gl::Texture::create();
    gl::api.BindTexture(GL_TEXTURE_2D, shadowMap_.id());
    gl::api.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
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

void SceneRenderer::buildMeshes() {
    for (int i = 0; i < kMeshShapeCount; ++i) {
        const MeshData data = buildMesh(static_cast<MeshShape>(i));
        GpuMesh& m = meshes_[static_cast<std::size_t>(i)];
        m.vao = gl::VertexArray::create();
        m.vertices = gl::Buffer::create();
        m.indices = gl::Buffer::create();
        m.instances = gl::Buffer::create();
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        gl::api.BindVertexArray(m.vao.id());
        gl::api.BindBuffer(GL_ARRAY_BUFFER, m.vertices.id());
        gl::api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        gl::api.EnableVertexAttribArray(0);
        gl::api.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
        gl::api.EnableVertexAttribArray(1);
        gl::api.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        gl::api.EnableVertexAttribArray(2);
        gl::api.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        gl::api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.id());
        gl::api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(), GL_STATIC_DRAW);
        for (GLuint slot = kInstanceSlot; slot < kInstanceSlot + 6; ++slot) {
            gl::api.EnableVertexAttribArray(slot);
            gl::api.VertexAttribDivisor(slot, 1);
        }
        gl::api.BindVertexArray(0);
    }
}

void SceneRenderer::readLighting(Engine& engine) {
    Lighting l;
    const SceneRenderSettings& rs = engine.sceneRender();
    Vec3 travel = rs.lightDirection;
    Vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    bool found = false;
    engine.forEachObject([&](SceneObject& o) {
        if (found || !o.activeInHierarchy()) return;
        if (const Light* light = o.get<Light>(); light && light->enabled()) {
            travel = o.forward();
            color = light->color;
            intensity = light->intensity;
            l.shadows = light->shadows;
            found = true;
        }
    });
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

void SceneRenderer::collect(Engine& engine) {
    for (auto& g : groups_) g.items.clear();
    engine.forEachObject([&](SceneObject& o) {
        const MeshRenderer* r = o.get<MeshRenderer>();
        if (!r || !r->enabled() || !o.activeInHierarchy() || o.destroyPending()) return;
        auto shape = meshShapeNamed(r->mesh);
        if (!shape) {
            if (std::find(warnedMeshes_.begin(), warnedMeshes_.end(), r->mesh) == warnedMeshes_.end()) {
                warnedMeshes_.push_back(r->mesh);
                logWarning("mesh '" + r->mesh + "' of '" + o.path() + "' is not a known shape; drawn as a box");
            }
            shape = MeshShape::Box;
        }
        const Material& m = r->material();
        const GLuint texture = m.texture.empty() ? 0 : textures_.get(m.texture).id;
        Instance inst;
        inst.model = glm::scale(glm::translate(o.localToWorld(), r->offset), r->size);
        inst.color = m.color;
        const bool unlit = m.shader() == "unlit" || m.shader() == "sky";
        inst.params = {m.getFloat("_SnowAmount"), m.getFloat("_Cutoff"), unlit ? 1.0f : 0.0f, texture ? 1.0f : 0.0f};
        // A flat plane is ground: it receives shadows but casts none.
        const GroupKey key{*shape, texture, m.color.a < 0.999f, inst.params.y > 0.0f,
                           r->castShadow && *shape != MeshShape::Plane};
        groupFor(key).push_back(inst);
    });
    collectParticles(engine);
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(), [](const Group& g) { return g.items.empty(); }), groups_.end());
    // Opaque shapes first, ground planes after them (most of their pixels are
    // then hidden and skipped), see-through surfaces last.
    auto rank = [](const Group& g) { return g.key.transparent ? 2 : g.key.shape == MeshShape::Plane ? 1 : 0; };
    std::stable_sort(groups_.begin(), groups_.end(), [&](const Group& a, const Group& b) { return rank(a) < rank(b); });
}

std::vector<SceneRenderer::Instance>& SceneRenderer::groupFor(const GroupKey& key) {
    for (auto& g : groups_)
        if (g.key == key) return g.items;
    groups_.push_back({key, {}});
    return groups_.back().items;
}

void SceneRenderer::collectParticles(Engine& engine) {
    std::map<const ParticleEffect*, double> seen;
    unsigned seed = 1;
    engine.forEachObject([&](SceneObject& o) {
        const ParticleEffect* p = o.get<ParticleEffect>();
        if (!p || !p->enabled() || !o.activeInHierarchy()) return;
        auto it = particleStarts_.find(p);
        const double start = it == particleStarts_.end() ? engine.time() : it->second;
        seen[p] = start;
        addParticles(*p, engine.time() - start, seed++);
    });
    particleStarts_ = std::move(seen);
}

void SceneRenderer::addParticles(const ParticleEffect& effect, double age, unsigned seed) {
    if (effect.count <= 0 || effect.lifetime <= 0.0f) return;
    std::vector<Instance>* items = &groupFor({MeshShape::Box, 0, false, false, false});
    const Mat4 origin = effect.object().localToWorld();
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
        items->push_back({model, Vec4(c, 1.0f), Vec4(0.0f, 0.0f, 1.0f, 0.0f)});
    }
}

void SceneRenderer::uploadInstances() {
    std::array<std::vector<Instance>, kMeshShapeCount> perShape;
    groupOffsets_.clear();
    instanceCount_ = 0;
    for (const auto& g : groups_) {
        auto& list = perShape[static_cast<std::size_t>(g.key.shape)];
        groupOffsets_.push_back(list.size());
        list.insert(list.end(), g.items.begin(), g.items.end());
        instanceCount_ += g.items.size();
    }
    for (std::size_t s = 0; s < perShape.size(); ++s) {
        if (perShape[s].empty()) continue;
        GpuMesh& m = meshes_[s];
        gl::api.BindBuffer(GL_ARRAY_BUFFER, m.instances.id());
        const auto bytes = static_cast<GLsizeiptr>(perShape[s].size() * sizeof(Instance));
        // Orphan the old storage so the driver need not wait for last frame.
        gl::api.BufferData(GL_ARRAY_BUFFER, bytes, perShape[s].data(), GL_STREAM_DRAW);
    }
}

SceneRenderer::View SceneRenderer::viewOf(const Camera& camera, float aspect) {
    const SceneObject& o = camera.object();
    View v;
    v.position = o.position();
    v.view = glm::lookAt(v.position, v.position + o.forward(), o.up());
    v.projection = glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 170.0f)), aspect,
                                    std::max(camera.nearPlane, 0.01f), std::max(camera.farPlane, camera.nearPlane + 0.1f));
    return v;
}

void SceneRenderer::drawGroups(bool transparent) {
    if (getenv("CS_NO_GROUPS")) return;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const Group& g = groups_[i];
        if (g.key.transparent != transparent) continue;
        gl::api.UseProgram(g.key.dissolve ? sceneDissolve_.id() : scene_.id());
        GpuMesh& m = meshes_[static_cast<std::size_t>(g.key.shape)];
        gl::api.BindVertexArray(m.vao.id());
        gl::api.BindBuffer(GL_ARRAY_BUFFER, m.instances.id());
        const std::size_t base = groupOffsets_[i] * sizeof(Instance);
        for (GLuint k = 0; k < 6; ++k)
            gl::api.VertexAttribPointer(kInstanceSlot + k, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                        reinterpret_cast<const void*>(base + k * 4 * sizeof(float)));
        bindTexture(2, g.key.texture);
        gl::api.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(g.items.size()));
    }
    gl::api.BindVertexArray(0);
}

void SceneRenderer::renderShadowMap(const View& focus) {
    if (getenv("CS_NO_SHADOW")) return;
    if (!shadowFbo_ || !lighting_.shadows) return;
    const Mat4 toWorld = glm::inverse(focus.view);
    const Vec3 forward = -Vec3(toWorld[2]);
    Vec3 centre = focus.position + forward * (kShadowHalfExtent * 0.6f);
    centre.y = std::min(centre.y, focus.position.y);
    const Vec3 up = std::abs(lighting_.toLight.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAt(centre + lighting_.toLight * 120.0f, centre, up);
    const Mat4 projection = glm::ortho(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent, kShadowHalfExtent, 1.0f, 260.0f);
    lightViewProj_ = projection * view;
    bindTexture(0, 0);  // never sample the map while drawing into it
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.id());
    gl::api.Viewport(0, 0, kShadowSize, kShadowSize);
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
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        // Particles, ground and see-through surfaces cast no shadow.
        const Group& g = groups_[i];
        if (g.key.transparent || !g.key.castsShadow) continue;
        gl::api.UseProgram(g.key.dissolve ? shadowDissolve_.id() : shadow_.id());
        GpuMesh& m = meshes_[static_cast<std::size_t>(g.key.shape)];
        gl::api.BindVertexArray(m.vao.id());
        gl::api.BindBuffer(GL_ARRAY_BUFFER, m.instances.id());
        const std::size_t base = groupOffsets_[i] * sizeof(Instance);
        for (GLuint k = 0; k < 6; ++k)
            gl::api.VertexAttribPointer(kInstanceSlot + k, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                        reinterpret_cast<const void*>(base + k * 4 * sizeof(float)));
        gl::api.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(g.items.size()));
    }
    gl::api.BindVertexArray(0);
    gl::api.Disable(GL_POLYGON_OFFSET_FILL);
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::drawSky(const View& v) {
    if (getenv("CS_NO_SKY")) return;
    gl::api.UseProgram(sky_.id());
    set(sky_, "uInverseViewProj", glm::inverse(v.projection * v.view));
    set(sky_, "uCameraPos", v.position);
    set(sky_, "uZenith", lighting_.zenith);
    set(sky_, "uHorizon", lighting_.horizon);
    set(sky_, "uGround", lighting_.ground);
    set(sky_, "uToSun", lighting_.toLight);
    set(sky_, "uRotation", lighting_.skyRotation);
    set(sky_, "uTextured", lighting_.skyTexture ? 1.0f : 0.0f);
    setSampler(sky_, "uNoise", 1);
    setSampler(sky_, "uTexture", 2);
    bindTexture(1, textures_.noise().id);
    bindTexture(2, lighting_.skyTexture);
    gl::api.DepthFunc(GL_LEQUAL);
    gl::api.DepthMask(GL_FALSE);
    gl::api.BindVertexArray(skyVao_.id());
    gl::api.DrawArrays(GL_TRIANGLES, 0, 3);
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
    set(p, "uShadows", shadowFbo_ && lighting_.shadows ? 1.0f : 0.0f);
    setSampler(p, "uShadowMap", 0);
    setSampler(p, "uNoise", 1);
    setSampler(p, "uTexture", 2);
}

void SceneRenderer::drawView(const View& v, int width, int height) {
    gl::api.Viewport(0, 0, width, height);
    gl::api.ClearColor(lighting_.horizon.r, lighting_.horizon.g, lighting_.horizon.b, 1.0f);
    gl::api.DepthMask(GL_TRUE);
    gl::api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::api.Enable(GL_DEPTH_TEST);
    gl::api.DepthFunc(GL_LESS);
    gl::api.Enable(GL_CULL_FACE);
    gl::api.CullFace(GL_BACK);
    gl::api.Disable(GL_BLEND);

    setSceneUniforms(scene_, v);
    setSceneUniforms(sceneDissolve_, v);
    bindTexture(0, shadowMap_.id());
    bindTexture(1, textures_.noise().id);
    drawGroups(false);
    drawSky(v);
    gl::api.Enable(GL_BLEND);
    gl::api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::api.DepthMask(GL_FALSE);
    drawGroups(true);
    gl::api.DepthMask(GL_TRUE);
    gl::api.Disable(GL_BLEND);
    gl::api.Disable(GL_CULL_FACE);
    gl::api.Disable(GL_DEPTH_TEST);
}

namespace {
struct CameraChoice {
    const Camera* screen = nullptr;
    std::vector<const Camera*> targets;
};
CameraChoice chooseCameras(Engine& engine) {
    CameraChoice c;
    engine.forEachObject([&](SceneObject& o) {
        const Camera* cam = o.get<Camera>();
        if (!cam || !cam->enabled() || !o.activeInHierarchy()) return;
        if (!cam->targetTexture.empty()) c.targets.push_back(cam);
        else if (!c.screen || cam->depth > c.screen->depth) c.screen = cam;
    });
    return c;
}
}  // namespace

void SceneRenderer::prepare(Engine& engine) {
    readLighting(engine);
    collect(engine);
    uploadInstances();
    const CameraChoice cams = chooseCameras(engine);
    if (cams.screen) renderShadowMap(viewOf(*cams.screen, 16.0f / 9.0f));
    else if (!cams.targets.empty()) renderShadowMap(viewOf(*cams.targets.front(), 16.0f / 9.0f));
    for (const Camera* cam : cams.targets) {
        constexpr int kTargetWidth = 640, kTargetHeight = 360;
        RenderTarget* t = textures_.target(cam->targetTexture, kTargetWidth, kTargetHeight);
        if (!t) continue;
        gl::api.BindFramebuffer(GL_FRAMEBUFFER, t->framebuffer.id());
        drawView(viewOf(*cam, static_cast<float>(kTargetWidth) / kTargetHeight), kTargetWidth, kTargetHeight);
    }
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool SceneRenderer::drawScreen(Engine& engine, int width, int height) {
    const CameraChoice cams = chooseCameras(engine);
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!cams.screen) {
        gl::api.Viewport(0, 0, width, height);
        gl::api.ClearColor(0.09f, 0.11f, 0.15f, 1.0f);
        gl::api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return false;
    }
    const float sc = getenv("CS_SCALE") ? atof(getenv("CS_SCALE")) : 1.0f;
    drawView(viewOf(*cams.screen, static_cast<float>(width) / static_cast<float>(std::max(height, 1))), int(width*sc), int(height*sc));
    return true;
}

}  // namespace cs
