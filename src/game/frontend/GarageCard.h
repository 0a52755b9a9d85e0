#pragma once
// The garage's card for the vehicle on show: its name, "OWNED" or its price,
// and three bars (top speed, acceleration, handling) worked out from the
// figures the drivable car is built with, each against the best in the list.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace cs {
class Label;
class UiRect;
}  // namespace cs
class Gun_Selection;

class GarageCard : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void update() override;

    Gun_Selection* selection = nullptr;
    // Per vehicle, in the garage's order.
    std::vector<std::string> names;
    std::vector<float> topspeed;      // km/h
    std::vector<float> acceleration;  // engine torque per tonne
    std::vector<float> turning;       // turning circle, metres: smaller handles better

    cs::Label* namelabel = nullptr;
    cs::SceneObject* ownedtag = nullptr;
    cs::SceneObject* pricebox = nullptr;
    // The fill of each bar: its right edge is moved to the vehicle's share.
    cs::UiRect* speedbar = nullptr;
    cs::UiRect* accelbar = nullptr;
    cs::UiRect* handlingbar = nullptr;

    // A figure's share of the best in its list, 0..1 (0 for a missing or
    // unusable figure). With lowerIsBetter the smallest figure is the best.
    static float share(const std::vector<float>& figures, std::size_t i, bool lowerIsBetter);

private:
    void showBars(std::size_t i);

    int shown_ = -1;
    bool ownedWhenShown_ = false;
};
