// The car controller's driving: Bullet's raycast vehicle under the body of
// the car, four wheels on rays, tuned for a small car in a car park.
#include <algorithm>
#include <array>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/EngineParts.h"
#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/DrawnBody.h"
#include "engine/vehicle/DrivingAccess.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

namespace cs {

namespace {

using physics::BodyRec;
using physics::PhysicsWorld;

// Handling, for a car of the reference mass; forces scale with the real mass
// so that one torque setting drives every car alike.
constexpr float kReferenceMass = 1200.0f;
constexpr float kReferenceTorque = 6000.0f;
constexpr float kDriveRatio = 0.2f;           // wheel force = torque * ratio / radius
constexpr float kFullBrakeDecel = 7.5f;       // m/s^2 at maxBrakeTorque 9000
constexpr float kReferenceBrakeTorque = 9000.0f;
constexpr float kCoastDecel = 1.2f;           // engine braking with no pedal
constexpr float kHoldDecel = 6.0f;            // holds the car when it stands
constexpr float kHoldBelowKmh = 1.5f;
constexpr float kHoldSlack = 0.02f;           // metres a held car may be pushed before it gives
constexpr float kTaperKmh = 5.0f;             // the drive fades over this much below top speed
constexpr float kSteerRate = 150.0f;          // degrees per second at the wheels
constexpr float kHighSpeedSteer = 0.55f;      // share of full lock left at top speed
constexpr float kSuspensionStiffness = 20.0f;
constexpr float kDampingCompression = 2.6f;
constexpr float kDampingRelaxation = 3.6f;
constexpr float kTyreGrip = 1.3f;
constexpr float kRollInfluence = 0.05f;
constexpr float kGravity = 9.81f;

// Wheel rays hit solid colliders other than the car itself.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Callback cb(from, to, chassis_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        // Static colliders are plain collision objects: the wheel then rests on the fixed body.
        auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
        return body ? body : &btTypedConstraint::getFixedBody();
    }

private:
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& from, const btVector3& to, const btRigidBody& self)
            : ClosestRayResultCallback(from, to), self_(self) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == &self_ || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
            return ClosestRayResultCallback::needsCollision(proxy);
        }
        const btRigidBody& self_;
    };

    btDynamicsWorld& world_;
    const btRigidBody& chassis_;
};

class RaycastCar final : public physics::BodyAttachment {
public:
    RaycastCar(PhysicsWorld& world, BodyRec& body, CarController& car)
        : world_(world), body_(body), car_(car), raycaster_(world.dynamics(), *body.body), drawn_(car.object()) {
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning(), body.body.get(), &raycaster_);
        vehicle_->setCoordinateSystem(0, 1, 2);
        addWheels();
        findWheelObjects();
    }
    ~RaycastCar() override {
        if (inWorld_) world_.dynamics().removeAction(vehicle_.get());
        DrivingAccess::setMotion(car_, 0.0f, 0);
    }
    RaycastCar(const RaycastCar&) = delete;
    RaycastCar& operator=(const RaycastCar&) = delete;

    void simulatedChanged(bool simulated) override {
        if (simulated == inWorld_) return;
        if (simulated) {
            world_.dynamics().addAction(vehicle_.get());
            vehicle_->resetSuspension();
        } else {
            world_.dynamics().removeAction(vehicle_.get());
            DrivingAccess::setMotion(car_, 0.0f, 0);
        }
        inWorld_ = simulated;
    }

    void beforeStep(float dt) override {
        const float mass = body_.mass;
        const float kmh = speedKmh();
        const DriveInput in = clamped(car_.input);
        const bool reverse = car_.gear() == Gear::Reverse;
        const float along = reverse ? -kmh : kmh;  // speed in the gear's direction
        const float torque = std::max(0.0f, car_.engineTorque);
        const float power = std::sqrt(torque / kReferenceTorque);
        const float top = (reverse ? car_.maxReverseKmh : car_.maxForwardKmh) * power;
        float drive = 0.0f;
        float brakeDecel = 0.0f;
        if (in.brake > 0.0f) {
            brakeDecel = in.brake * kFullBrakeDecel * std::max(0.0f, car_.maxBrakeTorque) / kReferenceBrakeTorque;
        } else if (in.gas > 0.0f) {
            const float taper = std::clamp((top - along) / kTaperKmh, 0.0f, 1.0f);
            const float radius = std::max(0.05f, car_.wheelRadius);
            drive = in.gas * torque * kDriveRatio / radius * taper * (mass / kReferenceMass);
            if (reverse) drive = -drive;
        } else {
            brakeDecel = std::abs(kmh) < kHoldBelowKmh ? kHoldDecel : kCoastDecel;
        }
        holding_ = in.gas <= 0.0f && std::abs(kmh) < kHoldBelowKmh;
        braking_ = in.brake > 0.0f;
        const float brakeImpulse = brakeDecel * mass * 0.25f * dt;
        for (int i = 0; i < 4; ++i) {
            vehicle_->applyEngineForce(drive * 0.25f, i);
            vehicle_->setBrake(brakeImpulse, i);
        }
        steer(in.steer, kmh, dt);
    }

    void afterStep(float) override {
        if (!inWorld_) return;
        int onGround = 0;
        for (int i = 0; i < vehicle_->getNumWheels(); ++i)
            if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++onGround;
        DrivingAccess::setMotion(car_, speedKmh(), onGround);
        turnWheelObjects();
        showBody();
        if (holding_ && onGround >= 3)
            hold();
        else
            anchored_ = false;
    }

private:
    // A standing car with no gas keeps its place on the ground plane, as a
    // parking brake would: the tyres' creep is taken back each step. A push
    // of more than a couple of centimetres moves the place along.
    void hold() {
        btRigidBody& body = *body_.body;
        btTransform t = body.getWorldTransform();
        const btVector3 up = t.getBasis().getColumn(1);
        if (!anchored_) {
            anchor_ = t.getOrigin();
            anchored_ = true;
        }
        const btVector3 moved = t.getOrigin() - anchor_;
        const btVector3 slid = moved - up * moved.dot(up);
        if (slid.length() > kHoldSlack) {
            anchor_ = t.getOrigin();
        } else {
            t.setOrigin(t.getOrigin() - slid);
            body.setWorldTransform(t);
        }
        const btVector3 v = body.getLinearVelocity();
        body.setLinearVelocity(up * v.dot(up));
        const btVector3 w = body.getAngularVelocity();
        body.setAngularVelocity(w - up * w.dot(up));
    }

    float speedKmh() const {
        const btVector3 v = body_.body->getLinearVelocity();
        const btVector3 fwd = body_.body->getWorldTransform().getBasis().getColumn(2);
        return v.dot(fwd) * 3.6f;
    }

    static DriveInput clamped(const DriveInput& in) {
        auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
        return {std::clamp(finite(in.gas), 0.0f, 1.0f), std::clamp(finite(in.brake), 0.0f, 1.0f),
                std::clamp(finite(in.steer), -1.0f, 1.0f)};
    }

    // Steering eases towards the wanted angle; less lock at speed, and the
    // inner wheel turns more than the outer one.
    void steer(float input, float kmh, float dt) {
        const float speedShare = std::clamp(std::abs(kmh) / std::max(1.0f, car_.maxForwardKmh), 0.0f, 1.0f);
        const float lock = std::clamp(car_.maxSteerAngle, 0.0f, 60.0f) * (1.0f - (1.0f - kHighSpeedSteer) * speedShare);
        const float wanted = input * lock;
        const float stepMax = kSteerRate * dt;
        angle_ += std::clamp(wanted - angle_, -stepMax, stepMax);
        DrivingAccess::setSteerAngle(car_, angle_);
        float left = 0.0f, right = 0.0f;
        if (std::abs(angle_) > 1e-3f) {
            const float axle = std::max(0.5f, car_.wheelbase.z);
            const float halfTrack = std::max(0.2f, car_.wheelbase.x) * 0.5f;
            const float radius = axle / std::tan(glm::radians(std::abs(angle_)));
            const float inner = std::atan(axle / std::max(0.1f, radius - halfTrack));
            const float outer = std::atan(axle / (radius + halfTrack));
            // Turning right (positive) means turning towards -X: a negative
            // angle about +Y. The right wheels are then the inner ones.
            const float sign = angle_ > 0.0f ? -1.0f : 1.0f;
            right = sign * (angle_ > 0.0f ? inner : outer);
            left = sign * (angle_ > 0.0f ? outer : inner);
        }
        vehicle_->setSteeringValue(left, 0);
        vehicle_->setSteeringValue(right, 1);
    }

    btRaycastVehicle::btVehicleTuning tuning() const {
        btRaycastVehicle::btVehicleTuning t;
        t.m_suspensionStiffness = kSuspensionStiffness;
        t.m_suspensionCompression = kDampingCompression;
        t.m_suspensionDamping = kDampingRelaxation;
        t.m_frictionSlip = kTyreGrip;
        t.m_maxSuspensionTravelCm = std::max(0.05f, car_.suspensionRest) * 100.0f * 0.8f;
        t.m_maxSuspensionForce = body_.mass * kGravity * 3.0f;
        return t;
    }

    void addWheels() {
        const float radius = std::max(0.05f, car_.wheelRadius);
        const float rest = std::max(0.05f, car_.suspensionRest);
        const float halfTrack = std::max(0.2f, car_.wheelbase.x) * 0.5f;
        const float halfAxle = std::max(0.5f, car_.wheelbase.z) * 0.5f;
        // Mounted so that the origin sits on the ground when the springs carry the car.
        const float settle = kGravity / (4.0f * kSuspensionStiffness);
        const float mountY = radius + rest - std::min(settle, rest * 0.9f);
        const btVector3 down(0.0f, -1.0f, 0.0f);
        const btVector3 axle(-1.0f, 0.0f, 0.0f);
        const btVector3 com = physics::toBt(body_.centerOfMass);
        // Left is +X (the right-hand side is -X): front left, front right, rear left, rear right.
        const std::array<btVector3, 4> at = {btVector3(halfTrack, mountY, halfAxle), btVector3(-halfTrack, mountY, halfAxle),
                                             btVector3(halfTrack, mountY, -halfAxle), btVector3(-halfTrack, mountY, -halfAxle)};
        const btRaycastVehicle::btVehicleTuning t = tuning();
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w = vehicle_->addWheel(at[static_cast<std::size_t>(i)] - com, down, axle, rest, radius, t, i < 2);
            w.m_rollInfluence = kRollInfluence;
        }
    }

    // The drawn wheels: the car's "wheels" field (front left, front right,
    // rear left, rear right), else children named WheelFL, WheelFR, WheelRL, WheelRR.
    void findWheelObjects() {
        static const std::array<const char*, 4> names = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        for (std::size_t i = 0; i < 4; ++i) {
            SceneObject* w = i < car_.wheels.size() ? car_.wheels[i] : nullptr;
            if (!w) w = car_.object().findChild(names[i]);
            wheelObjects_[i] = w;
            if (w) {
                wheelRest_[i] = w->localRotation();
                wheelRestAt_[i] = w->localPosition();
            }
        }
    }

    // How much shorter each spring is than when the car stands at rest.
    float compression(int i) const {
        const btWheelInfo& info = vehicle_->getWheelInfo(i);
        const float rest = static_cast<float>(info.m_suspensionRestLength1);
        const float settled = rest - std::min(settle(), rest * 0.9f);
        return settled - static_cast<float>(info.m_raycastInfo.m_suspensionLength);
    }

    static float settle() { return kGravity / (4.0f * kSuspensionStiffness); }

    void showBody() {
        std::array<float, 4> squeezed{};
        for (int i = 0; i < 4; ++i) squeezed[static_cast<std::size_t>(i)] = compression(i);
        drawn_.show(squeezed, std::max(0.2f, car_.wheelbase.x), std::max(0.5f, car_.wheelbase.z), braking_,
                    car_.gear() == Gear::Reverse);
    }

    void turnWheelObjects() {
        for (int i = 0; i < 4; ++i) {
            SceneObject* w = wheelObjects_[static_cast<std::size_t>(i)];
            if (!w) continue;
            const btWheelInfo& info = vehicle_->getWheelInfo(i);
            const Quat steer = glm::angleAxis(static_cast<float>(info.m_steering), Vec3(0.0f, 1.0f, 0.0f));
            const Quat spin = glm::angleAxis(static_cast<float>(info.m_rotation), Vec3(-1.0f, 0.0f, 0.0f));
            w->setLocalRotation(steer * spin * wheelRest_[static_cast<std::size_t>(i)]);
            // The drawn wheel rides up and down with its spring.
            Vec3 at = wheelRestAt_[static_cast<std::size_t>(i)];
            at.y += std::clamp(compression(i), -0.15f, 0.15f);
            w->setLocalPosition(at);
        }
    }

    std::array<SceneObject*, 4> wheelObjects_{};
    std::array<Quat, 4> wheelRest_{};
    std::array<Vec3, 4> wheelRestAt_{};
    PhysicsWorld& world_;
    BodyRec& body_;
    CarController& car_;
    WheelRaycaster raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    bool inWorld_ = false;
    float angle_ = 0.0f;
    DrawnBody drawn_;
    bool holding_ = false;
    bool braking_ = false;
    bool anchored_ = false;
    btVector3 anchor_{0.0f, 0.0f, 0.0f};
};

}  // namespace

std::unique_ptr<physics::BodyAttachment> attachRaycastCar(PhysicsWorld& world, BodyRec& body) {
    auto* car = body.object->get<CarController>();
    if (!car) return nullptr;
    return std::make_unique<RaycastCar>(world, body, *car);
}

}  // namespace cs
