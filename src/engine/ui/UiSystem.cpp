#include "engine/ui/UiSystem.h"

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace cs {

namespace {

bool stillInScene(const Engine& engine, const SceneObject* target) {
    bool found = false;
    engine.forEachObject([&](SceneObject& o) { found = found || &o == target; });
    return found && !target->destroyPending();
}

void pressControl(SceneObject& o) {
    if (Button* b = o.get<Button>()) {
        b->pointerDown();
        return;
    }
    for (std::size_t i = 0; i < o.components().size(); ++i)
        if (o.components()[i]->isActiveAndEnabled()) o.components()[i]->onPointerDown();
}

void releaseControl(SceneObject& o, bool inside) {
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
    layout_ = UiLayout{};
}

void UiSystem::sceneLoaded(Engine& engine) { layoutNow(engine); }

void UiSystem::frameBegin(Engine& engine) {
    // Headless, a rewarded video waits for the automation's "reward" command.
    if (!engine.headless()) AdOverlay::update(engine.ads());
}

void UiSystem::frameEnd(Engine& engine) { layoutNow(engine); }

const UiLayout& UiSystem::layoutNow(const Engine& engine) {
    layout_.layout(engine, screen_);
    return layout_;
}

std::string UiSystem::pointerDown(Engine& engine, int finger, Vec2 p) {
    Finger f;
    f.downAt = p;
    std::string took;
    if (ads_.takesPointer(engine.ads(), screen_, p)) {
        f.kind = Finger::Kind::Ads;
        took = "ads";
    } else if (SceneObject* control = layoutNow(engine).controlAt(p)) {
        f.kind = Finger::Kind::Control;
        f.target = control;
        pressControl(*control);
        took = control->path();
    }
    // A finger that is already down (a lost release) lets go first.
    if (auto it = fingers_.find(finger); it != fingers_.end()) release(engine, it->second, false);
    fingers_[finger] = f;
    return took;
}

std::string UiSystem::pointerUp(Engine& engine, int finger, Vec2 p) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return {};
    const Finger f = it->second;
    fingers_.erase(it);
    if (f.kind == Finger::Kind::Ads) {
        ads_.release(engine.ads(), screen_, f.downAt, p);
        return "ads";
    }
    if (f.kind != Finger::Kind::Control) return {};
    const bool inside = !ads_.takesPointer(engine.ads(), screen_, p) && layoutNow(engine).controlAt(p) == f.target;
    release(engine, f, inside);
    return stillInScene(engine, f.target) ? f.target->path() : std::string();
}

void UiSystem::release(Engine& engine, const Finger& f, bool inside) {
    if (f.kind != Finger::Kind::Control || !stillInScene(engine, f.target)) return;
    releaseControl(*f.target, inside);
}

void UiSystem::cancelPointers(Engine& engine) {
    auto fingers = std::move(fingers_);
    fingers_.clear();
    for (const auto& [id, f] : fingers) release(engine, f, false);
}

std::string UiSystem::tap(Engine& engine, Vec2 p) {
    constexpr int kTapFinger = 1000;  // apart from real fingers and the mouse
    const std::string took = pointerDown(engine, kTapFinger, p);
    pointerUp(engine, kTapFinger, p);
    return took;
}

namespace {

const bool registered = [] {
    registerCoreSystem([](Engine&) { return std::make_unique<UiSystem>(); });
    registerAutomationCommand("tap", [](Engine& e, const nlohmann::json& r, nlohmann::json& a) {
        UiSystem* ui = e.system<UiSystem>();
        if (!ui) throw AutomationError("this run has no UI");
        const Vec2 p{static_cast<float>(requireNumber(r, "x")), static_cast<float>(requireNumber(r, "y"))};
        const Vec2 screen = ui->screenSize();
        if (p.x < 0.0f || p.y < 0.0f || p.x >= screen.x || p.y >= screen.y)
            throw AutomationError("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") is outside the " +
                                  std::to_string(static_cast<int>(screen.x)) + "x" +
                                  std::to_string(static_cast<int>(screen.y)) + " screen");
        const std::string took = ui->tap(e, p);
        a["target"] = took.empty() ? nlohmann::json() : nlohmann::json(took);
        a["screen"] = nlohmann::json::array({screen.x, screen.y});
    });
    return true;
}();

}  // namespace
}  // namespace cs
