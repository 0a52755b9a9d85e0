#pragma once
// An action shot: when the player's car drives into this trigger the view
// cuts from the driving camera to a fixed camera at the roadside, wind
// streaks blow across the screen, a cry of surprise plays and the game runs
// at half speed for two seconds of game time (four of the player's). Every
// new entry starts the shot again.
#include "platform/Component.h"
#include "platform/Sequence.h"

namespace cs {
class AudioSource;
}

class ActionCamSideScript : public cs::Component {
public:
    static constexpr float kSlowMotion = 0.5f;
    static constexpr double kShotSeconds = 2.0;

    void declare(cs::Fields& f) override;
    void onTriggerEnter(cs::SceneObject& other) override;

    cs::Sequence delaytocloseACam();

    cs::SceneObject* drivecam = nullptr;
    cs::SceneObject* staticcam = nullptr;
    cs::SceneObject* windpannel = nullptr;
    cs::AudioSource* ohoosoundeffect = nullptr;
};
