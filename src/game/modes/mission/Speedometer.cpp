/*
 * Each update writes the active player car's speed, rounded to whole km/h without its sign, and R
 * or D for its gear; with no car it shows 0 and D.
 */
#include "game/modes/mission/Speedometer.h"

#include <cmath>
#include <string>

#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

void Speedometer::declare(cs::Fields& f) {
    f.field("speedtext", speedtext);
    f.field("geartext", geartext);
}

void Speedometer::update() {
    const cs::CarController* car = cs::findActivePlayerCar(runtime());
    const int kmh = car ? static_cast<int>(std::lround(std::abs(car->speedKmh()))) : 0;
    if (speedtext) speedtext->setText(std::to_string(kmh));
    if (geartext) geartext->setText(car && car->gear() == cs::Gear::Reverse ? "R" : "D");
}
