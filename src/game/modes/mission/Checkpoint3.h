#pragma once
// The third checkpoint of a level: passing it makes it the latest one and
// takes that role from the second checkpoint. The first keeps its flag, so
// a skipped second checkpoint sends the restart back to the first.
#include "game/core/ClassWideInstance.h"
#include "game/modes/mission/MissionCheckpoint.h"

class Checkpoint3 : public ClassWideInstance<Checkpoint3, MissionCheckpoint> {
public:
    static Checkpoint3* checkpoint3instance;  // the registered third checkpoint
    static Checkpoint3*& instanceSlot() { return checkpoint3instance; }

    void declare(cs::Fields& f) override;

    bool checkpoint3bool = false;       // the latest checkpoint passed
    bool Checkpoint3checkonce = true;   // not passed yet
    cs::SceneObject* shpere = nullptr;  // the marker

protected:
    bool& latestFlag() override { return checkpoint3bool; }
    bool& notPassedFlag() override { return Checkpoint3checkonce; }
    cs::SceneObject* marker() const override { return shpere; }
    MissionCheckpoint* previous() const override;
};
