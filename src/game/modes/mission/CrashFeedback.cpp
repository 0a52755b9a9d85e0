/*
 * Turns a crash into a line of text, a sound and a flashing obstacle. report() starts all three,
 * and update() then runs two separate timers, one that hides the panel and one that alternates the
 * colours. Between frames the flash keeps only the obstacle's path and its saved colours, so the
 * renderers have to be listed in the same order each time for every colour to return to its owner.
 */
#include "game/modes/mission/CrashFeedback.h"

#include <cmath>
#include <string_view>

#include "game/core/SceneSteps.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace {

// The level pieces by the names the level builder gives them ("Cone03",
// "ParkedCar01", "Edge12"...).
struct Piece {
    std::string_view prefix;
    const char* what;
};
constexpr Piece kPieces[] = {{"Cone", "a cone"},           {"ParkedCar", "a parked car"}, {"Pillar", "a pillar"},
                             {"Edge", "the barrier"},      {"Wall", "the wall"},           {"Ramp", "the ramp wall"},
                             {"Checkpoint", "the gate"}};

// Searching backwards from position 0 can match only at the very start, so the rest of the name is
// not scanned.
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

const char* pieceName(const cs::SceneObject& o) {
    for (const Piece& p : kPieces)
        if (startsWith(o.name(), p.prefix)) return p.what;
    return nullptr;
}

// The level piece a crash volume belongs to: the nearest ancestor with a known name.
cs::SceneObject* pieceOf(const cs::SceneObject* volume) {
    // The search starts at the parent, so the volume's own name is not considered.
    for (cs::SceneObject* o = volume ? volume->parent() : nullptr; o; o = o->parent())
        if (pieceName(*o)) return o;
    // With no known name above it, the direct parent is used: it can still flash, while the text
    // says "an obstacle".
    return volume ? volume->parent() : nullptr;
}

bool hasWall(const cs::SceneObject& run) { return run.findChild("Wall") != nullptr; }

const cs::Vec4 kFlashColour{1.0f, 0.12f, 0.08f, 1.0f};
constexpr float kFlashPeriod = 0.24f;  // one red and one normal phase

}  // namespace

std::string CrashFeedback::whatWasHit(const cs::SceneObject* crashVolume) {
    const cs::SceneObject* piece = pieceOf(crashVolume);
    if (!piece || !pieceName(*piece)) return "an obstacle";
    // An "Edge" piece with a child named "Wall" is reported as the wall, not under the table's
    // "the barrier".
    if (startsWith(piece->name(), "Edge") && hasWall(*piece)) return "the wall";
    return pieceName(*piece);
}

std::string CrashFeedback::reasonLine(const std::string& what, int triesLeft) {
    std::string tries;
    if (triesLeft <= 0) tries = "no tries left";
    else if (triesLeft == 1) tries = "1 try left";
    else tries = std::to_string(triesLeft) + " tries left";
    return "Hit " + what + " \u2014 " + tries;
}

void CrashFeedback::declare(cs::Fields& f) {
    f.field("reasonpanel", reasonpanel);
    f.field("reasontext", reasontext);
    f.field("sound", sound);
    f.field("showSeconds", showSeconds);
    f.field("flashSeconds", flashSeconds);
}

void CrashFeedback::report(const std::string& crashVolumePath, int triesLeft) {
    // An empty path gives a null volume, which still produces a line and a sound but no flash.
    const cs::SceneObject* volume = crashVolumePath.empty() ? nullptr : runtime().find(crashVolumePath);
    if (reasontext) reasontext->setText(reasonLine(whatWasHit(volume), triesLeft));
    steps::show(reasonpanel);
    // A new crash restarts the full display time, even while an earlier line is showing.
    shownLeft_ = showSeconds;
    steps::play(sound);
    flash(pieceOf(volume));
}

namespace {

// The piece's own renderers and its children's (a barrier run's pieces), in a fixed order.
void collectRenderers(cs::SceneObject& o, std::vector<cs::MeshRenderer*>& out) {
    if (auto* r = o.get<cs::MeshRenderer>()) out.push_back(r);
    for (const auto& child : o.children()) collectRenderers(*child, out);
}

}  // namespace

std::vector<cs::MeshRenderer*> CrashFeedback::flashedRenderers() const {
    std::vector<cs::MeshRenderer*> out;
    cs::SceneObject* obstacle = flashedPath_.empty() ? nullptr : runtime().find(flashedPath_);
    if (obstacle) collectRenderers(*obstacle, out);
    return out;
}

void CrashFeedback::flash(const cs::SceneObject* obstacle) {
    // The last flash must be undone first: a second hit on the same piece during its red phase
    // would otherwise save red as its own colour.
    restoreColours();
    if (!obstacle) return;
    // Set before the next line, because flashedRenderers() finds the obstacle through this path.
    flashedPath_ = obstacle->path();
    for (const cs::MeshRenderer* r : flashedRenderers()) colours_.push_back(r->material().color);
    flashLeft_ = flashSeconds;
}

void CrashFeedback::paint(bool red) const {
    const std::vector<cs::MeshRenderer*> renderers = flashedRenderers();
    // If the obstacle has gone or its renderer count has changed, the saved colours no longer pair
    // up by index, so nothing is painted. When no flash is running both lists are empty and the
    // loop does nothing.
    if (renderers.size() != colours_.size()) return;  // not the obstacle it was
    for (std::size_t i = 0; i < renderers.size(); ++i) renderers[i]->setColor(red ? kFlashColour : colours_[i]);
}

void CrashFeedback::restoreColours() {
    // Has to come before the clearing, since paint() needs both the path and the saved colours.
    paint(false);
    flashedPath_.clear();
    colours_.clear();
    flashLeft_ = 0.0f;
}

void CrashFeedback::update() {
    const float dt = runtime().deltaTime();
    if (shownLeft_ > 0.0f) {
        shownLeft_ -= dt;
        if (shownLeft_ <= 0.0f) steps::hide(reasonpanel);
    }
    if (flashLeft_ <= 0.0f) return;
    flashLeft_ -= dt;
    // Ends on the saved colours, whichever phase the flash was in.
    if (flashLeft_ <= 0.0f) {
        restoreColours();
        return;
    }
    // The first half of each period, as the time runs down, is red: 1.1 s left gives a remainder
    // of 0.14, above 0.12, so red; 1.0 s left gives 0.04, so the normal colours.
    paint(std::fmod(flashLeft_, kFlashPeriod) > kFlashPeriod * 0.5f);
}
