/*
 * Ties the test components' members to the names that scene data and calls by name use, and gives
 * them endless timed sequences. addTestComponents must run before a scene naming either type is
 * loaded. The static counters start at zero once per process and are not reset here.
 */
#include "test_components.h"

#include "platform/ComponentRegistry.h"
#include "platform/Fields.h"

int Recorder::sharedCount = 0;
int Recorder::made = 0;

void Recorder::declare(cs::Fields& f) {
    f.field("id", id);
    f.field("number", number);
    f.field("ratio", ratio);
    f.field("flag", flag);
    f.field("text", text);
    f.field("target", target);
    f.field("targets", targets);
    f.shared("sharedCount", sharedCount);
    f.handler("ping", this, &Recorder::ping);
    f.handler("pingInt", this, &Recorder::pingInt);
    f.sequence("ticker", this, &Recorder::ticker);
}

cs::Sequence Recorder::ticker() {
    for (;;) {
        co_await cs::waitSeconds(1.0);
        Journal::add(id + ":tick");
    }
}

void Ticker::declare(cs::Fields& f) {
    f.field("period", period);
    f.handler("bump", this, &Ticker::bump);
}

void Ticker::start() { startSequence("run", run()); }

cs::Sequence Ticker::run() {
    for (;;) {
        // Waiting before counting makes each tick a full period gone by. The period is read again
        // on every turn.
        co_await cs::waitSeconds(period);
        ++ticks;
    }
}

void addTestComponents(cs::ComponentRegistry& registry) {
    registry.add<Recorder>("Recorder");
    registry.add<Ticker>("Ticker");
}
