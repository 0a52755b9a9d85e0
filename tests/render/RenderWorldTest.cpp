// What the drawing components hand the renderer: each keeps one proxy while
// it is shown (object active, component enabled, not destroyed) and none
// otherwise; a mesh's material reaches its proxy; the shown camera and the
// light are chosen by depth and scene order, not by the order they were
// shown in; particle bursts are worked out by their emitter, only when a
// window draws them.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ViewChoice.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

class RenderWorldTest : public cs::test::EngineFixture {
protected:
    void SetUp() override { startEngine("render"); }
    cs::RenderWorld& world() { return engine->renderWorld(); }
};

TEST_F(RenderWorldTest, EachDrawingComponentHasAProxyExactlyWhileItIsShown) {
    struct Case {
        const char* type;
        std::function<std::size_t(const cs::RenderWorld&)> proxies;
    };
    const std::vector<Case> cases = {
        {"MeshRenderer", [](const cs::RenderWorld& w) { return w.surfaces().size(); }},
        {"Camera", [](const cs::RenderWorld& w) { return w.cameras().size(); }},
        {"Light", [](const cs::RenderWorld& w) { return w.lights().size(); }},
        {"ParticleEffect", [](const cs::RenderWorld& w) { return w.particleEmitters().size(); }},
        {"BlobShadow", [](const cs::RenderWorld& w) { return w.blobs().size(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        cs::SceneObject& parent = engine->graph().createRoot(std::string("Parent") + c.type);
        cs::SceneObject& object = parent.addChild("Drawn");
        cs::Component* component = object.addComponent(c.type);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(c.proxies(world()), 1u) << "shown when added";
        parent.setActive(false);
        EXPECT_EQ(c.proxies(world()), 0u) << "a hidden parent hides it";
        parent.setActive(true);
        EXPECT_EQ(c.proxies(world()), 1u) << "shown again, once";
        component->setEnabled(false);
        EXPECT_EQ(c.proxies(world()), 0u) << "disabled";
        component->setEnabled(true);
        object.destroy();
        frames(1);
        EXPECT_EQ(c.proxies(world()), 0u) << "destroyed";
    }
}

TEST_F(RenderWorldTest, AMaterialOrColourChangeReachesTheProxyEvenWhileHidden) {
    cs::SceneObject& object = engine->graph().createRoot("Box");
    auto* mesh = static_cast<cs::MeshRenderer*>(object.addComponent("MeshRenderer"));
    ASSERT_NE(mesh, nullptr);
    auto look = [&] {
        const cs::SurfaceLook* found = nullptr;
        world().surfaces().forEach([&](const cs::SurfaceProxy& s) { found = &s.look; });
        return found;
    };
    cs::Material glowing("Glow", "unlit");
    glowing.color = {1.0f, 0.5f, 0.0f, 0.5f};
    glowing.setFloat("_Cutoff", 0.3f);
    mesh->setMaterial(glowing);
    ASSERT_NE(look(), nullptr);
    EXPECT_EQ(look()->color, cs::Vec4(1.0f, 0.5f, 0.0f, 0.5f));
    EXPECT_TRUE(look()->unlit);
    EXPECT_FLOAT_EQ(look()->cutoff, 0.3f);

    object.setActive(false);
    mesh->setMaterial(cs::Material("Plain", "lit"));
    object.setActive(true);
    ASSERT_NE(look(), nullptr);
    EXPECT_FALSE(look()->unlit) << "the material set while hidden is the one shown";
    EXPECT_EQ(look()->color, cs::Vec4(1.0f));

    mesh->setColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(look()->color, cs::Vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "a flash of colour";
}

TEST_F(RenderWorldTest, TheShownCameraIsTheDeepestAndOfEqualOnesTheFirstInTheScene) {
    auto camera = [&](const std::string& name, int depth, const std::string& target = {}) -> cs::Camera& {
        auto* c = static_cast<cs::Camera*>(engine->graph().createRoot(name).addComponent("Camera"));
        c->depth = depth;
        c->targetTexture = target;
        return *c;
    };
    cs::Camera& first = camera("First", 0);
    cs::Camera& second = camera("Second", 0);
    // Hidden and shown again, the first one's proxy comes after a newer
    // camera's, which took its old place.
    first.setEnabled(false);
    cs::Camera& third = camera("Third", 0);
    first.setEnabled(true);
    EXPECT_EQ(cs::chooseCameras(world(), engine->graph()).screen, &first);

    first.object().destroy();
    EXPECT_EQ(cs::chooseCameras(world(), engine->graph()).screen, &second) << "one going at the end of the frame is not shown";
    cs::Camera& deep = camera("Deep", 2);
    EXPECT_EQ(cs::chooseCameras(world(), engine->graph()).screen, &deep) << "a higher depth wins, wherever it is";

    third.setEnabled(false);
    cs::Camera& mirrorB = camera("MirrorB", 5, "mirror");
    third.targetTexture = "rear";
    third.setEnabled(true);
    const cs::CameraChoice choice = cs::chooseCameras(world(), engine->graph());
    EXPECT_EQ(choice.screen, &deep) << "a camera drawing into a texture is never the shown one";
    EXPECT_EQ(choice.targets, (std::vector<const cs::Camera*>{&third, &mirrorB})) << "in scene order";
}

TEST_F(RenderWorldTest, TheLightIsTheFirstShownOneInTheScene) {
    EXPECT_EQ(cs::chooseLight(world(), engine->graph()), nullptr);
    cs::SceneObject& sunObject = engine->graph().createRoot("Sun");
    auto* sun = static_cast<cs::Light*>(sunObject.addComponent("Light"));
    auto* lamp = static_cast<cs::Light*>(engine->graph().createRoot("Lamp").addComponent("Light"));
    sunObject.setActive(false);
    EXPECT_EQ(cs::chooseLight(world(), engine->graph()), lamp);
    // A newer light takes the sun's old place among the proxies.
    ASSERT_NE(engine->graph().createRoot("Later").addComponent("Light"), nullptr);
    sunObject.setActive(true);
    EXPECT_EQ(cs::chooseLight(world(), engine->graph()), sun);
}

TEST_F(RenderWorldTest, AnEmitterWorksOutItsBurstOnlyWhenAWindowDrawsIt) {
    cs::SceneObject& object = engine->graph().createRoot("Confetti");
    ASSERT_NE(object.addComponent("ParticleEffect"), nullptr);
    auto shown = [&] {
        std::size_t n = 0;
        world().particleEmitters().forEach([&](const cs::ParticleProxy& p) { n += p.particles.size(); });
        return n;
    };
    frames(60);
    EXPECT_EQ(shown(), 0u) << "headless: nothing worked out";
    world().setDrawn(true);
    frames(60);
    EXPECT_GT(shown(), 0u);
    world().setDrawn(false);
}

TEST(ParticleBurst, ShowsWhatHasStartedUpToItsCap) {
    struct Case {
        const char* what;
        cs::BurstSettings settings;
        double age;
        std::size_t atLeast, atMost;
    };
    const std::vector<Case> cases = {
        {"no particles", {cs::Vec4(1.0f), 0, 4.0f, 2.0f}, 1.0, 0, 0},
        {"no lifetime", {cs::Vec4(1.0f), 60, 4.0f, 0.0f}, 1.0, 0, 0},
        {"before its start", {cs::Vec4(1.0f), 60, 4.0f, 2.0f}, -1.0, 0, 0},
        {"staggered starts: few at once", {cs::Vec4(1.0f), 60, 4.0f, 2.0f}, 0.01, 0, 5},
        {"all started", {cs::Vec4(1.0f), 60, 4.0f, 2.0f}, 5.0, 60, 60},
        {"capped", {cs::Vec4(1.0f), 100000, 4.0f, 2.0f}, 5.0, cs::kMaxBurstParticles, cs::kMaxBurstParticles},
    };
    std::vector<cs::Particle> out;
    for (const Case& c : cases) {
        cs::simulateBurst(c.settings, c.age, 1, out);
        EXPECT_GE(out.size(), c.atLeast) << c.what;
        EXPECT_LE(out.size(), c.atMost) << c.what;
    }
}

TEST(ParticleBurst, TheSameSeedFliesTheSameAndAnotherDoesNot) {
    const cs::BurstSettings grey{cs::Vec4(0.6f, 0.6f, 0.6f, 0.5f), 12, 0.6f, 0.8f};
    std::vector<cs::Particle> a, b, c;
    cs::simulateBurst(grey, 3.0, 7, a);
    cs::simulateBurst(grey, 3.0, 7, b);
    cs::simulateBurst(grey, 3.0, 8, c);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].local, b[i].local);
    EXPECT_NE(a.front().local, c.front().local);
    // A coloured burst stays near its colour (a white one would be confetti).
    for (const cs::Particle& p : a) EXPECT_NEAR(p.color.r, 0.6f, 0.6f * 0.2f + 1e-5f);
}

// Confetti bursts up, then the air takes it: it drifts down slowly instead
// of dropping like a stone, turns over as it goes, and a white burst is of
// mixed colours. One piece is followed through a whole life (cut where it
// starts over at the emitter).
TEST(ParticleBurst, ConfettiBurstsUpThenDriftsDownTurningOver) {
    const cs::BurstSettings confetti{cs::Vec4(1.0f), 1, 4.5f, 3.5f};
    std::vector<cs::Particle> one, life;
    for (double age = 0.0; age < 2.0 * confetti.lifetime; age += 0.02) {
        cs::simulateBurst(confetti, age, 5, one);
        if (one.empty()) continue;
        const cs::Vec3 at(one[0].local[3]);
        if (!life.empty() && glm::length(at) < 0.2f && glm::length(cs::Vec3(life.back().local[3])) > 0.5f) break;
        life.push_back(one[0]);
    }
    ASSERT_GT(life.size(), 100u);
    float highest = 0.0f, fastestFall = 0.0f;
    for (std::size_t i = 1; i < life.size(); ++i) {
        const float y = life[i].local[3].y, before = life[i - 1].local[3].y;
        highest = std::max(highest, y);
        fastestFall = std::max(fastestFall, (before - y) / 0.02f);
    }
    EXPECT_GT(highest, 0.5f) << "bursts up";
    EXPECT_LT(fastestFall, 1.5f) << "drifts down, metres a second";
    EXPECT_LT(life.back().local[3].y, highest - 0.5f) << "comes down again";
    // Its flat face (local Y) points another way a quarter of a second on.
    const cs::Vec3 face0 = glm::normalize(cs::Vec3(life[20].local[1])), face1 = glm::normalize(cs::Vec3(life[32].local[1]));
    EXPECT_LT(glm::dot(face0, face1), 0.9f) << "turns over";

    std::vector<cs::Particle> burst;
    cs::simulateBurst({cs::Vec4(1.0f), 60, 4.5f, 3.5f}, 5.0, 5, burst);
    std::set<std::tuple<float, float, float>> colours;
    for (const cs::Particle& p : burst) colours.insert({p.color.r, p.color.g, p.color.b});
    EXPECT_GE(colours.size(), 4u) << "mixed colours";
}

// Smoke (a see-through colour) drifts back out of the exhaust and up,
// swells and fades over its life: one puff seen through a whole life, in
// the order of its size, moves back, rises and fades all the way.
TEST(ParticleBurst, SmokePuffsDriftBackRiseSwellAndFade) {
    const cs::BurstSettings smoke{cs::Vec4(0.55f, 0.56f, 0.58f, 0.45f), 1, 0.9f, 1.4f};
    std::vector<cs::Particle> life, one;
    for (double age = 10.0; age < 11.4; age += 0.05) {
        cs::simulateBurst(smoke, age, 3, one);
        ASSERT_EQ(one.size(), 1u);
        life.push_back(one[0]);
    }
    auto size = [](const cs::Particle& p) { return glm::length(cs::Vec3(p.local[0])); };
    std::sort(life.begin(), life.end(), [&](const cs::Particle& a, const cs::Particle& b) { return size(a) < size(b); });
    EXPECT_GT(size(life.back()), 3.0f * size(life.front())) << "swells";
    for (std::size_t i = 1; i < life.size(); ++i) {
        const cs::Vec3 before(life[i - 1].local[3]), after(life[i].local[3]);
        EXPECT_LE(after.z, before.z) << "drifts out behind, step " << i;
        EXPECT_GE(after.y, before.y) << "rises, step " << i;
        EXPECT_LE(life[i].color.a, life[i - 1].color.a) << "fades, step " << i;
    }
}

}  // namespace
