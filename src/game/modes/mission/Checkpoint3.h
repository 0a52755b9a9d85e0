#pragma once
// The third checkpoint of a level: passing it makes it the latest one and
// takes that role from the second checkpoint (the first keeps its flag).
#include "platform/Component.h"
#include "platform/Sequence.h"

namespace cs {
class AudioSource;
}

class Checkpoint3 : public cs::Component {
public:
    static Checkpoint3* checkpoint3instance;  // the registered third checkpoint

    void declare(cs::Fields& f) override;
    void awake() override;
    void onDestroy() override;
    void onTriggerEnter(cs::SceneObject& other) override;

    bool checkpoint3bool = false;
    bool Checkpoint3checkonce = true;
    cs::SceneObject* shpere = nullptr;
    cs::SceneObject* canvascar = nullptr;
    cs::SceneObject* checkpointtext = nullptr;
    cs::AudioSource* checkpoint = nullptr;

private:
    cs::Sequence hideTextLater();
};
