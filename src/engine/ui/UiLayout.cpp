/*
 * Turns the canvas trees into one flat list of window rectangles in drawing order and finds the
 * control under a point in it. The work is split by how often it is needed: canvases are searched
 * for when Canvas::generation() changes, their trees are walked when the structure version moves,
 * and rectangles are computed on every call. Parents stand before their children in the list, so
 * placing is a single forward pass and hit testing a backward one. controlAt answers from the last
 * layout call, so that call has to come first.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace cs {

// A 1920x1080 reference on a 1280x960 screen gives min(0.667, 0.889) = 0.667. The lower bound
// matters because place divides the screen by this scale; a reference without a size counts as
// unscaled.
float canvasScale(Vec2 referenceSize, Vec2 screen) {
    if (referenceSize.x <= 0.0f || referenceSize.y <= 0.0f) return 1.0f;
    return std::max(1e-4f, std::min(screen.x / referenceSize.x, screen.y / referenceSize.y));
}

// Anchors are fractions of the parent's size and offsets are reference pixels added on top. In a
// parent spanning 0 to 200, anchors 0.5 and 1 with offsets 10 and -10 give 110 to 190.
RefRect placeRect(const RefRect& parent, const UiRect& r) {
    const Vec2 size = parent.size();
    RefRect out;
    out.min = parent.min + r.anchorMin * size + r.offsetMin;
    out.max = parent.min + r.anchorMax * size + r.offsetMax;
    return out;
}

// The right and bottom edges are left out, so of two rectangles that share an edge only one
// contains a point on it.
bool rectContains(const Vec4& rect, Vec2 p) {
    return p.x >= rect.x && p.y >= rect.y && p.x < rect.x + rect.z && p.y < rect.y + rect.w;
}

// With minSide 48, a rectangle at x 100 that is 20 wide moves to x 86 and becomes 48 wide, keeping
// its centre at 110.
Vec4 grownToAtLeast(const Vec4& rect, float minSide) {
    Vec4 out = rect;
    if (out.z < minSide) {
        out.x -= (minSide - out.z) * 0.5f;
        out.z = minSide;
    }
    if (out.w < minSide) {
        out.y -= (minSide - out.w) * 0.5f;
        out.w = minSide;
    }
    return out;
}

namespace {

// Parts of a UI object that only place or show it.
bool isLayoutComponent(const Component& c) {
    return dynamic_cast<const UiRect*>(&c) || dynamic_cast<const Image*>(&c) || dynamic_cast<const Label*>(&c) ||
           dynamic_cast<const Canvas*>(&c);
}

bool hasCanvasAncestor(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->get<Canvas>()) return true;
    return false;
}

bool showsImage(const SceneObject& o) {
    const Image* image = o.get<Image>();
    return image && image->enabled();
}

// Flips y: the upper edge in anchor space becomes the window's y. At scale 2 on a 720 high screen,
// a max.y of 350 lands at 720 - 700 = 20. Offsets that turn a rectangle inside out give it size
// zero instead of a negative one.
Vec4 toWindow(const RefRect& r, float scale, float screenHeight) {
    const Vec2 size = glm::max(r.size(), Vec2(0.0f));
    return {r.min.x * scale, screenHeight - r.max.y * scale, size.x * scale, size.y * scale};
}

}  // namespace

bool isPointerControl(const SceneObject& object) {
    if (object.get<Canvas>()) return false;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<const Button*>(c.get())) return true;
        if (!isLayoutComponent(*c)) return true;
    }
    return false;
}

void UiLayout::layout(const Runtime& runtime, Vec2 screen) { layout(runtime, screen, 0); }

void UiLayout::layout(const Runtime& runtime, Vec2 screen, std::uint64_t sceneVersion) {
    screen_ = screen;
    nodes_.clear();
    const bool newCanvases = canvasesSeen_ != Canvas::generation();
    if (newCanvases) findCanvases(runtime);
    // Which objects are shown, their rectangles and which take the pointer
    // change only with the scene's structure; the rectangles' values and the
    // canvases' order and size are read anew each time.
    if (newCanvases || sceneVersion == 0 || sceneVersion != treesSeen_) {
        // Canvases that were just found have empty trees, so they need this walk even when the
        // scene version is unchanged.
        for (CanvasRoot& root : canvases_) walkTree(root);
        treesSeen_ = sceneVersion;
    }
    std::vector<const CanvasRoot*> roots;
    roots.reserve(canvases_.size());
    for (const CanvasRoot& root : canvases_) roots.push_back(&root);
    // Pointers are sorted rather than canvases_ itself, which stays in scene order; canvases of
    // equal order therefore keep that scene order between them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const CanvasRoot* a, const CanvasRoot* b) { return a->canvas->order < b->canvas->order; });
    for (const CanvasRoot* root : roots) place(*root, screen);
}

void UiLayout::findCanvases(const Runtime& runtime) {
    canvases_.clear();
    runtime.forEachObject([&](SceneObject& o) {
        const Canvas* canvas = o.get<Canvas>();
        // A canvas inside another is no root of its own; it is placed as an ordinary entry of the
        // outer tree.
        if (canvas && canvas->enabled() && o.activeInHierarchy() && !hasCanvasAncestor(o))
            canvases_.push_back({&o, canvas, o.get<UiRect>(), {}});
    });
    canvasesSeen_ = Canvas::generation();
}

void UiLayout::walkTree(CanvasRoot& root) {
    root.rect = root.object->get<UiRect>();
    root.tree.clear();
    for (const auto& child : root.object->children()) collect(*child, -1, root.tree);
}

void UiLayout::collect(SceneObject& object, int parent, std::vector<TreeEntry>& tree) {
    // Stopping here drops the whole subtree, so children of a hidden object get no node and cannot
    // be pressed.
    if (!object.activeSelf() || object.destroyPending()) return;
    // Taken before the push and before the children, so a parent's index is always smaller than
    // its children's. place relies on that.
    const int index = static_cast<int>(tree.size());
    tree.push_back({&object, object.get<UiRect>(), parent, isPointerControl(object)});
    for (const auto& child : object.children()) collect(*child, index, tree);
}

void UiLayout::place(const CanvasRoot& root, Vec2 screen) {
    const float scale = canvasScale(root.canvas->referenceSize, screen);
    // The canvas in reference pixels: a 1280x960 screen at scale 0.667 is 1920x1440, taller than a
    // 1920x1080 design.
    const RefRect whole{{0.0f, 0.0f}, screen / scale};
    const Vec4 rect{0.0f, 0.0f, screen.x, screen.y};
    if (root.rect) root.rect->screenRect_ = rect;
    const int rootIndex = static_cast<int>(nodes_.size());
    nodes_.push_back({root.object, rect, scale, false, rootIndex});
    // Sized before the loop, because parentRef may point into placed_ while entries are being
    // written; growing it inside the loop could leave that reference dangling.
    placed_.resize(root.tree.size());
    for (std::size_t i = 0; i < root.tree.size(); ++i) {
        const TreeEntry& entry = root.tree[i];
        const RefRect& parentRef = entry.parent < 0 ? whole : placed_[static_cast<std::size_t>(entry.parent)];
        placed_[i] = entry.rect ? placeRect(parentRef, *entry.rect) : parentRef;
        const Vec4 windowRect = toWindow(placed_[i], scale, screen.y);
        if (entry.rect) entry.rect->screenRect_ = windowRect;
        nodes_.push_back({entry.object, windowRect, scale, entry.control, rootIndex});
    }
}

namespace {

// What a finger can land on: something drawn, or a button (which may be an
// invisible hit area). A behaviour on a bare rectangle (driving controls
// spread over the screen) hears the presses on its children only, so that it
// does not swallow the buttons beneath it.
bool takesFinger(const UiNode& node) {
    const Button* b = node.object->get<Button>();
    return showsImage(*node.object) || (b && b->enabled());
}

}  // namespace

SceneObject* UiLayout::controlAt(Vec2 p) const {
    // Backwards through the drawing order, so whatever was drawn last is asked first.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!takesFinger(*it)) continue;
        // Only a node that is itself a control gets the larger area; a plain image counts at its
        // exact size. Where grown areas overlap, the later drawn one wins.
        const bool hit = it->control ? rectContains(grownToAtLeast(it->rect, kMinHitSize), p) : rectContains(it->rect, p);
        if (!hit) continue;
        // An icon inside a button passes the press up to the button. The climb ends at the nearest
        // canvas, so a control outside it never receives the press.
        for (SceneObject* o = it->object; o && !o->get<Canvas>(); o = o->parent())
            if (isPointerControl(*o)) return o;
        return nullptr;  // an image on top takes the finger
    }
    return nullptr;
}

}  // namespace cs
