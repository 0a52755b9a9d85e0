#include "game/modes/modetwo/checkpointMosde2.h"

#include "game/core/SceneSteps.h"
#include "platform/Fields.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

void checkpointMosde2::declare(cs::Fields& f) {
    f.field("CurrwentCP", CurrwentCP);
    f.field("NextCP", NextCP);
    f.field("CPtext", CPtext);
    f.sequence("hidenotice", this, &checkpointMosde2::hidenotice);
}

void checkpointMosde2::onTriggerEnter(cs::SceneObject& other) {
    if (!other.hasTag("Player")) return;
    // The marker object stays active; only its volume and its mesh go, so it
    // can never be passed twice.
    if (CurrwentCP) {
        if (auto* volume = CurrwentCP->get<cs::BoxCollider>()) volume->setEnabled(false);
        if (auto* mesh = CurrwentCP->get<cs::MeshRenderer>()) mesh->setEnabled(false);
    }
    steps::show(NextCP);
    steps::show(CPtext);
    startSequence("hidenotice", hidenotice());
}

cs::Sequence checkpointMosde2::hidenotice() {
    co_await cs::waitSeconds(kNoticeSeconds);
    steps::hide(CPtext);
}
