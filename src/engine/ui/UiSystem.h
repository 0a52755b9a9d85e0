#pragma once
// The UI's part of the frame: lays out the canvases for the screen, routes
// fingers (touch, the mouse as a finger, the automation's taps) to buttons
// and held controls, and keeps the ad overlay's timers. It runs headless
// too, on a 1280x720 virtual screen; the window sets the real size.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/ui/AdOverlay.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiLayout.h"

namespace cs {

class Engine;

// True while the player's car gets any gas, brake or steering.
bool playerIsDriving(const Engine& engine);

class UiSystem final : public EngineSystem {
public:
    // The finger number the mouse uses.
    static constexpr int kMouseFinger = -1;

    void sceneLoaded(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;
    void frameBegin(Engine& engine) override;
    void frameEnd(Engine& engine) override;

    void setScreenSize(Vec2 size);
    Vec2 screenSize() const { return screen_; }

    // A finger goes down or up at p (window pixels). Returns what took it:
    // the path of a control, "ads" for the ad overlay, "" for nothing.
    std::string pointerDown(Engine& engine, int finger, Vec2 p);
    std::string pointerUp(Engine& engine, int finger, Vec2 p);
    // A finger that is down moves to p: the control it went down on follows.
    void pointerMove(Engine& engine, int finger, Vec2 p);
    // Lifts every finger (focus lost): held controls let go, nothing clicks.
    void cancelPointers(Engine& engine);
    // Down and up at one point.
    std::string tap(Engine& engine, Vec2 p);

    // Keyboard and gamepad focus. A step shows the focus (on the first button
    // when none had it) and moves it; a finger or driving hides it.
    void focusStep(Engine& engine, FocusStep step);
    // Presses the focused button; false when nothing is focused.
    bool focusPress(Engine& engine);
    // Presses the screen's way back (a button marked cancel); false when none.
    bool focusCancel(Engine& engine);
    // The focused button and where it is now, while the focus shows.
    SceneObject* focused() const { return focusShown_ ? focused_ : nullptr; }
    std::optional<Vec4> focusRect() const;

    // The layout of the live scene as of this moment.
    const UiLayout& layoutNow(const Engine& engine);
    const UiLayout& lastLayout() const { return layout_; }
    const AdOverlay& ads() const { return ads_; }

private:
    struct Finger {
        enum class Kind { Nothing, Ads, Control } kind = Kind::Nothing;
        SceneObject* target = nullptr;
        Vec2 downAt{0.0f};
        std::uint64_t foundAt = 0;  // the scene's structure version when target was last found in it
    };
    void release(Engine& engine, int id, const Finger& finger, bool inside);
    std::vector<FocusTarget> targets(Engine& engine);
    void keepFocusReachable(Engine& engine);

    Vec2 screen_{kVirtualScreen};
    UiLayout layout_;
    AdOverlay ads_;
    std::map<int, Finger> fingers_;
    SceneObject* focused_ = nullptr;  // compared with live targets before use
    bool focusShown_ = false;
};

}  // namespace cs
