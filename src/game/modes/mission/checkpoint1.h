#pragma once
// The first checkpoint of a level: on its first passage by the player's
// vehicle it becomes the latest checkpoint passed.
#include "platform/Component.h"
#include "platform/Sequence.h"

namespace cs {
class AudioSource;
}

class checkpoint1 : public cs::Component {
public:
    static checkpoint1* checkpointinstance;  // the registered first checkpoint

    void declare(cs::Fields& f) override;
    void awake() override;
    void onDestroy() override;
    void onTriggerEnter(cs::SceneObject& other) override;

    bool checkpointbool = false;       // the latest checkpoint passed
    bool checkpoint1checkonce = true;  // not passed yet
    cs::SceneObject* sphere = nullptr;
    cs::SceneObject* checkpointtext = nullptr;
    cs::SceneObject* canvascar = nullptr;
    cs::AudioSource* checkpoint = nullptr;

private:
    cs::Sequence hideTextLater();
};
