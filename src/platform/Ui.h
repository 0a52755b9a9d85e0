#pragma once
// The UI layer: a canvas of anchored rectangles laid out for any screen
// shape, with images, text labels and buttons. UI objects are scene objects
// under an object that carries a Canvas.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cs {

// Marks the root of a screen-space UI tree. Canvases draw in `order`.
class Canvas : public Component {
public:
    void declare(Fields& f) override;
    void onEnable() override { ++generation_; }
    void onDisable() override { ++generation_; }
    // Changes whenever a canvas starts or stops being shown, so the UI layer
    // only looks for canvases again when the set may have changed.
    static std::uint64_t generation() { return generation_; }
    int order = 0;
    Vec2 referenceSize{1280.0f, 720.0f};  // design resolution; scaled to fit

private:
    static inline std::uint64_t generation_ = 0;
};

// Placement of a UI object inside its parent rectangle. Anchors are
// fractions of the parent (0,0 bottom-left .. 1,1 top-right); offsets are in
// reference pixels from the anchored corners.
class UiRect : public Component {
public:
    void declare(Fields& f) override;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin{-50.0f, -50.0f};
    Vec2 offsetMax{50.0f, 50.0f};
    // Laid-out rectangle in window pixels (x, y, width, height; y down), as
    // of the last layout.
    Vec4 screenRect() const { return screenRect_; }

private:
    friend class UiLayout;  // lays it out each frame
    Vec4 screenRect_{0.0f};
};

class Image : public Component {
public:
    void declare(Fields& f) override;
    Vec4 color{1.0f};
    std::string texture;   // optional: an image under assets/, or a camera target
    float cornerRadius = 0.0f;
};

class Label : public Component {
public:
    void declare(Fields& f) override;
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    Vec4 color{1.0f};
    float fontSize = 32.0f;
    std::string align = "center";  // "left", "center", "right"
    bool bold = false;

private:
    std::string text_;
};

struct ButtonBinding {
    SceneObject* target = nullptr;
    std::string component;
    std::string method;
    HandlerArg arg;
};

class Button : public Component {
public:
    void declare(Fields& f) override;
    bool interactable() const { return interactable_; }
    void setInteractable(bool value) { interactable_ = value; }
    bool pressed() const { return pressed_; }
    // A finger goes down, comes up on the button, and the click handlers run.
    // Returns false (and does nothing) when inactive or not interactable.
    bool tap();
    void pointerDown();
    void pointerUp(bool releasedInside);
    void click();
    std::vector<ButtonBinding> onClick;
    // The screen's way back (close, resume, home): Escape or a gamepad's B
    // presses it.
    bool cancel = false;

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace cs
