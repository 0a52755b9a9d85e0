#pragma once
// The finish holder of a level: the two cameras used at the parking spot,
// reachable to every vehicle through the registered holder.
#include "platform/Component.h"

class FinishGameScript : public cs::Component {
public:
    static FinishGameScript* finishGSinstance;  // the registered finish holder

    void declare(cs::Fields& f) override;
    void awake() override;
    void onDestroy() override;

    cs::SceneObject* staticcamra = nullptr;      // fixed camera on the parking spot
    cs::SceneObject* rotatablecamera = nullptr;  // presents the parked vehicle
};
