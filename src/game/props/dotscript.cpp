/*
 * Runs a sequence that lights one dot after another and restarts itself at the end. The opening
 * wait of each new round is what gives the third dot its 0.2 seconds.
 */
#include "game/props/dotscript.h"

#include "game/core/SceneSteps.h"
#include "platform/Fields.h"

void dotscript::declare(cs::Fields& f) {
    f.field("d1", d1);
    f.field("d2", d2);
    f.field("d3", d3);
    f.sequence("delaydot", this, &dotscript::delaydot);
}

void dotscript::start() { startSequence("delaydot"); }

void dotscript::light(const cs::SceneObject* lit) const {
    for (cs::SceneObject* dot : {d1, d2, d3}) steps::show(dot, dot == lit);
}

cs::Sequence dotscript::delaydot() {
    co_await cs::waitSeconds(kDotSeconds);
    light(d1);
    co_await cs::waitSeconds(kDotSeconds);
    light(d2);
    co_await cs::waitSeconds(kDotSeconds);
    light(d3);
    startSequence("delaydot");
}
