#include "game/modes/route/GamePlayNewP.h"

#include <algorithm>
#include <string>

#include "game/core/SceneSteps.h"
#include "game/modes/mission/MissionSupport.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace {

void makePassable(cs::SceneObject& hazard, bool passable) {
    if (auto* collider = hazard.get<cs::BoxCollider>()) collider->setTrigger(passable);
}

}  // namespace

void GamePlayNewP::declare(cs::Fields& f) {
    f.field("hitSound", hitSound);
    f.field("duration", duration);
    f.field("chance", chance);
    f.field("toNext", toNext);
    f.field("chances", chances);
    f.sequence("StopMe", this, &GamePlayNewP::StopMe);
    f.sequence("speedcall", this, &GamePlayNewP::speedcall);
}

void GamePlayNewP::start() { chances = 3; }

// ---- markers ------------------------------------------------------------------

void GamePlayNewP::onTriggerEnter(cs::SceneObject& other) {
    if (other.hasTag("Complete")) {
        runtime().setTimeScale(0.5f);
        startSequence("speedcall", speedcall());
    }
    if (other.hasTag("Finish")) {
        // Each stop point works once.
        other.setActive(false);
        startSequence("StopMe", StopMe());
    }
}

void GamePlayNewP::onTriggerExit(cs::SceneObject& other) {
    if (other.hasTag("Fail")) makePassable(other, false);
}

cs::Sequence GamePlayNewP::StopMe() {
    co_await cs::waitSeconds(0.2);
    hold(true);
    setMessage(true);
    for (int blink = 0; blink < 2; ++blink) {
        co_await cs::waitSeconds(0.5);
        setMessage(false);
        co_await cs::waitSeconds(0.5);
        setMessage(true);
    }
    co_await cs::waitSeconds(0.5);
    setMessage(false);
    hold(false);
    // A second stop point entered meanwhile is over too: the car goes now.
    stopSequences("StopMe");
}

cs::Sequence GamePlayNewP::speedcall() {
    co_await cs::waitSeconds(0.2);
    runtime().setTimeScale(0.4f);
    co_await cs::waitSeconds(0.2);
    runtime().setTimeScale(0.3f);
    co_await cs::waitSeconds(0.2);
    hold(true);
    runtime().setTimeScale(1.0f);
}

// ---- hazards ------------------------------------------------------------------

void GamePlayNewP::onCollisionEnter(cs::SceneObject& other) {
    // Each hit flashes on its own, side by side with earlier ones.
    startSequence("hit", hit(&other));
}

// Hazards stand for the whole scene (only coins are ever removed, and they
// are triggers, never hit), so the hazard outlives its flash series.
cs::Sequence GamePlayNewP::hit(cs::SceneObject* other) {
    const bool obstacle = other->hasTag("obstacles");
    const bool fail = other->hasTag("Fail");
    if (!obstacle && !fail) co_return;
    loseChance();
    // The car drives through a "Fail" hazard it has hit; the hazard is solid
    // again once the car is out of it.
    if (fail) makePassable(*other, true);
    // Three red-white flashes, seven steps of `duration` in all.
    co_await cs::waitSeconds(duration);
    steps::play(hitSound);
    for (int flashes = 0; flashes < 3; ++flashes) {
        steps::paint(other, steps::kFlashRed);
        co_await cs::waitSeconds(duration);
        steps::paint(other, steps::kFlashWhite);
        co_await cs::waitSeconds(duration);
    }
}

void GamePlayNewP::loseChance() {
    --chances;
    // The count itself may go below zero ("obstacles" never fail the level),
    // but a negative number of chances would read as nonsense on screen.
    if (chance) chance->setText(std::to_string(std::max(chances, 0)) + " / 3");
}

void GamePlayNewP::setMessage(bool shown) const {
    if (toNext) toNext->setText(shown ? kStopMessage : "");
}

void GamePlayNewP::hold(bool held) { mission::setFrozen(&object(), held); }
