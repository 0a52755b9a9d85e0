#pragma once
// The second checkpoint of a level: passing it makes it the latest one and
// takes that role from the first checkpoint.
#include "game/core/ClassWideInstance.h"
#include "game/modes/mission/MissionCheckpoint.h"

class checkpoint2 : public ClassWideInstance<checkpoint2, MissionCheckpoint> {
public:
    static checkpoint2* checkpoint2instance;  // the registered second checkpoint
    static checkpoint2*& instanceSlot() { return checkpoint2instance; }

    void declare(cs::Fields& f) override;

    bool checkpoint2bool = false;       // the latest checkpoint passed
    bool checkpoint2checkonce = true;   // not passed yet
    cs::SceneObject* shpere = nullptr;  // the marker

protected:
    bool& latestFlag() override { return checkpoint2bool; }
    bool& notPassedFlag() override { return checkpoint2checkonce; }
    cs::SceneObject* marker() const override { return shpere; }
    MissionCheckpoint* previous() const override;
};
