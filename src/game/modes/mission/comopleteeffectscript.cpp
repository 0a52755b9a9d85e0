/*
 * Tests whatever enters the trigger for the Player tag, then shows the four effects and plays the
 * sound, skipping references left empty.
 */
#include "game/modes/mission/comopleteeffectscript.h"

#include "game/modes/mission/MissionSupport.h"
#include "platform/Fields.h"

void comopleteeffectscript::declare(cs::Fields& f) {
    f.field("p1", p1);
    f.field("p2", p2);
    f.field("p3", p3);
    f.field("p4", p4);
    f.field("confettisound", confettisound);
}

void comopleteeffectscript::onTriggerEnter(cs::SceneObject& other) {
    if (!other.hasTag("Player")) return;
    for (cs::SceneObject* effect : {p1, p2, p3, p4}) mission::show(effect);
    mission::play(confettisound);
}
