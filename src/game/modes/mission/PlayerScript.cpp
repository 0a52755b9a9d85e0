#include "game/modes/mission/PlayerScript.h"

#include "game/modes/mission/FinishGameScript.h"
#include "game/modes/mission/GameManager.h"
#include "game/modes/mission/MissionSupport.h"
#include "game/props/nitroscript.h"
#include "platform/Fields.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"

namespace {

FinishGameScript* finishHolder() { return FinishGameScript::finishGSinstance; }

cs::SceneObject* staticCamera() {
    return finishHolder() ? finishHolder()->staticcamra : nullptr;
}

cs::SceneObject* presentationCamera() {
    return finishHolder() ? finishHolder()->rotatablecamera : nullptr;
}

}  // namespace

void PlayerScript::declare(cs::Fields& f) {
    f.field("drivecamera", drivecamera);
    f.field("particleeffect", particleeffect);
    f.field("controlpannel", controlpannel);
    f.field("player", player);
    f.sequence("delayinpark", this, &PlayerScript::delayinpark);
}

void PlayerScript::start() { player = runtime().findWithTag("Player"); }

void PlayerScript::onTriggerEnter(cs::SceneObject& other) {
    // Each tag is tested on its own.
    if (other.hasTag("complete")) enterParkingSpot();
    if (other.hasTag("Camerachanger")) enterApproach();
    if (other.hasTag("fail") && !sameCrash()) {
        GameManager::failflag = true;
        lastCrashVolume = other.path();
        lastCrashTime_ = runtime().time();
    }
}

// The car is frozen where it crashed within a frame or two, and the volumes
// it already overlaps (the next cone of a row) still report their entries
// meanwhile: those belong to the crash being handled, not to a new one.
bool PlayerScript::sameCrash() const {
    return frozen() && runtime().time() - lastCrashTime_ < kCrashSettleSeconds;
}

bool PlayerScript::frozen() const {
    const auto* body = object().get<cs::RigidBody>();
    return body && body->isKinematic();
}

void PlayerScript::enterParkingSpot() {
    mission::show(presentationCamera());
    mission::hide(particleeffect);
    nitroscript::nitroispredded = false;
    mission::hide(controlpannel);
    mission::hide(staticCamera());
    mission::setFrozen(&object(), true);
    startSequence("delayinpark", delayinpark());
}

void PlayerScript::enterApproach() {
    mission::hide(drivecamera);
    mission::show(staticCamera());
}

cs::Sequence PlayerScript::delayinpark() {
    co_await cs::waitSeconds(kParkingSeconds);
    mission::hide(presentationCamera());
    GameManager::compflag = true;
}
