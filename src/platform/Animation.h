#pragma once
// Keyframed transform animation: named states, each a set of tracks over the
// object's children (or itself), authored in scene data.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cs {

struct AnimationKey {
    float time = 0.0f;
    Vec3 position{0.0f};
    Vec3 rotationDegrees{0.0f};
    Vec3 scale{1.0f};
};

struct AnimationTrack {
    std::string target;  // child path ("" = the object itself)
    bool animatesPosition = true;
    bool animatesRotation = true;
    bool animatesScale = false;
    std::vector<AnimationKey> keys;
};

struct AnimationState {
    std::string name;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

class Animator : public Component {
public:
    void declare(Fields& f) override;
    void start() override;
    void update() override;

    void play(const std::string& stateName);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    std::vector<AnimationState> states;
    std::string defaultState;

private:
    void apply();
    std::string current_;
    float time_ = 0.0f;
};

}  // namespace cs
