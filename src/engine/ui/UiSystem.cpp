/*
 * Routes fingers and menu keys to the controls of the live scene. A press is offered to the ad
 * overlay first and then to the topmost control, and the finger is remembered with its target so
 * that later moves and the release go to the same control wherever the finger has wandered. Key
 * focus is a second, separate path that ends in Button::tap. Both lay the scene out again before
 * they look for a control. Stored targets are raw pointers, so they are looked up in the live
 * scene or the target list before they are used.
 */
#include "engine/ui/UiSystem.h"

#include "engine/EngineParts.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/ui/PointerTracker.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

namespace cs {

namespace {

// target may already be gone, so it is only compared as an address during the search and read once
// it has been found.
bool stillInScene(const Engine& engine, const SceneObject* target) {
    bool found = false;
    engine.forEachObject([&](SceneObject& o) { found = found || &o == target; });
    return found && !target->destroyPending();
}

// Walks by index and asks for the size each time, because f runs component code that may change
// the list; an iterator could become invalid.
template <class F>
void forEachTracker(SceneObject& o, bool enabledOnly, F&& f) {
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (enabledOnly && !c->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<PointerTracker*>(c)) f(*t);
    }
}

// Trackers hear of the finger in either case. After that a Button takes the press alone, and the
// plain onPointerDown of its sibling components is called only when there is no Button.
void pressControl(SceneObject& o, int finger, Vec2 p) {
    forEachTracker(o, true, [&](PointerTracker& t) { t.fingerDown(finger, p); });
    if (Button* b = o.get<Button>()) {
        b->pointerDown();
        return;
    }
    for (std::size_t i = 0; i < o.components().size(); ++i)
        if (o.components()[i]->isActiveAndEnabled()) o.components()[i]->onPointerDown();
}

// Unlike the press, the release also reaches disabled components, so a control that was switched
// off while held still learns that the finger has gone.
void releaseControl(SceneObject& o, int finger, bool inside) {
    forEachTracker(o, false, [&](PointerTracker& t) { t.fingerUp(finger); });
    if (Button* b = o.get<Button>()) {
        b->pointerUp(inside);
        return;
    }
    for (std::size_t i = 0; i < o.components().size(); ++i) o.components()[i]->onPointerUp();
}

}  // namespace

void UiSystem::setScreenSize(Vec2 size) { screen_ = glm::max(size, Vec2(1.0f)); }

void UiSystem::sceneUnloading(Engine&) {
    // The old scene's controls go with it; lifted fingers find nothing.
    fingers_.clear();
    // The nodes and canvases point into the scene that is going away. A fresh layout also forgets
    // the versions it has seen, so the next call searches and walks everything again.
    layout_ = UiLayout{};
    focused_ = nullptr;
}

void UiSystem::sceneLoaded(Engine& engine) { layoutNow(engine); }

void UiSystem::frameBegin(Engine& engine) {
    // Headless, a rewarded video waits for the automation's "reward" command.
    if (!engine.headless()) AdOverlay::update(engine.ads());
}

bool playerIsDriving(const Engine& engine) {
    const CarController* car = findActivePlayerCar(engine);
    if (!car) return false;
    const DriveInput& in = car->input;
    return in.gas > 0.0f || in.brake > 0.0f || in.steer != 0.0f;
}

// The layout comes first so the rectangles match where the frame left things. Driving is checked
// before the focus is repaired, which saves finding all targets for a ring that is about to
// vanish.
void UiSystem::frameEnd(Engine& engine) {
    {
        const PhaseTimer timer(engine.profiler(), FramePhase::UiLayout);
        layoutNow(engine);
    }
    // The ring is for finding a button with keys; once the player drives, it
    // would only sit on some HUD button and draw the eye.
    if (focusShown_ && playerIsDriving(engine)) focusShown_ = false;
    if (focusShown_) keepFocusReachable(engine);
}

// Handing over the structure version keeps repeated calls within a frame cheap: while it stands
// still, only rectangles are recomputed.
const UiLayout& UiSystem::layoutNow(const Engine& engine) {
    layout_.layout(engine, screen_, engine.graph().structureVersion());
    return layout_;
}

std::string UiSystem::pointerDown(Engine& engine, int finger, Vec2 p) {
    focusShown_ = false;
    Finger f;
    f.downAt = p;
    std::string took;
    if (ads_.takesPointer(engine.ads(), screen_, p)) {
        f.kind = Finger::Kind::Ads;
        took = "ads";
    } else if (SceneObject* control = layoutNow(engine).controlAt(p)) {
        f.kind = Finger::Kind::Control;
        f.target = control;
        pressControl(*control, finger, p);
        took = control->path();
    }
    // A finger that is already down (a lost release) lets go first.
    if (auto it = fingers_.find(finger); it != fingers_.end()) release(engine, finger, it->second, false);
    // A finger that hit nothing is stored too, with kind Nothing. Sliding it onto a button and
    // lifting it there therefore clicks nothing.
    fingers_[finger] = f;
    return took;
}

std::string UiSystem::pointerUp(Engine& engine, int finger, Vec2 p) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return {};
    // Copied and erased before any handler runs, so a handler that cancels all pointers does not
    // release this finger a second time.
    const Finger f = it->second;
    fingers_.erase(it);
    if (f.kind == Finger::Kind::Ads) {
        ads_.release(engine.ads(), engine.app(), screen_, f.downAt, p);
        return "ads";
    }
    if (f.kind != Finger::Kind::Control) return {};
    // A click needs the finger to lift over the very control it went down on, with no ad above
    // that point. Anything else lets the control go without a click.
    const bool inside = !ads_.takesPointer(engine.ads(), screen_, p) && layoutNow(engine).controlAt(p) == f.target;
    release(engine, finger, f, inside);
    // Searched for once more, since the click may have removed the control.
    return stillInScene(engine, f.target) ? f.target->path() : std::string();
}

void UiSystem::pointerMove(Engine& engine, int finger, Vec2 p) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end() || it->second.kind != Finger::Kind::Control) return;
    // A reference, not a copy: foundAt has to be kept in the map, or every move would search the
    // scene again.
    Finger& f = it->second;
    // A drag sends many moves: the scene is searched again only once it
    // has changed (removals change it) since the control was last found.
    const std::uint64_t version = engine.graph().structureVersion();
    if (f.foundAt != version) {
        if (!stillInScene(engine, f.target)) return;
        f.foundAt = version;
    }
    forEachTracker(*f.target, true, [&](PointerTracker& t) { t.fingerMoved(finger, p); });
}

void UiSystem::release(Engine& engine, int id, const Finger& f, bool inside) {
    if (f.kind != Finger::Kind::Control || !stillInScene(engine, f.target)) return;
    releaseControl(*f.target, id, inside);
}

void UiSystem::cancelPointers(Engine& engine) {
    // The map is emptied before the releases, so handlers that add or remove fingers cannot
    // disturb the loop. The clear makes the moved-from map definitely empty.
    auto fingers = std::move(fingers_);
    fingers_.clear();
    for (const auto& [id, f] : fingers) release(engine, id, f, false);
}

std::vector<FocusTarget> UiSystem::targets(Engine& engine) {
    std::vector<FocusTarget> all = focusTargets(layoutNow(engine));
    // A full-screen ad or a banner over a button keeps the focus off it too.
    std::erase_if(all, [&](const FocusTarget& t) {
        return ads_.takesPointer(engine.ads(), screen_, {t.rect.x + t.rect.z * 0.5f, t.rect.y + t.rect.w * 0.5f});
    });
    return all;
}

namespace {

int indexOf(const std::vector<FocusTarget>& targets, const SceneObject* o) {
    if (!o) return -1;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].object == o) return static_cast<int>(i);
    return -1;
}

// Keeps the order of the targets, so an index returned by stepFocus can be used on the target list
// directly.
std::vector<Vec4> rectsOf(const std::vector<FocusTarget>& targets) {
    std::vector<Vec4> rects;
    for (const FocusTarget& t : targets) rects.push_back(t.rect);
    return rects;
}

}  // namespace

void UiSystem::keepFocusReachable(Engine& engine) {
    // A panel that opens or closes takes the focus along: to its first button.
    const auto all = targets(engine);
    if (indexOf(all, focused_) >= 0) return;
    // With no current index, Next gives the first button in reading order, or -1 when there is
    // none, which clears the focus.
    const int first = stepFocus(rectsOf(all), -1, FocusStep::Next);
    focused_ = first >= 0 ? all[static_cast<std::size_t>(first)].object : nullptr;
}

void UiSystem::focusStep(Engine& engine, FocusStep step) {
    const auto all = targets(engine);
    // A hidden focus counts as none. After a touch, the first Down only shows the ring on the
    // first button in reading order, and the second Down moves it.
    const int current = focusShown_ ? indexOf(all, focused_) : -1;
    const int next = stepFocus(rectsOf(all), current, step);
    focusShown_ = true;
    focused_ = next >= 0 ? all[static_cast<std::size_t>(next)].object : nullptr;
}

bool UiSystem::focusPress(Engine& engine) {
    const auto all = targets(engine);
    const int at = focusShown_ ? indexOf(all, focused_) : -1;
    if (at < 0) {
        focusStep(engine, FocusStep::Next);  // the first press shows where the focus is
        return false;
    }
    // Each target was picked because it carries a Button, so the lookup finds one.
    return all[static_cast<std::size_t>(at)].object->get<Button>()->tap();
}

// Works whether or not the ring is showing, and leaves the focus where it is. Of several cancel
// buttons the first in drawing order is tapped.
bool UiSystem::focusCancel(Engine& engine) {
    for (const FocusTarget& t : targets(engine))
        if (t.cancel) return t.object->get<Button>()->tap();
    return false;
}

// Reads the last layout instead of making a new one, so the answer is as old as that layout. A
// focused object that has no node in it gives no rectangle.
std::optional<Vec4> UiSystem::focusRect() const {
    if (!focusShown_ || !focused_) return std::nullopt;
    for (const UiNode& node : layout_.nodes())
        if (node.object == focused_) return node.rect;
    return std::nullopt;
}

std::string UiSystem::tap(Engine& engine, Vec2 p) {
    constexpr int kTapFinger = 1000;  // apart from real fingers and the mouse
    // The path is kept from the press, because the release may click and remove the control.
    const std::string took = pointerDown(engine, kTapFinger, p);
    pointerUp(engine, kTapFinger, p);
    return took;
}

void addUiCommands() {
    registerAutomationCommand("tap", [](Engine& e, const nlohmann::json& r, nlohmann::json& a) {
        UiSystem* ui = e.system<UiSystem>();
        if (!ui) throw AutomationError("this run has no UI");
        const Vec2 p{static_cast<float>(requireNumber(r, "x")), static_cast<float>(requireNumber(r, "y"))};
        const Vec2 screen = ui->screenSize();
        // The far edges are outside: on a 1280x720 screen x 1279.5 is accepted and 1280 is
        // refused.
        if (p.x < 0.0f || p.y < 0.0f || p.x >= screen.x || p.y >= screen.y)
            throw AutomationError("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") is outside the " +
                                  std::to_string(static_cast<int>(screen.x)) + "x" +
                                  std::to_string(static_cast<int>(screen.y)) + " screen");
        const std::string took = ui->tap(e, p);
        // A tap that nothing took is reported as a JSON null, not as an empty string.
        a["target"] = took.empty() ? nlohmann::json() : nlohmann::json(took);
        a["screen"] = nlohmann::json::array({screen.x, screen.y});
    });
    // What the menu keys do: {"action": "up"|"down"|"left"|"right"|"next"|"previous"|"press"|"back"}.
    registerAutomationCommand("focus", [](Engine& e, const nlohmann::json& r, nlohmann::json& a) {
        UiSystem* ui = e.system<UiSystem>();
        if (!ui) throw AutomationError("this run has no UI");
        if (!r.contains("action") || !r["action"].is_string())
            throw AutomationError("\"action\" must be one of up, down, left, right, next, previous, press, back");
        const std::string action = r["action"].get<std::string>();
        static const std::map<std::string, FocusStep> steps = {
            {"up", FocusStep::Up},     {"down", FocusStep::Down}, {"left", FocusStep::Left},
            {"right", FocusStep::Right}, {"next", FocusStep::Next}, {"previous", FocusStep::Previous}};
        bool pressed = false;
        if (auto it = steps.find(action); it != steps.end()) ui->focusStep(e, it->second);
        else if (action == "press") pressed = ui->focusPress(e);
        else if (action == "back") pressed = ui->focusCancel(e);
        else
            throw AutomationError("unknown focus action '" + action +
                                  "' (up, down, left, right, next, previous, press, back)");
        // Only these two actions report it. A "press" that merely made the focus visible answers
        // false.
        if (action == "press" || action == "back") a["pressed"] = pressed;
        SceneObject* focused = ui->focused();
        a["focused"] = focused ? nlohmann::json(focused->path()) : nlohmann::json();
    });
}
}  // namespace cs
