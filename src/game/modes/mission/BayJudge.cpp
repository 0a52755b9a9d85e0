/*
 * Each frame measures the player's car in the bay's own frame, turns that into a verdict and
 * switches the spot's trigger on once Parked has lasted long enough. update() hands the results of
 * measure() and limits() to the static assess(); the verdict feeds the held time, which drives the
 * trigger and the outline's colour. start() has to run before the first tint, since it records the
 * colours that tint() puts back when the car is outside.
 */
#include "game/modes/mission/BayJudge.h"

#include <algorithm>
#include <cmath>

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

namespace {

const cs::Vec4 kAmber{1.0f, 0.58f, 0.05f, 1.0f};
const cs::Vec4 kGreen{0.15f, 0.9f, 0.3f, 1.0f};

bool within(const cs::Vec2& p, float halfWidth, float halfLength) {
    return std::abs(p.x) <= halfWidth && std::abs(p.y) <= halfLength;
}

// The car's footprint: the ground corners of its solid boxes, where they stand now.
void footprint(const cs::SceneObject& o, std::vector<cs::Vec3>& corners) {
    for (const auto& c : o.components()) {
        const auto* box = dynamic_cast<const cs::BoxCollider*>(c.get());
        // Triggers and disabled boxes are not part of the solid body, so they must not widen the
        // footprint.
        if (!box || box->isTrigger() || !box->enabled()) continue;
        const cs::Mat4 toWorld = o.localToWorld();
        const cs::Vec3 half = box->size() * 0.5f;
        // The corners are taken at the box centre's height; measure() drops the height afterwards,
        // so only x and z matter.
        for (const float sx : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f})
                corners.push_back(cs::Vec3(toWorld * cs::Vec4(box->center() + cs::Vec3(sx * half.x, 0.0f, sz * half.z), 1.0f)));
    }
    // An inactive child is skipped together with everything below it.
    for (const auto& child : o.children())
        if (child->activeSelf()) footprint(*child, corners);
}

}  // namespace

void BayJudge::declare(cs::Fields& f) {
    f.field("spot", spot);
    f.field("outline", outline);
    f.field("hint", hint);
    f.field("hintpanel", hintpanel);
    f.field("direction", direction);
    f.field("width", width);
    f.field("length", length);
    f.field("maxKmh", maxKmh);
    f.field("maxAngle", maxAngle);
    f.field("holdSeconds", holdSeconds);
}

bool BayJudge::parseDirection(const std::string& text, Direction& out) {
    // Unknown text leaves out untouched, so a caller's preset value stands; start() and limits()
    // both rely on this to fall back to Either.
    if (text == "nose-in") out = Direction::NoseIn;
    else if (text == "reverse-in") out = Direction::ReverseIn;
    else if (text == "either") out = Direction::Either;
    else return false;
    return true;
}

// The first failed check wins, so a car that is both crooked and moving is told to straighten up
// before it is told to stop.
BayJudge::Verdict BayJudge::assess(const CarInBay& car, const Limits& limits) {
    const float halfWidth = limits.width * 0.5f, halfLength = limits.length * 0.5f;
    if (!within(car.centre, halfWidth, halfLength)) return Verdict::Outside;
    const float noseError = std::abs(car.headingDegrees);
    // A heading of 170 degrees gives a nose error of 170 and a tail error of 10. Either takes the
    // 10 and passes a 15-degree limit, ReverseIn does the same, and NoseIn answers WrongWayRound.
    const float tailError = 180.0f - noseError;
    float error = std::min(noseError, tailError);
    if (limits.direction == Direction::NoseIn) {
        if (tailError < noseError) return Verdict::WrongWayRound;
        error = noseError;
    } else if (limits.direction == Direction::ReverseIn) {
        if (noseError < tailError) return Verdict::WrongWayRound;
        error = tailError;
    }
    if (error > limits.maxAngleDegrees) return Verdict::Crooked;
    // The centre has passed already; this asks the same of each corner. A car without solid boxes
    // has no corners, so its centre alone decides.
    for (const cs::Vec2& corner : car.corners)
        if (!within(corner, halfWidth, halfLength)) return Verdict::OverTheLines;
    // The absolute value treats rolling backwards like rolling forwards, and a speed exactly at
    // the limit still counts as moving.
    if (std::abs(car.speedKmh) >= limits.maxKmh) return Verdict::Moving;
    return Verdict::Parked;
}

const char* BayJudge::hintFor(Verdict verdict, Direction direction) {
    switch (verdict) {
        // assess() gives this verdict only for NoseIn and ReverseIn, so two texts are enough.
        case Verdict::WrongWayRound: return direction == Direction::ReverseIn ? "Reverse in" : "Drive in forwards";
        case Verdict::Crooked: return "Straighten up";
        case Verdict::OverTheLines: return "Inside the lines";
        case Verdict::Moving: return "Stop";
        case Verdict::Outside:
        case Verdict::Parked: break;
    }
    return "";
}

void BayJudge::start() {
    Direction parsed = Direction::Either;
    if (!parseDirection(direction, parsed))
        cs::logWarning(object().path() + ": BayJudge direction \"" + direction +
                       "\" is not \"nose-in\", \"reverse-in\" or \"either\"; either way round counts");
    // Kept index for index with outline: a line without a renderer gets a white placeholder, so
    // the later entries still match their lines.
    outlineColours_.clear();
    for (const cs::SceneObject* line : outline) {
        const auto* r = line ? line->get<cs::MeshRenderer>() : nullptr;
        outlineColours_.push_back(r ? r->material().color : cs::Vec4(1.0f));
    }
    // Turns the trigger off whatever state the scene gave it, so the bay cannot complete before a
    // hold.
    arm(false);
}

BayJudge::Limits BayJudge::limits() const {
    Limits l;
    l.width = width;
    l.length = length;
    l.maxKmh = maxKmh;
    l.maxAngleDegrees = maxAngle;
    parseDirection(direction, l.direction);
    return l;
}

bool BayJudge::measure(CarInBay& out) const {
    const cs::CarController* car = cs::findActivePlayerCar(runtime());
    if (!car) return false;
    const cs::SceneObject& body = car->object();
    const cs::Mat4 toBay = glm::inverse(object().localToWorld());
    std::vector<cs::Vec3> corners;
    footprint(body, corners);
    for (const cs::Vec3& c : corners) {
        const cs::Vec3 local(toBay * cs::Vec4(c, 1.0f));
        // The bay's z is stored as the Vec2's y, which is why within() compares y with the half
        // length.
        out.corners.emplace_back(local.x, local.z);
    }
    const cs::Vec3 centre(toBay * cs::Vec4(body.position(), 1.0f));
    out.centre = {centre.x, centre.z};
    // The zero in w makes this a direction, leaving out the bay's position; the points above use
    // 1.
    const cs::Vec3 nose(toBay * cs::Vec4(body.forward(), 0.0f));
    // A nose along the bay's +Z gives 0 degrees, along +X gives 90 and along -Z gives 180.
    out.headingDegrees = glm::degrees(std::atan2(nose.x, nose.z));
    out.speedKmh = car->speedKmh();
    return true;
}

void BayJudge::update() {
    CarInBay car;
    const bool present = measure(car);
    const Limits l = limits();
    // With no active player car the verdict is Outside, which clears the hint and restores the
    // outline.
    const Verdict verdict = present ? assess(car, l) : Verdict::Outside;
    // A single frame that is not Parked drops the hold to zero, so the time must be unbroken.
    held_ = verdict == Verdict::Parked ? held_ + runtime().deltaTime() : 0.0f;
    arm(held_ >= holdSeconds);
    tint(verdict != Verdict::Outside);
    say(armed_ || verdict == Verdict::Outside ? "" : hintFor(verdict, l.direction));
}

void BayJudge::arm(bool on) {
    armed_ = on;
    auto* trigger = spot ? spot->get<cs::BoxCollider>() : nullptr;
    // Called every frame, so the collider is touched only when its state changes.
    if (trigger && trigger->enabled() != on) trigger->setEnabled(on);
}

void BayJudge::tint(bool inside) const {
    for (std::size_t i = 0; i < outline.size() && i < outlineColours_.size(); ++i) {
        auto* r = outline[i] ? outline[i]->get<cs::MeshRenderer>() : nullptr;
        // With a 0.5 s hold, 0.25 s held gives progress 0.5, halfway from amber to green. A car
        // inside but not yet parked has held nothing and shows plain amber.
        if (r) r->setColor(inside ? glm::mix(kAmber, kGreen, progress()) : outlineColours_[i]);
    }
}

void BayJudge::say(const std::string& text) const {
    if (hint && hint->text() != text) hint->setText(text);
    if (hintpanel && hintpanel->activeSelf() != !text.empty()) hintpanel->setActive(!text.empty());
}
