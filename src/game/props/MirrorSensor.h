#pragma once
// A mirror's sensor: a trigger volume riding on the player's car, at its
// front or its rear. While an obstacle tagged "hurdle" has come into it the
// mirror view is shown; the next collider to leave, of any kind, hides it
// again.
//
// The sensor carries its own kinematic body so that what it senses is told
// to it alone: on the car's body, an obstacle touching the sensor would be
// told to the car too, as if the car itself had hit it.
#include "platform/Component.h"

class MirrorSensor : public cs::Component {
public:
    void fixedUpdate() override;
    void onTriggerEnter(cs::SceneObject& other) override;
    void onTriggerExit(cs::SceneObject& other) override;

protected:
    virtual cs::SceneObject* mirrorView() const = 0;
};
