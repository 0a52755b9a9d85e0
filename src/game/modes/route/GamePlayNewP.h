#pragma once
// The route car's road rules: a stop point holds the car for a moment while
// the message to go on blinks, the slow-down marker brings the whole game
// down to a crawl and the car to a stop, and every hazard hit flashes the
// hazard and takes one off the chances on screen.
#include "platform/Component.h"
#include "platform/Sequence.h"

namespace cs {
class AudioSource;
class Label;
class SceneObject;
}  // namespace cs

class GamePlayNewP : public cs::Component {
public:
    static constexpr const char* kStopMessage = "Go To Next Point Now";

    void declare(cs::Fields& f) override;
    void start() override;
    void onTriggerEnter(cs::SceneObject& other) override;
    void onTriggerExit(cs::SceneObject& other) override;
    void onCollisionEnter(cs::SceneObject& other) override;

    // Timed sequences.
    cs::Sequence StopMe();
    cs::Sequence speedcall();
    cs::Sequence hit(cs::SceneObject* other);

    cs::AudioSource* hitSound = nullptr;
    float duration = 0.0f;  // seconds before a hazard flashes, and of each flash step
    cs::Label* chance = nullptr;
    cs::Label* toNext = nullptr;
    int chances = 3;

private:
    void loseChance();
    void setMessage(bool shown) const;
    void hold(bool held);
};
