#pragma once
// A trigger at a turning platform: when the player's vehicle drives onto it
// the platform's animation plays. A platform already turning keeps turning
// where it is; anything else that enters (traffic, a walker) is ignored.
#include "platform/Component.h"

namespace cs {
class Animator;
}

class platformscript : public cs::Component {
public:
    static constexpr const char* kState = "platformrotateanim";

    void declare(cs::Fields& f) override;
    void onTriggerEnter(cs::SceneObject& other) override;

    cs::Animator* platformanimator = nullptr;
};
