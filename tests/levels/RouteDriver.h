#pragma once
// Drives the player's car of a running "GamePlay" scene along a level's
// reference route, through the inputs a player has: the scripted driving
// input (what the gas, brake and steering controls produce) and the gear
// buttons of the driving display. Steering is pure pursuit over the
// waypoints; speed is a simple proportional throttle and brake.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

namespace levels::test {

struct Waypoint {
    float x = 0, z = 0, kmh = 0;
    bool reverse = false;
};

struct Route {
    int level = 0;
    std::vector<Waypoint> points;
};

inline Route loadRoute(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "/levels/mission/routes/level%02d.json", level);
    std::ifstream in(std::string(CURBSIDE_ASSET_DIR) + name);
    Route r;
    r.level = level;
    if (!in) return r;
    const auto j = nlohmann::json::parse(in);
    for (const auto& w : j.at("waypoints"))
        r.points.push_back({w.at("x").get<float>(), w.at("z").get<float>(), w.at("speed").get<float>(),
                            w.at("gear").get<std::string>() == "R"});
    return r;
}

class RouteDriver {
public:
    RouteDriver(cs::Engine& engine, cs::SceneObject& car, Route route)
        : engine_(engine), car_(car), route_(std::move(route)) {}

    bool finished() const { return index_ >= route_.points.size(); }
    std::size_t index() const { return index_; }

    // Sets this frame's input; call once per frame before runFrame().
    void step() {
        auto* cc = car_.get<cs::CarController>();
        auto& controls = engine_.drivingControls();
        controls.scripted = true;
        cs::DriveInput in;
        if (!cc || finished()) {
            in.brake = 1.0f;
            controls.scriptedInput = in;
            return;
        }
        const cs::Vec3 p = car_.position();
        const cs::Vec3 f = car_.forward();
        const float speed = std::fabs(cc->speedKmh);
        advance(p);
        if (finished()) {
            in.brake = 1.0f;
            controls.scriptedInput = in;
            return;
        }
        const Waypoint& w = route_.points[index_];
        // A change of gear happens at a standstill, with the gear button.
        const bool wantReverse = w.reverse;
        const bool inReverse = cc->gear() == cs::Gear::Reverse;
        if (wantReverse != inReverse) {
            if (speed > 0.3f) {
                in.brake = 1.0f;
            } else {
                pressGearButton();
            }
            controls.scriptedInput = in;
            return;
        }
        const cs::Vec3 target = lookahead(p, wantReverse ? 2.6f : 3.0f);
        const cs::Vec3 d = target - p;
        const cs::Vec3 heading = wantReverse ? -f : f;
        const cs::Vec3 right(-f.z, 0.0f, f.x);  // local -X in the ground plane
        const float along = d.x * heading.x + d.z * heading.z;
        const float side = d.x * right.x + d.z * right.z;
        const float alpha = std::atan2(side, along);
        const float wheelbase = cc->wheelbase.z;
        const float ld = std::max(std::sqrt(d.x * d.x + d.z * d.z), 0.5f);
        float steerDeg = std::atan(2.0f * wheelbase * std::sin(alpha) / ld) * 57.29578f;
        // Rolling backwards, a wheel turned right still bends the path towards the
        // car's right-hand side, so the same sign serves both gears.
        in.steer = std::clamp(steerDeg / cc->maxSteerAngle, -1.0f, 1.0f);
        const float want = w.kmh;
        if (want <= 0.01f) {
            in.brake = 1.0f;
        } else if (speed < want) {
            in.gas = std::clamp(0.25f + 0.12f * (want - speed), 0.0f, 1.0f);
        } else if (speed > want + 1.5f) {
            in.brake = std::clamp(0.15f * (speed - want), 0.0f, 1.0f);
        }
        controls.scriptedInput = in;
    }

private:
    // Moves on past waypoints that are reached or already behind the car.
    void advance(const cs::Vec3& p) {
        auto* cc = car_.get<cs::CarController>();
        while (index_ < route_.points.size()) {
            const Waypoint& w = route_.points[index_];
            const float dx = w.x - p.x, dz = w.z - p.z;
            const float dist = std::sqrt(dx * dx + dz * dz);
            if (w.kmh <= 0.01f) {
                // A stop: reached once the car stands near it.
                if (dist < 1.6f && std::fabs(cc->speedKmh) < 0.5f) { ++index_; continue; }
                if (dist < 0.4f) { ++index_; continue; }
                return;
            }
            bool passed = dist < 1.0f;
            if (!passed && index_ + 1 < route_.points.size()) {
                const Waypoint& n = route_.points[index_ + 1];
                if (n.reverse == w.reverse) {
                    const float sx = n.x - w.x, sz = n.z - w.z;
                    passed = (p.x - w.x) * sx + (p.z - w.z) * sz > 0.0f;  // beyond the line through w
                }
            }
            if (!passed) return;
            ++index_;
        }
    }

    cs::Vec3 lookahead(const cs::Vec3& p, float distance) const {
        const bool gear = route_.points[index_].reverse;
        cs::Vec3 last(route_.points[index_].x, p.y, route_.points[index_].z);
        for (std::size_t i = index_; i < route_.points.size(); ++i) {
            const Waypoint& w = route_.points[i];
            if (w.reverse != gear || w.kmh <= 0.01f) return cs::Vec3(w.x, p.y, w.z);
            last = cs::Vec3(w.x, p.y, w.z);
            const float dx = w.x - p.x, dz = w.z - p.z;
            if (std::sqrt(dx * dx + dz * dz) >= distance) return last;
        }
        // Past the last point: keep going the way the route ends.
        const auto& a = route_.points[route_.points.size() >= 2 ? route_.points.size() - 2 : 0];
        const auto& b = route_.points.back();
        return last + cs::Vec3(b.x - a.x, 0.0f, b.z - a.z);
    }

    void pressGearButton() {
        for (const char* path : {"DrivingUI/Controls/GearUp", "DrivingUI/Controls/GearDown"}) {
            cs::SceneObject* o = engine_.find(path);
            if (o && o->activeInHierarchy()) {
                if (auto* b = o->get<cs::Button>()) b->tap();
                return;
            }
        }
    }

    cs::Engine& engine_;
    cs::SceneObject& car_;
    Route route_;
    std::size_t index_ = 0;
};

}  // namespace levels::test
