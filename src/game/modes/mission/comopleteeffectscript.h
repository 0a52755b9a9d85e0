#pragma once
// Confetti at the parking spot: every entry of the player's vehicle shows
// the four effect objects and plays the confetti sound.
#include "platform/Component.h"

namespace cs {
class AudioSource;
}

class comopleteeffectscript : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void onTriggerEnter(cs::SceneObject& other) override;

    cs::SceneObject* p1 = nullptr;
    cs::SceneObject* p2 = nullptr;
    cs::SceneObject* p3 = nullptr;
    cs::SceneObject* p4 = nullptr;
    cs::AudioSource* confettisound = nullptr;
};
