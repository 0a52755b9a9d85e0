#pragma once
// A prop that circles a pivot in the horizontal plane, at its own height and
// distance, always facing the pivot: a fairground arm, a drone over a plaza.
#include "platform/Component.h"
#include "platform/Math.h"

class RotateAround : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void fixedUpdate() override;

    // `point` turned by `angle` about `pivot`.
    cs::Vec3 RotatePointAroundPivot(const cs::Vec3& point, const cs::Vec3& pivot, const cs::Quat& angle) const;

    cs::Quat axis{1.0f, 0.0f, 0.0f, 0.0f};  // this step's turn
    float speed = 5.0f;                      // degrees per second
    cs::SceneObject* targetTransform = nullptr;  // the pivot
};
