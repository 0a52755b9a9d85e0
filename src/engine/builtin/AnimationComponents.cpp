/*
 * Plays keyframed motion on scene objects. States are read from scene JSON; play picks one by name
 * and resets the clock, update moves the clock on by the frame's delta, and both end in apply,
 * which poses the targets. The current state is held as a name, empty while nothing plays, and
 * apply looks it up again on each call.
 */
#include <algorithm>

#include "platform/Animation.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace cs {

namespace {
// Only the time is required: a part the key leaves out keeps the value k already had. The result
// is an error text, empty on success.
std::string readKey(const Json& j, AnimationKey& k) {
    if (!j.is_object() || !j.contains("time") || !detail::readFloat(j["time"], k.time)) return "a key needs a \"time\"";
    if (j.contains("position") && !detail::readFloats(j["position"], &k.position[0], 3)) return "bad key position";
    if (j.contains("rotation") && !detail::readFloats(j["rotation"], &k.rotationDegrees[0], 3)) return "bad key rotation";
    if (j.contains("scale") && !detail::readFloats(j["scale"], &k.scale[0], 3)) return "bad key scale";
    return {};
}

std::string readState(const Json& j, AnimationState& s) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) return "a state needs a \"name\"";
    s.name = j["name"].get<std::string>();
    s.loop = j.value("loop", false);
    for (const auto& t : j.value("tracks", Json::array())) {
        AnimationTrack track;
        track.target = t.value("target", std::string());
        track.animatesPosition = t.value("position", true);
        track.animatesRotation = t.value("rotation", true);
        track.animatesScale = t.value("scale", false);
        for (const auto& k : t.value("keys", Json::array())) {
            AnimationKey key;
            std::string error = readKey(k, key);
            if (!error.empty()) return "state '" + s.name + "': " + error;
            track.keys.push_back(key);
        }
        // apply searches forward and takes the last key's time as the track's length, so the keys
        // must ascend whatever order the scene lists them in.
        std::sort(track.keys.begin(), track.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        s.tracks.push_back(std::move(track));
    }
    return {};
}
}  // namespace

void Animator::declare(Fields& f) {
    f.field("defaultState", defaultState);
    f.custom(
        "states",
        [this](const Json& j, FieldContext&) -> std::string {
            if (!j.is_array()) return "expected an array of states";
            std::vector<AnimationState> parsed(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                std::string error = readState(j[i], parsed[i]);
                if (!error.empty()) return detail::indexedError(i, error);
            }
            // Replaced only once every entry has parsed, so a bad one leaves the existing states
            // as they were.
            states = std::move(parsed);
            return {};
        },
        [this](const ObjectDescriber&, int) {
            Json out = Json::array();
            for (const auto& s : states) out.push_back(s.name);
            return out;
        });
}

void Animator::start() {
    if (!defaultState.empty() && current_.empty()) play(defaultState);
}

// Restarts from time 0 even when the state is already current. An unknown name leaves the current
// state playing.
void Animator::play(const std::string& stateName) {
    auto it = std::find_if(states.begin(), states.end(), [&](const auto& s) { return s.name == stateName; });
    if (it == states.end()) {
        logWarning("animator on '" + object().path() + "': no state '" + stateName + "'");
        return;
    }
    current_ = stateName;
    time_ = 0.0f;
    apply();
}

void Animator::update() {
    if (current_.empty()) return;
    time_ += runtime().deltaTime();
    apply();
}

void Animator::apply() {
    auto it = std::find_if(states.begin(), states.end(), [&](const auto& s) { return s.name == current_; });
    if (it == states.end()) return;
    for (const auto& track : it->tracks) {
        if (track.keys.empty()) continue;
        // An empty target means the animator's own object; a name that finds no child skips just
        // this track.
        SceneObject* target = track.target.empty() ? &object() : object().findChild(track.target);
        if (!target) continue;
        const float length = track.keys.back().time;
        float t = time_;
        // Each track wraps at its own last key, not at a length shared by the state. With a length
        // of 2, a time of 5 becomes 1 when looping and holds at 2 otherwise.
        if (it->loop && length > 0.0f) t = std::fmod(t, length);
        t = std::min(t, length);
        // With keys at 0, 1 and 2 and t at 1.5, i ends at 1 and u is 0.5; with t exactly 1, i
        // stays 0 and u is 1.
        std::size_t i = 0;
        while (i + 1 < track.keys.size() && track.keys[i + 1].time < t) ++i;
        const AnimationKey& a = track.keys[i];
        const AnimationKey& b = track.keys[std::min(i + 1, track.keys.size() - 1)];
        const float span = b.time - a.time;
        // A single key leaves no span to divide by, so b is taken whole. The clamp holds the first
        // pose until its time comes.
        const float u = span > 0.0f ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 1.0f;
        if (track.animatesPosition) target->setLocalPosition(glm::mix(a.position, b.position, u));
        if (track.animatesRotation)
            target->setLocalRotation(glm::slerp(eulerDegrees(a.rotationDegrees), eulerDegrees(b.rotationDegrees), u));
        if (track.animatesScale) target->setLocalScale(glm::mix(a.scale, b.scale, u));
    }
}

}  // namespace cs
