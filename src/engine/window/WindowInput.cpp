// The window's input: SDL's events to the UI, the focus ring and the
// desktop driving keys, the pads read each frame, and pausing when the
// window goes away.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/EngineParts.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/DesktopDriving.h"
#include "engine/window/WindowImpl.h"
#include "platform/App.h"
#include "platform/Vehicle.h"

namespace cs {

namespace {

// True while a player car is driven by on-screen controls: the arrow keys,
// space and the gamepad's buttons are the car's then, not the menu focus's.
bool drivingControlsShown(const Engine& engine) {
    // With no active player car the answer is no, and the walk over the objects is spared.
    if (!findActivePlayerCar(engine)) return false;
    bool shown = false;
    // The callback returns nothing, so once an enabled set of controls is found the flag turns the
    // remaining calls into no-ops. A disabled set leaves the flag false, and later objects are
    // still asked.
    engine.forEachObject([&](SceneObject& o) {
        if (shown) return;
        if (const auto* c = o.get<MobileDrivingControls>()) shown = c->isActiveAndEnabled();
    });
    return shown;
}

// Works on the keycode, what the key means in the current layout, where drivingKeyFor takes its
// place on the keyboard. Shift matters only with Tab. An empty result lets handleKey go on to its
// press and cancel keys.
std::optional<FocusStep> focusStepForKey(SDL_Keycode key, Uint16 mod) {
    switch (key) {
        case SDLK_TAB: return (mod & KMOD_SHIFT) ? FocusStep::Previous : FocusStep::Next;
        case SDLK_UP: return FocusStep::Up;
        case SDLK_DOWN: return FocusStep::Down;
        case SDLK_LEFT: return FocusStep::Left;
        case SDLK_RIGHT: return FocusStep::Right;
        default: return std::nullopt;
    }
}

// The driving keys, by their place on the keyboard so WASD stays put on any layout.
std::optional<DesktopDriving::Key> drivingKeyFor(SDL_Scancode code) {
    using Key = DesktopDriving::Key;
    // On a French layout the key in W's place types Z and still gives Key::W here.
    switch (code) {
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_G: return Key::G;
        default: return std::nullopt;
    }
}

// Only the D-pad moves the focus; the left stick is read solely as steering, in readDrivingInput.
std::optional<FocusStep> focusStepForPad(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return FocusStep::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return FocusStep::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return FocusStep::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return FocusStep::Right;
        default: return std::nullopt;
    }
}

}  // namespace

void WindowSystem::Impl::setPaused(Engine& engine, bool nowPaused) {
    // Losing focus and being minimised can both report the same departure. The second call ends
    // here, so the engine hears of each change once.
    if (paused == nowPaused) return;
    paused = nowPaused;
    if (nowPaused) {
        // A pointer held down when the window goes away may never send its release here.
        if (auto* ui = engine.system<UiSystem>()) ui->cancelPointers(engine);
        // Keys let go while the window is away send no key-up here.
        if (auto* desktop = engine.system<DesktopDriving>()) desktop->releaseAll();
    }
    // Comes last, so that on a pause the pointers and driving keys have been let go before the
    // engine hears of it.
    engine.notifyApplicationPause(nowPaused);
}

void WindowSystem::Impl::handleWindowEvent(Engine& engine, const SDL_WindowEvent& e) {
    // Checked apart from the switch because a restored window needs both a fresh present and the
    // end of the pause. frameEnd reads the flag and clears it once the frame is done.
    if (e.event == SDL_WINDOWEVENT_EXPOSED || e.event == SDL_WINDOWEVENT_SHOWN ||
        e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_RESTORED)
        mustPresent = true;
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            setPaused(engine, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            setPaused(engine, false);
            break;
        default:
            break;
    }
}

void WindowSystem::Impl::handle(Engine& engine, const SDL_Event& e) {
    UiSystem* ui = engine.system<UiSystem>();
    // SDL gives finger positions as fractions of the window, mouse positions in window units.
    // Fingers are scaled by this size: 0.25 across a window 1280 wide is x = 320.
    const Vec2 size = windowSize();
    switch (e.type) {
        case SDL_QUIT:
            engine.app().quit();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(engine, e.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setPaused(engine, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(engine, false);
            break;
        case SDL_KEYDOWN:
            // Goes first and needs no UI, so the car's key state follows each press. The same
            // arrow key then reaches handleKey, which leaves it alone while driving.
            drivingKey(engine, e.key);
            // A held F11 would otherwise flip the window back and forth; its repeats fall through
            // to handleKey, which drops them.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
            else if (ui) handleKey(engine, *ui, e.key);
            break;
        case SDL_KEYUP:
            // Only the driving keys need the release; the focus acts on the press.
            drivingKey(engine, e.key);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (ui) handlePadButton(engine, *ui, e.cbutton.button);
            break;
        case SDL_MOUSEMOTION:
            // The mouse is a finger only while its button is held.
            if (ui && e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                ui->pointerMove(engine, UiSystem::kMouseFinger, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_FINGERMOTION:
            if (ui)
                ui->pointerMove(engine, static_cast<int>(e.tfinger.fingerId & 0x7fffffff),
                                {e.tfinger.x * size.x, e.tfinger.y * size.y});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes out of touches are skipped, since the finger events
            // already bring them and a tap would count twice.
            if (!ui || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                ui->pointerDown(engine, UiSystem::kMouseFinger, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            else
                ui->pointerUp(engine, UiSystem::kMouseFinger, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            if (!ui) break;
            // SDL's finger ids have 64 bits. The mask keeps the low 31, so the int is never
            // negative, and motion uses the same mask so a touch keeps one id from down to up.
            const int finger = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            const Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            if (e.type == SDL_FINGERDOWN) ui->pointerDown(engine, finger, p);
            else ui->pointerUp(engine, finger, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In this event "which" is a device index, but on removal it is an instance id, so the
            // map is keyed by the latter.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = ControllerHandle(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Erasing closes the pad through its handle; an id that was never opened erases
            // nothing.
            controllers.erase(e.cdevice.which);
            break;
        default:
            break;
    }
}

bool WindowSystem::Impl::driving(const Engine& engine) {
    const std::uint64_t version = engine.graph().structureVersion();
    // The walk over the objects runs only when the structure version has moved; repeats of a held
    // key get the stored answer.
    if (version != drivingSeenAt) {
        drivingShown = drivingControlsShown(engine);
        drivingSeenAt = version;
    }
    return drivingShown;
}

void WindowSystem::Impl::handleKey(Engine& engine, UiSystem& ui, const SDL_KeyboardEvent& e) {
    const SDL_Keycode key = e.keysym.sym;
    const bool driving = this->driving(engine);
    // Stands before the repeat check so that a held arrow keeps moving the focus. While driving,
    // arrows are swallowed here and only Tab still steps.
    if (const auto step = focusStepForKey(key, e.keysym.mod)) {
        if (!driving || key == SDLK_TAB) ui.focusStep(engine, *step);
        return;
    }
    // From here on a held key acts once, so holding Enter does not press a button again and again.
    if (e.repeat) return;
    // While driving, Enter presses a focused button but never brings the ring up.
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if ((enter && (!driving || ui.focused())) || (key == SDLK_SPACE && !driving)) ui.focusPress(engine);
    else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) ui.focusCancel(engine);
}

void WindowSystem::Impl::handlePadButton(Engine& engine, UiSystem& ui, Uint8 button) {
    // While driving, A and B are the pedals; start still reaches the way back (pause).
    const bool driving = this->driving(engine);
    // Tested before the driving check, so start works in both states.
    if (button == SDL_CONTROLLER_BUTTON_START) {
        ui.focusCancel(engine);
        return;
    }
    // A and B are not lost here: readDrivingInput polls them as held buttons. Of the other presses
    // only Y does anything while driving.
    if (driving) {
        if (button == SDL_CONTROLLER_BUTTON_Y)
            if (auto* desktop = engine.system<DesktopDriving>()) desktop->padGearToggle();
        return;
    }
    if (const auto step = focusStepForPad(button)) ui.focusStep(engine, *step);
    else if (button == SDL_CONTROLLER_BUTTON_A) ui.focusPress(engine);
    else if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK) ui.focusCancel(engine);
}

void WindowSystem::Impl::readDrivingInput(Engine& engine) {
    DesktopDriving* desktop = engine.system<DesktopDriving>();
    if (!desktop) return;
    // The keys arrive as events (drivingKey); the pads are read as they stand.
    constexpr float kAxis = 32767.0f, kDeadZone = 0.15f;
    // Starting from zero matters when the last pad is unplugged: setPad then receives zeros and no
    // old pedal or steering value stays.
    float forward = 0.0f, back = 0.0f, steer = 0.0f;
    for (const auto& [id, c] : controllers) {
        const float gas = SDL_GameControllerGetAxis(c.get(), SDL_CONTROLLER_AXIS_TRIGGERRIGHT) / kAxis;
        const float brake = SDL_GameControllerGetAxis(c.get(), SDL_CONTROLLER_AXIS_TRIGGERLEFT) / kAxis;
        const float stick = SDL_GameControllerGetAxis(c.get(), SDL_CONTROLLER_AXIS_LEFTX) / kAxis;
        // With several pads the strongest pedal wins, and A counts as a full trigger: a trigger at
        // 0.4 with A held gives 1.
        forward = std::max({forward, gas, SDL_GameControllerGetButton(c.get(), SDL_CONTROLLER_BUTTON_A) ? 1.0f : 0.0f});
        back = std::max({back, brake, SDL_GameControllerGetButton(c.get(), SDL_CONTROLLER_BUTTON_B) ? 1.0f : 0.0f});
        // A resting stick seldom reads exactly zero, so small values are dropped. Beyond the dead
        // zone the value is used unscaled: 0.1 adds nothing, 0.2 adds 0.2.
        if (std::abs(stick) > kDeadZone) steer += stick;
    }
    // Sticks add up across pads, so 0.8 and 0.7 make 1.5, cut to 1. Full left on one pad, -32768 /
    // 32767, also lands just below -1.
    desktop->setPad(forward, back, std::clamp(steer, -1.0f, 1.0f));
}

void WindowSystem::Impl::drivingKey(Engine& engine, const SDL_KeyboardEvent& e) {
    DesktopDriving* desktop = engine.system<DesktopDriving>();
    if (!desktop || e.repeat) return;
    const auto key = drivingKeyFor(e.keysym.scancode);
    // handle passes only key-down and key-up events, so whatever is not a press is a release.
    if (key) desktop->setKey(*key, e.type == SDL_KEYDOWN);
}

// Events are drained first, so the screen size and the pads read afterwards already reflect a
// resize or a pad plugged in or removed since the last frame.
void WindowSystem::frameBegin(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->handle(engine, e);
    if (auto* ui = engine.system<UiSystem>()) ui->setScreenSize(impl_->windowSize());
    impl_->readDrivingInput(engine);
    // SDL is called only when the app's wish differs from the one stored, not on every frame.
    if (engine.app().keepScreenAwake() != impl_->keepAwake) {
        impl_->keepAwake = engine.app().keepScreenAwake();
        if (impl_->keepAwake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
}

}  // namespace cs
