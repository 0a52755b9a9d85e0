#pragma once
// The finish holder of a level: the two cameras used at the parking spot,
// reachable to every vehicle through the registered holder.
#include "game/core/ClassWideInstance.h"

class FinishGameScript : public ClassWideInstance<FinishGameScript> {
public:
    static FinishGameScript* finishGSinstance;  // the registered finish holder
    static FinishGameScript*& instanceSlot() { return finishGSinstance; }

    void declare(cs::Fields& f) override;

    cs::SceneObject* staticcamra = nullptr;      // fixed camera on the parking spot
    cs::SceneObject* rotatablecamera = nullptr;  // presents the parked vehicle
};
