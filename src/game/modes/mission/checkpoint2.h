#pragma once
// The second checkpoint of a level: passing it makes it the latest one and
// takes that role from the first checkpoint.
#include "platform/Component.h"
#include "platform/Sequence.h"

namespace cs {
class AudioSource;
}

class checkpoint2 : public cs::Component {
public:
    static checkpoint2* checkpoint2instance;  // the registered second checkpoint

    void declare(cs::Fields& f) override;
    void awake() override;
    void onDestroy() override;
    void onTriggerEnter(cs::SceneObject& other) override;

    bool checkpoint2bool = false;
    bool checkpoint2checkonce = true;
    cs::SceneObject* shpere = nullptr;
    cs::SceneObject* checkpointtext = nullptr;
    cs::SceneObject* canvascar = nullptr;
    cs::AudioSource* checkpoint = nullptr;

private:
    cs::Sequence hideTextLater();
};
