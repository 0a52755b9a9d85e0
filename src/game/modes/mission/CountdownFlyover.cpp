/*
 * Flies its own object between two points over a set time and switches it off at the end. fly()
 * copies both positions and starts the timer; lateUpdate() counts it down and has place() set the
 * pose from the share of time gone.
 */
#include "game/modes/mission/CountdownFlyover.h"

#include <algorithm>

#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void CountdownFlyover::declare(cs::Fields& f) {
    f.field("height", height);
    f.field("behind", behind);
    f.field("lead", lead);
}

void CountdownFlyover::fly(const cs::SceneObject* from, const cs::SceneObject* to, float seconds) {
    // A call without both ends or a positive time also cancels a flight under way.
    if (!from || !to || seconds <= 0.0f) {
        left_ = 0.0f;
        object().setActive(false);
        return;
    }
    from_ = from->position();
    to_ = to->position();
    seconds_ = left_ = seconds;
    object().setActive(true);
    // Sets the starting pose at once, so the camera is not left at its old place until
    // lateUpdate().
    place(0.0f);
}

// At share 0 over the start, at 1 over the bay; eased so it lingers on both.
void CountdownFlyover::place(float share) {
    // A quarter of the time gives 0.0625 * 2.5, about 0.16 of the way.
    const float s = share * share * (3.0f - 2.0f * share);
    cs::Vec3 along = to_ - from_;
    along.y = 0.0f;
    // Points almost above each other have no level direction to normalise, so +Z stands in.
    along = glm::dot(along, along) > 1e-4f ? glm::normalize(along) : cs::Vec3(0.0f, 0.0f, 1.0f);
    const cs::Vec3 below = glm::mix(from_, to_, s);
    object().setPosition(below - along * behind + cs::Vec3(0.0f, height, 0.0f));
    // The lead shrinks to nothing by the end, leaving the view on the target itself.
    object().lookAt(below + along * lead * (1.0f - s));
}

void CountdownFlyover::lateUpdate() {
    if (left_ <= 0.0f) return;
    left_ -= runtime().deltaTime();
    if (left_ <= 0.0f) {
        object().setActive(false);
        return;
    }
    place(std::clamp(1.0f - left_ / seconds_, 0.0f, 1.0f));
}
