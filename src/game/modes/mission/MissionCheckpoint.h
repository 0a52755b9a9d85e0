#pragma once
// What the three checkpoints of a parking level share. The first passage of
// the player's vehicle makes a checkpoint the latest one passed (a crash
// restarts there) and takes that role from the checkpoint before it; its
// marker and the extra indicator go, and its label shows for a second with
// a chime. Later passages change nothing.
//
// Each checkpoint keeps the field names its scene data uses, so the flags
// and the marker stay in the derived classes and are reached through the
// accessors below.
#include "platform/Component.h"
#include "platform/Sequence.h"

namespace cs {
class AudioSource;
}

class MissionCheckpoint : public cs::Component {
public:
    void onTriggerEnter(cs::SceneObject& other) override;

    cs::SceneObject* checkpointtext = nullptr;  // the label shown on passage
    cs::SceneObject* canvascar = nullptr;       // the extra indicator hidden on passage
    cs::AudioSource* checkpoint = nullptr;      // the chime

protected:
    // This checkpoint is the latest one passed.
    virtual bool& latestFlag() = 0;
    // This checkpoint has not been passed yet.
    virtual bool& notPassedFlag() = 0;
    // The marker that goes on passage.
    virtual cs::SceneObject* marker() const = 0;
    // The checkpoint whose role passing this one takes, if any.
    virtual MissionCheckpoint* previous() const { return nullptr; }

    // Declares the fields every checkpoint has under the same name.
    void declareCommon(cs::Fields& f);

private:
    cs::Sequence hideTextLater();
};
