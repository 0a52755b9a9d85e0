#pragma once
#include <cstdint>
// Lays out every canvas tree for a screen size and finds the control under a
// point. No window or GPU is involved, so a headless run lays out and taps
// exactly as a windowed one does (on a 1280x720 virtual screen).
//
// A canvas fits its reference size into the screen with one uniform scale
// (the smaller of the two axis ratios); the canvas rectangle then spans the
// whole screen in reference pixels, so anchors stretch with the screen shape
// while a design made for the reference size stays on screen.
#include <vector>

#include "platform/Math.h"

namespace cs {

class Runtime;
class SceneObject;
class UiRect;
class Canvas;

inline constexpr Vec2 kVirtualScreen{1280.0f, 720.0f};
// The smallest side of a control's hit area, in device-independent pixels
// (window pixels: a high-DPI window reports its size in them).
inline constexpr float kMinHitSize = 48.0f;

// A rectangle in reference pixels with y up (anchor space).
struct RefRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 size() const { return max - min; }
};

// The uniform scale that fits reference into screen.
float canvasScale(Vec2 referenceSize, Vec2 screen);
// Where a UiRect lands inside its parent.
RefRect placeRect(const RefRect& parent, const UiRect& rect);
// True when a window-pixel rectangle (x, y, w, h; y down) contains p.
bool rectContains(const Vec4& rect, Vec2 p);
// A rectangle grown about its centre to at least minSide on each axis.
Vec4 grownToAtLeast(const Vec4& rect, float minSide);

// One laid-out UI object, in drawing order.
struct UiNode {
    SceneObject* object = nullptr;
    Vec4 rect{0.0f};     // window pixels, y down
    float scale = 1.0f;  // window pixels per reference pixel
    bool control = false;  // receives pointer events (see isPointerControl)
    int root = 0;          // index of its canvas's node: later canvases draw on top
};

// A UI object receives the pointer when it carries a Button or a behaviour
// of its own (a held driving control, a script that reacts to presses).
bool isPointerControl(const SceneObject& object);

class UiLayout {
public:
    // Rebuilds the node list for the live scene and writes each UiRect's
    // screen rectangle.
    // Nodes point into the scene: lay out again after any frame has run.
    void layout(const Runtime& runtime, Vec2 screen);
    // The same, walking the UI trees again only when sceneVersion (the
    // scene graph's structure version) has moved since the last walk;
    // otherwise only the rectangles are placed anew.
    void layout(const Runtime& runtime, Vec2 screen, std::uint64_t sceneVersion);
    const std::vector<UiNode>& nodes() const { return nodes_; }
    Vec2 screen() const { return screen_; }

    // The control that a finger at p (window pixels) presses: the topmost
    // object under p that shows an image or carries a button decides, and
    // the press goes to it or its nearest control ancestor. Controls smaller
    // than kMinHitSize are hit in a grown area. nullptr when nothing takes it.
    SceneObject* controlAt(Vec2 p) const;

private:
    // One shown object under a canvas, in drawing order, with what the walk
    // found out about it.
    struct TreeEntry {
        SceneObject* object;
        UiRect* rect;    // nullptr: it spans its parent
        int parent;      // index in the same tree; -1: the canvas
        bool control;
    };
    struct CanvasRoot {
        SceneObject* object;
        const Canvas* canvas;
        UiRect* rect;
        std::vector<TreeEntry> tree;
    };
    void findCanvases(const Runtime& runtime);
    void walkTree(CanvasRoot& root);
    void collect(SceneObject& object, int parent, std::vector<TreeEntry>& tree);
    void place(const CanvasRoot& root, Vec2 screen);

    std::vector<UiNode> nodes_;
    std::vector<CanvasRoot> canvases_;  // the shown top-level canvases, in scene order
    std::uint64_t canvasesSeen_ = ~std::uint64_t{0};  // Canvas::generation() they were found at
    std::uint64_t treesSeen_ = 0;  // the scene version the trees were walked at (0: walk always)
    std::vector<RefRect> placed_;  // reference rectangles of the tree being placed
    Vec2 screen_{kVirtualScreen};
};

}  // namespace cs
