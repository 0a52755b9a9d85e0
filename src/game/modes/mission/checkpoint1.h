#pragma once
// The first checkpoint of a level: on its first passage by the player's
// vehicle it becomes the latest checkpoint passed.
#include "game/core/ClassWideInstance.h"
#include "game/modes/mission/MissionCheckpoint.h"

class checkpoint1 : public ClassWideInstance<checkpoint1, MissionCheckpoint> {
public:
    static checkpoint1* checkpointinstance;  // the registered first checkpoint
    static checkpoint1*& instanceSlot() { return checkpointinstance; }

    void declare(cs::Fields& f) override;

    bool checkpointbool = false;       // the latest checkpoint passed
    bool checkpoint1checkonce = true;  // not passed yet
    cs::SceneObject* sphere = nullptr;

protected:
    bool& latestFlag() override { return checkpointbool; }
    bool& notPassedFlag() override { return checkpoint1checkonce; }
    cs::SceneObject* marker() const override { return sphere; }
};
