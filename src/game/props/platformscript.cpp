/*
 * Starts the platform's animation when the player enters, unless a check of the animator's current
 * state, loop flag and last key times shows that it is still running.
 */
#include "game/props/platformscript.h"

#include <algorithm>
#include <string>

#include "platform/Animation.h"
#include "platform/Fields.h"
#include "platform/SceneObject.h"

namespace {

// A looping state plays for ever; any other until its last key.
bool stillPlaying(const cs::Animator& animator, const std::string& state) {
    if (animator.currentState() != state) return false;
    for (const cs::AnimationState& s : animator.states) {
        if (s.name != state) continue;
        if (s.loop) return true;
        // The longest track decides: with last keys at 1.5 and 2.0 the state plays until 2.0. Only
        // the final key of a track is read, so keys must be in time order.
        float length = 0.0f;
        for (const cs::AnimationTrack& track : s.tracks)
            if (!track.keys.empty()) length = std::max(length, track.keys.back().time);
        return animator.stateTime() < length;
    }
    // The current state has no entry in the list, so it counts as finished and play() is called.
    return false;
}

}  // namespace

void platformscript::declare(cs::Fields& f) { f.field("platformanimator", platformanimator); }

void platformscript::onTriggerEnter(cs::SceneObject& other) {
    if (!other.hasTag("Player") || !platformanimator) return;
    if (stillPlaying(*platformanimator, kState)) return;
    platformanimator->play(kState);
}
