// Every restart point of every level, for every car: it faces along the
// route and the car put down on it touches no crash volume and no
// checkpoint gate it has not passed yet. A restart that stands in a crash
// volume spends the next try at once; one that reaches the next gate
// restarts the following crash at a point never reached.
#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "MissionLevels.h"
#include "RouteDriver.h"
#include "platform/Physics.h"

namespace levels::test {
namespace {

// A box in the world: centre, three unit axes and half sizes along them.
struct Box {
    cs::Vec3 centre{0.0f};
    std::array<cs::Vec3, 3> axis{};
    cs::Vec3 half{0.0f};
};

Box boxOf(const cs::Mat4& toWorld, const cs::BoxCollider& c) {
    Box b;
    b.centre = cs::Vec3(toWorld * cs::Vec4(c.center(), 1.0f));
    for (int i = 0; i < 3; ++i) {
        const cs::Vec3 a(toWorld[i]);
        const float scale = glm::length(a);
        b.axis[static_cast<std::size_t>(i)] = a / std::max(scale, 1e-6f);
        b.half[i] = c.size()[i] * 0.5f * scale;
    }
    return b;
}

float reach(const Box& b, const cs::Vec3& dir) {
    float r = 0.0f;
    for (int i = 0; i < 3; ++i) r += b.half[i] * std::abs(glm::dot(b.axis[static_cast<std::size_t>(i)], dir));
    return r;
}

// Separating axes: the faces of both boxes and the cross products of their edges.
bool overlap(const Box& a, const Box& b) {
    std::vector<cs::Vec3> axes(a.axis.begin(), a.axis.end());
    axes.insert(axes.end(), b.axis.begin(), b.axis.end());
    for (const cs::Vec3& u : a.axis)
        for (const cs::Vec3& v : b.axis) {
            const cs::Vec3 c = glm::cross(u, v);
            if (glm::dot(c, c) > 1e-8f) axes.push_back(glm::normalize(c));
        }
    const cs::Vec3 d = b.centre - a.centre;
    for (const cs::Vec3& axis : axes)
        if (std::abs(glm::dot(d, axis)) > reach(a, axis) + reach(b, axis)) return false;
    return true;
}

void triggersUnder(const cs::SceneObject& o, const std::string& tag, std::vector<const cs::SceneObject*>& out) {
    if (o.hasTag(tag) && o.get<cs::BoxCollider>()) out.push_back(&o);
    for (const auto& child : o.children()) triggersUnder(*child, tag, out);
}

// The direction of the reference route where it passes nearest to p.
cs::Vec3 routeDirectionNear(const Route& route, const cs::Vec3& p) {
    float best = 1e9f;
    cs::Vec3 dir{0.0f, 0.0f, 1.0f};
    for (std::size_t i = 1; i < route.points.size(); ++i) {
        const Waypoint &a = route.points[i - 1], &b = route.points[i];
        const cs::Vec2 ab{b.x - a.x, b.z - a.z};
        const float len2 = glm::dot(ab, ab);
        if (len2 < 1e-4f) continue;
        const float t = std::clamp(glm::dot(cs::Vec2(p.x - a.x, p.z - a.z), ab) / len2, 0.0f, 1.0f);
        const float d = glm::distance(cs::Vec2(a.x, a.z) + ab * t, cs::Vec2(p.x, p.z));
        if (d < best) {
            best = d;
            const float sign = b.reverse ? -1.0f : 1.0f;  // a reversing car faces against its travel
            dir = glm::normalize(cs::Vec3(ab.x, 0.0f, ab.y)) * sign;
        }
    }
    return dir;
}

class RestartPoints : public MissionLevels {};

TEST_F(RestartPoints, FaceAlongTheRouteClearOfCrashVolumesAndGatesAhead) {
    std::ostringstream faults;
    for (int level = 1; level <= 20; ++level) {
        open(level);
        char name[32];
        std::snprintf(name, sizeof name, "GameData/Levels/Level%02d", level);
        const cs::SceneObject* root = engine->find(name);
        ASSERT_NE(root, nullptr);
        std::vector<const cs::SceneObject*> crashVolumes;
        triggersUnder(*root, "fail", crashVolumes);
        const Route route = loadRoute(level);
        for (int k = 1; k <= 3; ++k) {
            const cs::SceneObject* point = root->findChild("RestartPoints/Restart" + std::to_string(k));
            if (!point) continue;
            const cs::Vec3 facing = point->forward();
            const cs::Vec3 along = routeDirectionNear(route, point->position());
            if (glm::dot(glm::normalize(cs::Vec3(facing.x, 0.0f, facing.z)), along) < std::cos(glm::radians(30.0f)))
                faults << "level " << level << " restart " << k << " faces away from the route\n";
            for (int vehicle = 0; vehicle < 6; ++vehicle) {
                std::snprintf(name, sizeof name, "GameData/Vehicles/Vehicle%d", vehicle);
                const cs::SceneObject* car = engine->find(name);
                const auto* body = car->get<cs::BoxCollider>();
                const cs::Mat4 pose = glm::translate(cs::Mat4(1.0f), point->position()) * glm::mat4_cast(point->rotation());
                const Box footprint = boxOf(pose, *body);
                for (const cs::SceneObject* v : crashVolumes)
                    if (overlap(footprint, boxOf(v->localToWorld(), *v->get<cs::BoxCollider>())))
                        faults << "level " << level << " restart " << k << " vehicle " << vehicle << " stands in "
                               << v->path() << "\n";
                for (int ahead = k + 1; ahead <= 3; ++ahead) {
                    const cs::SceneObject* gate = root->findChild("Checkpoint" + std::to_string(ahead));
                    if (gate && overlap(footprint, boxOf(gate->localToWorld(), *gate->get<cs::BoxCollider>())))
                        faults << "level " << level << " restart " << k << " vehicle " << vehicle
                               << " reaches checkpoint " << ahead << "'s gate\n";
                }
            }
        }
    }
    EXPECT_EQ(faults.str(), "");
}

}  // namespace
}  // namespace levels::test
