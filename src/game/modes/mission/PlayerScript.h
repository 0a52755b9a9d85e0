#pragma once
// The mission vehicle's trigger handler: crash volumes raise the crash
// signal, the approach volume switches to the finish camera, and the parking
// spot freezes the vehicle and raises the completion signal 4 s later.
#include <string>

#include "platform/Component.h"
#include "platform/Sequence.h"

class PlayerScript : public cs::Component {
public:
    static constexpr double kParkingSeconds = 4.0;

    void declare(cs::Fields& f) override;
    void start() override;
    void onTriggerEnter(cs::SceneObject& other) override;

    cs::Sequence delayinpark();

    cs::SceneObject* drivecamera = nullptr;
    cs::SceneObject* particleeffect = nullptr;
    cs::SceneObject* controlpannel = nullptr;
    cs::SceneObject* player = nullptr;  // the object tagged "Player", found on the first frame
    // The path of the crash volume entered last, for telling the player what
    // was hit; a path, since a moving hazard may be gone by the time it is read.
    std::string lastCrashVolume;

private:
    void enterParkingSpot();
    void enterApproach();
    bool frozen() const;
    bool sameCrash() const;

    static constexpr double kCrashSettleSeconds = 0.25;
    double lastCrashTime_ = -1e9;
};
