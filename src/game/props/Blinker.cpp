#include "game/props/Blinker.h"

#include "game/core/SceneSteps.h"
#include "platform/Fields.h"

void Blinker::declare(cs::Fields& f) {
    f.field("speed", speed);
    f.field("red", red);
    f.field("blue", blue);
    f.sequence("StartBlink", this, &Blinker::StartBlink);
}

void Blinker::start() { startSequence("StartBlink"); }

cs::Sequence Blinker::StartBlink() {
    co_await cs::waitSeconds(speed);
    steps::hide(red);
    steps::show(blue);
    co_await cs::waitSeconds(speed);
    steps::show(red);
    steps::hide(blue);
    // Each cycle is a fresh run, so only one is ever waiting.
    startSequence("StartBlink");
}
