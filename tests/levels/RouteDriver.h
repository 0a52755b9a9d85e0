#pragma once
// Drives the player's car of a running "GamePlay" scene along a level's
// reference route, through the inputs a player has: the scripted driving
// input (what the gas, brake and steering controls produce) and the gear
// buttons of the driving display.
//
// The route is cut into legs where the gear changes or the car has to stop.
// Along a leg the driver follows the polyline with pure pursuit from the rear
// axle (the axle that does not steer), looking further ahead the faster it
// goes, and eases off before slower waypoints and sharp bends so that it
// arrives at them at their speed. A leg ends with a stop on its last point.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/vehicle/DrivingAccess.h"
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
        : engine_(engine),
          car_(car),
          route_(std::move(route)),
          start_(car.position()),
          trace_(std::getenv("CURBSIDE_ROUTE_TRACE") != nullptr) {
        splitIntoLegs();
    }

    bool finished() const { return leg_ >= legs_.size(); }
    // The route point the car is heading for, for failure messages.
    std::size_t index() const {
        return finished() ? route_.points.size() : point_;
    }

    // Sets this frame's input; call once per frame before runFrame().
    void step() {
        auto* cc = car_.get<cs::CarController>();
        auto& controls = engine_.drivingControls();
        cs::DrivingAccess::setScripted(controls, true);
        cs::DrivingAccess::setScriptedInput(controls, finished() || !cc ? cs::DriveInput{0.0f, 1.0f, 0.0f} : drive(*cc));
        ++frame_;
    }

private:
    struct Leg {
        std::size_t first = 0, last = 0;  // route points, inclusive
        bool reverse = false;
        bool stops = false;               // ends standing on its last point
    };

    // A new leg starts at a stop (a point of speed 0) and where the gear changes.
    void splitIntoLegs() {
        standInTheMiddle();
        const auto& pts = route_.points;
        std::size_t begin = 0;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const bool stop = pts[i].kmh <= 0.01f;
            const bool gearChange = i + 1 < pts.size() && pts[i + 1].reverse != pts[i].reverse;
            if (stop || gearChange || i + 1 == pts.size()) {
                legs_.push_back({begin, i, pts[begin].reverse, stop || gearChange});
                begin = i + 1;
            }
        }
    }

    // The route's last stop puts the rear axle of a middling car (half an axle
    // distance of 1.4 m) where that car stands in the middle of the bay; a car
    // with a longer or shorter wheelbase stops a little further or sooner, as
    // a player aims the car's middle, not its axle, at the bay's.
    void standInTheMiddle() {
        constexpr float kReferenceHalfAxle = 1.4f;
        auto& pts = route_.points;
        const auto* cc = car_.get<cs::CarController>();
        if (pts.size() < 2 || !cc || pts.back().kmh > 0.01f) return;
        Waypoint& end = pts.back();
        const Waypoint& before = pts[pts.size() - 2];
        const float dx = end.x - before.x, dz = end.z - before.z;
        const float len = std::hypot(dx, dz);
        if (len < 1e-3f) return;
        const float shift = (kReferenceHalfAxle - cc->wheelbase.z * 0.5f) * (end.reverse ? -1.0f : 1.0f);
        end.x += dx / len * shift;
        end.z += dz / len * shift;
    }

    cs::Vec3 at(std::size_t i, float y) const { return {route_.points[i].x, y, route_.points[i].z}; }

    cs::DriveInput drive(cs::CarController& cc) {
        cs::DriveInput in;
        const Leg& leg = legs_[leg_];
        const float kmh = std::fabs(cc.speedKmh());
        const bool inReverse = cc.gear() == cs::Gear::Reverse;
        // A change of gear happens at a standstill, with the gear button.
        if (leg.reverse != inReverse) {
            if (kmh > 0.3f) {
                in.brake = 1.0f;
            } else {
                pressGearButton();
            }
            return in;
        }

        const cs::Vec3 f = car_.forward();
        const cs::Vec3 heading = leg.reverse ? -f : f;
        const float axle = cc.wheelbase.z;
        // The rear axle moves along the car's length without sliding sideways.
        const cs::Vec3 pivot = car_.position() - f * (axle * 0.5f);

        // Progress along the leg: the nearest point of the polyline, moving forward only.
        const std::vector<cs::Vec3> line = legLine(leg, pivot.y);
        float s = project(line, pivot);
        const float length = polyLength(line);
        const float remaining = length - s;

        if (leg.stops && remaining < 1.2f && kmh < 0.4f) {  // arrived: stand, then the next leg
            ++leg_;
            progress_ = 0;
            in.brake = 1.0f;
            return in;
        }
        if (!leg.stops && remaining < -6.0f) {
            // Well past the end of the route without parking: stop and let the test report it.
            ++leg_;
            in.brake = 1.0f;
            return in;
        }

        // Steering: pure pursuit towards a point a speed-dependent distance ahead.
        const float lookahead = std::clamp(2.0f + 0.12f * kmh, 2.2f, 4.5f);
        const cs::Vec3 target = pointAt(line, s + lookahead, !leg.stops);
        const cs::Vec3 d = target - pivot;
        const cs::Vec3 right(-f.z, 0.0f, f.x);  // local -X in the ground plane
        const float along = d.x * heading.x + d.z * heading.z;
        const float side = d.x * right.x + d.z * right.z;
        const float alpha = std::atan2(side, along);
        const float ld = std::max(std::sqrt(d.x * d.x + d.z * d.z), 0.5f);
        const float steerDeg = std::atan(2.0f * axle * std::sin(alpha) / ld) * 57.29578f;
        // Rolling backwards, a wheel turned right still bends the path towards the
        // car's right-hand side, so the same sign serves both gears. At speed the
        // car gives less lock for the same input.
        const float share = std::clamp(kmh / std::max(1.0f, cc.maxForwardKmh), 0.0f, 1.0f);
        const float lock = cc.maxSteerAngle * (1.0f - 0.45f * share);
        in.steer = std::clamp(steerDeg / std::max(1.0f, lock), -1.0f, 1.0f);

        // Speed: the leg's waypoint speeds, reached in time at a gentle deceleration,
        // slower where the path bends hard, and a stop on the leg's last point.
        const float want = wantedSpeed(leg, line, s, remaining, std::fabs(steerDeg) / std::max(1.0f, lock));
        if (want <= 0.05f) {
            in.brake = 1.0f;
        } else if (kmh < want) {
            in.gas = std::clamp(0.2f + 0.12f * (want - kmh), 0.0f, 1.0f);
        } else if (kmh > want + 1.0f) {
            in.brake = std::clamp(0.12f * (kmh - want), 0.05f, 1.0f);
        }
        if (trace_ && frame_ % 10 == 0)
            std::fprintf(stderr, "trace %d %zu %.2f %.2f %.3f %.3f %.3f %.3f %.1f %.1f %.2f\n", frame_, leg_, s, length,
                         car_.position().x, car_.position().z, f.x, f.z, kmh, want, in.steer);
        return in;
    }

    std::vector<cs::Vec3> legLine(const Leg& leg, float y) const {
        std::vector<cs::Vec3> line;
        // Each leg starts where the previous one stopped (the first one on the start marker).
        line.push_back(leg_ > 0 ? at(legs_[leg_ - 1].last, y) : cs::Vec3(start_.x, y, start_.z));
        for (std::size_t i = leg.first; i <= leg.last; ++i) line.push_back(at(i, y));
        return line;
    }

    static float dist2d(const cs::Vec3& a, const cs::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    static float polyLength(const std::vector<cs::Vec3>& line) {
        float l = 0;
        for (std::size_t i = 1; i < line.size(); ++i) l += dist2d(line[i - 1], line[i]);
        return l;
    }

    // Arc length of the point of the line nearest to p, searched from the last
    // progress a little way on, so that a line that doubles back is never skipped.
    float project(const std::vector<cs::Vec3>& line, const cs::Vec3& p) {
        float best = progress_, bestD = 1e9f, base = 0;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const cs::Vec3 a = line[i - 1], b = line[i];
            const float len = dist2d(a, b);
            if (base + len >= progress_ - 0.01f && base <= progress_ + 8.0f && len > 1e-4f) {
                float t = ((p.x - a.x) * (b.x - a.x) + (p.z - a.z) * (b.z - a.z)) / (len * len);
                t = std::clamp(t, 0.0f, 1.0f);
                const float sAt = std::max(base + t * len, progress_);
                const cs::Vec3 q = pointAt(line, sAt, false);
                const float dd = dist2d(q, p);
                if (dd < bestD) { bestD = dd; best = sAt; }
            }
            base += len;
        }
        // Beyond the end of an open leg the progress runs on along its last direction.
        if (line.size() >= 2) {
            const cs::Vec3 a = line[line.size() - 2], b = line.back();
            const float len = dist2d(a, b);
            const float beyond = len > 1e-4f ? ((p.x - b.x) * (b.x - a.x) + (p.z - b.z) * (b.z - a.z)) / len : 0.0f;
            if (beyond > 0 && best >= base - 1e-3f) best = base + beyond;
        }
        progress_ = best;
        return best;
    }

    // The point at arc length s; past the end either the end itself or, for an
    // open end, the line carried on straight.
    static cs::Vec3 pointAt(const std::vector<cs::Vec3>& line, float s, bool extend) {
        float base = 0;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const float len = dist2d(line[i - 1], line[i]);
            if (s <= base + len && len > 1e-4f) return line[i - 1] + (line[i] - line[i - 1]) * ((s - base) / len);
            base += len;
        }
        if (!extend || line.size() < 2) return line.back();
        const cs::Vec3 a = line[line.size() - 2], b = line.back();
        const float len = std::max(dist2d(a, b), 1e-4f);
        return b + (b - a) * ((s - base) / len);
    }

    // line[i] (i >= 1) is route point leg.first + i - 1.
    float wantedSpeed(const Leg& leg, const std::vector<cs::Vec3>& line, float s, float remaining, float steerShare) {
        constexpr float kEase = 1.2f;  // m/s^2: how early the driver lifts off for slower points
        float want = 1e9f;
        float base = 0;
        point_ = leg.last;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const float len = dist2d(line[i - 1], line[i]);
            base += len;
            const float ahead = base - s;
            if (ahead < 0) continue;
            const std::size_t point = leg.first + i - 1;
            const float vPoint = route_.points[point].kmh / 3.6f;
            // The speed from which the car just reaches the point's speed there.
            want = std::min(want, std::sqrt(vPoint * vPoint + 2 * kEase * ahead) * 3.6f);
            // The speed of the stretch the car is on.
            if (ahead <= len) {
                want = std::min(want, route_.points[point].kmh);
                point_ = std::min(point_, point);
            }
        }
        if (leg.stops) want = std::min(want, std::sqrt(2 * kEase * std::max(0.0f, remaining - 0.3f)) * 3.6f + 0.6f);
        if (leg.stops && remaining < 0.4f) want = 0;
        // Near full lock: no faster than a walk.
        if (steerShare > 0.8f) want = std::min(want, 6.0f);
        return std::max(0.0f, want);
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
    std::vector<Leg> legs_;
    cs::Vec3 start_;
    std::size_t leg_ = 0;
    std::size_t point_ = 0;
    float progress_ = 0;
    int frame_ = 0;
    bool trace_ = false;
};

}  // namespace levels::test
