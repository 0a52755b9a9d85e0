#pragma once
// Holds a level's three checkpoint restart points (position and rotation of
// each entry) and makes itself reachable to the mission controller.
#include <vector>

#include "game/core/ClassWideInstance.h"

class CheckPointScript : public ClassWideInstance<CheckPointScript> {
public:
    static CheckPointScript* CheckPointScriptobject;  // the registered holder
    static CheckPointScript*& instanceSlot() { return CheckPointScriptobject; }

    void declare(cs::Fields& f) override;

    // Entry 0 for the first checkpoint, 1 for the second, 2 for the third.
    std::vector<cs::SceneObject*> AllCheckpoints;
};
