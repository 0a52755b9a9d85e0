/*
 * Cuts to a fixed camera in slow motion when an object tagged "Player" enters the trigger. The
 * entry switches everything on and starts a timed sequence, which alone switches it all back.
 */
#include "game/props/ActionCamSideScript.h"

#include "game/core/SceneSteps.h"
#include "platform/Fields.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void ActionCamSideScript::declare(cs::Fields& f) {
    f.field("drivecam", drivecam);
    f.field("staticcam", staticcam);
    f.field("windpannel", windpannel);
    f.field("ohoosoundeffect", ohoosoundeffect);
    f.sequence("delaytocloseACam", this, &ActionCamSideScript::delaytocloseACam);
}

void ActionCamSideScript::onTriggerEnter(cs::SceneObject& other) {
    if (!other.hasTag("Player")) return;
    steps::hide(drivecam);
    steps::show(staticcam);
    steps::show(windpannel);
    runtime().setTimeScale(kSlowMotion);
    steps::play(ohoosoundeffect);
    startSequence("delaytocloseACam", delaytocloseACam());
}

cs::Sequence ActionCamSideScript::delaytocloseACam() {
    // Counted on the slowed clock: 2 seconds at half speed last 4 real ones.
    co_await cs::waitSeconds(kShotSeconds);
    runtime().setTimeScale(1.0f);
    steps::show(drivecam);
    steps::hide(staticcam);
    steps::hide(windpannel);
}
