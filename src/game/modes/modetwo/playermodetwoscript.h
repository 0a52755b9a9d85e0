#pragma once
// The mode-two vehicle's checks: the four alignment cubes of the bay
// complete the level, hurdles cost one of three chances each (the third
// freezes the car and fails the level) and an obstacle fails it at once.
#include "platform/Component.h"
#include "platform/Sequence.h"

namespace cs {
class AudioSource;
class Label;
class SceneObject;
}  // namespace cs

class playermodetwoscript : public cs::Component {
public:
    static constexpr int kChances = 3;
    static constexpr double kParkingSeconds = 4.0;
    static constexpr double kFlashStepSeconds = 0.5;

    // Class-wide: the chances left, shared by every mode-two vehicle.
    static int countercollision;

    void declare(cs::Fields& f) override;
    void onTriggerEnter(cs::SceneObject& other) override;
    void onCollisionEnter(cs::SceneObject& other) override;

    // Writes the chances left to the chance label.
    void showChances() const;

    cs::Sequence parkingcomplete();

    cs::SceneObject* parkingimage = nullptr;
    cs::SceneObject* cubeupicon = nullptr;
    cs::SceneObject* cubedownicon = nullptr;
    cs::SceneObject* cuberighticon = nullptr;
    cs::SceneObject* cubelefticon = nullptr;
    cs::SceneObject* cubeupiconred = nullptr;
    cs::SceneObject* cubedowniconred = nullptr;
    cs::SceneObject* cuberighticonred = nullptr;
    cs::SceneObject* cubelefticonred = nullptr;
    cs::SceneObject* parkingimageslider = nullptr;
    bool cubeupbool = false;
    bool cubedownbool = false;
    bool cubeleftbool = false;
    bool cuberightbool = false;
    cs::SceneObject* parkingslider = nullptr;
    cs::Label* collisiontext = nullptr;
    cs::AudioSource* collisionmusic = nullptr;
    cs::SceneObject* currenthurdle = nullptr;

private:
    void touchCube(bool& touched, cs::SceneObject* icon, cs::SceneObject* redIcon);
    cs::Sequence hit(cs::SceneObject* other);
    bool spendChance();
};
