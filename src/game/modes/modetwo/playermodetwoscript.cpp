/*
 * Turns the vehicle's touches into the two signals ModeTwoController acts on. Trigger entries
 * gather the four cubes of the bay, and once all are touched parkingcomplete raises compflag after
 * a wait. Collisions go to hit, where a hurdle costs one chance and an obstacle costs all that
 * remain, and losing the last raises failflag. The chances live in a static counter shared between
 * vehicles, which the controller refills at the start of a level.
 */
#include "game/modes/modetwo/playermodetwoscript.h"

#include "game/core/SceneSteps.h"
#include "game/modes/mission/MissionSupport.h"
#include "game/modes/modetwo/ModeTwoController.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

int playermodetwoscript::countercollision = playermodetwoscript::kChances;

using steps::kFlashRed;
using steps::kFlashWhite;
using steps::paint;

void playermodetwoscript::declare(cs::Fields& f) {
    f.field("parkingimage", parkingimage);
    f.field("cubeupicon", cubeupicon);
    f.field("cubedownicon", cubedownicon);
    f.field("cuberighticon", cuberighticon);
    f.field("cubelefticon", cubelefticon);
    f.field("cubeupiconred", cubeupiconred);
    f.field("cubedowniconred", cubedowniconred);
    f.field("cuberighticonred", cuberighticonred);
    f.field("cubelefticonred", cubelefticonred);
    f.field("parkingimageslider", parkingimageslider);
    f.field("cubeupbool", cubeupbool);
    f.field("cubedownbool", cubedownbool);
    f.field("cubeleftbool", cubeleftbool);
    f.field("cuberightbool", cuberightbool);
    f.field("parkingslider", parkingslider);
    f.field("collisiontext", collisiontext);
    f.shared("countercollision", countercollision);
    f.field("collisionmusic", collisionmusic);
    f.field("currenthurdle", currenthurdle);
    f.sequence("parkingcomplete", this, &playermodetwoscript::parkingcomplete);
}

void playermodetwoscript::showChances() const {
    if (collisiontext) collisiontext->setText(std::to_string(countercollision));
}

// ---- the bay ----------------------------------------------------------------

void playermodetwoscript::onTriggerEnter(cs::SceneObject& other) {
    // Each cube is tested on its own; touched stays touched after leaving it.
    if (other.hasTag("cubeup")) {
        cs::logDebug("cubeup");
        touchCube(cubeupbool, cubeupicon, cubeupiconred);
    }
    if (other.hasTag("cubedown")) {
        cs::logDebug("cubedown");
        steps::show(parkingimage);
        touchCube(cubedownbool, cubedownicon, cubedowniconred);
    }
    if (other.hasTag("cuberight")) {
        cs::logDebug("cuberight");
        touchCube(cuberightbool, cuberighticon, cuberighticonred);
    }
    if (other.hasTag("cubeleft")) {
        cs::logDebug("cubeleft");
        touchCube(cubeleftbool, cubelefticon, cubelefticonred);
    }
    // The cubes may be touched in any order and at different moments. Clearing the flags keeps a
    // further entry from starting the sequence again until all four have been touched anew.
    if (cubeupbool && cubedownbool && cuberightbool && cubeleftbool) {
        cubeupbool = cubedownbool = cuberightbool = cubeleftbool = false;
        startSequence("parkingcomplete", parkingcomplete());
        steps::show(parkingimageslider);
    }
}

void playermodetwoscript::touchCube(bool& touched, cs::SceneObject* icon, cs::SceneObject* redIcon) {
    steps::show(icon);
    steps::hide(redIcon);
    touched = true;
}

cs::Sequence playermodetwoscript::parkingcomplete() {
    co_await cs::waitSeconds(kParkingSeconds);
    cs::logDebug("completelevelpark");
    // The controller picks this up in its own update, unless a result has already closed the run.
    ModeTwoController::compflag = true;
}

// ---- hurdles and obstacles ----------------------------------------------------

void playermodetwoscript::onCollisionEnter(cs::SceneObject& other) {
    // Every collision runs its own sequence: two hurdles hit close together
    // flash side by side.
    startSequence("hit", hit(&other));
}

// One chance less, with the sound and the label; false when none was left.
bool playermodetwoscript::spendChance() {
    // Stopping at zero is what ends the obstacle loop in hit and makes further collisions cost
    // nothing.
    if (countercollision <= 0) return false;
    --countercollision;
    steps::play(collisionmusic);
    showChances();
    return true;
}

cs::Sequence playermodetwoscript::hit(cs::SceneObject* other) {
    if (other->hasTag("hurdle")) {
        // A hurdle counts once: re-tagged, it is an ordinary object from now on.
        other->setTag("Untagged");
        if (other->childCount() > 0) steps::show(other->child(0));
        // Read before the chance is spent and before the waits, so only the hit that takes the
        // count from 1 to 0 ends the run; with 2 left, last is false and the count becomes 1.
        const bool last = countercollision == 1;
        if (spendChance()) {
            // Red and white twice, half a second each.
            for (int k = 0; k < 2; ++k) {
                co_await cs::waitSeconds(kFlashStepSeconds);
                paint(other, kFlashRed);
                co_await cs::waitSeconds(kFlashStepSeconds);
                paint(other, kFlashWhite);
            }
            if (last) {
                // The failure follows the whole flash, four steps after the hit. The vehicle is
                // frozen as the signal goes up, so it does not drive on while the panel is
                // pending.
                mission::setFrozen(&object(), true);
                ModeTwoController::failflag = true;
            }
        }
    }
    if (other->hasTag("obstacles")) {
        // An obstacle takes every chance left at once.
        bool spent = false;
        while (spendChance()) spent = true;
        // With 2 chances left the loop runs twice and spent is true. With none left its body never
        // runs, so the hit raises no second signal.
        if (spent) ModeTwoController::failflag = true;
    }
}
