#include "game/props/RotateAround.h"

#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void RotateAround::declare(cs::Fields& f) {
    f.field("speed", speed);
    f.field("targetTransform", targetTransform);
}

cs::Vec3 RotateAround::RotatePointAroundPivot(const cs::Vec3& point, const cs::Vec3& pivot,
                                              const cs::Quat& angle) const {
    return pivot + angle * (point - pivot);
}

void RotateAround::fixedUpdate() {
    if (!targetTransform) return;
    // Physics steps are a fixed slice of scaled time; none run while the game is frozen.
    axis = glm::angleAxis(glm::radians(speed * cs::Runtime::kFixedStep), cs::kWorldUp);
    const cs::Vec3 pivot = targetTransform->position();
    object().setPosition(RotatePointAroundPivot(object().position(), pivot, axis));
    object().lookAt(pivot);
}
