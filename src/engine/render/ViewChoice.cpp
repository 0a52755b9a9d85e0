/*
 * Chooses a frame's cameras and light in one pass over the proxies of each kind, leaving out those
 * whose object is about to be destroyed. Proxies come in slot order, so where scene order matters
 * two components are compared by their objects' paths from the root. That comparison climbs the
 * tree and searches the siblings at each level, so the camera pass makes it only when depths are
 * equal.
 */
#include "engine/render/ViewChoice.h"

#include <algorithm>

#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneGraph.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace cs {

namespace {

// Sibling positions from the scene root down: comparing two of them orders
// objects as a walk through the scene meets them.
std::vector<std::size_t> treePosition(const SceneGraph& graph, const SceneObject& object) {
    // The second root's third child gives {1, 2}. Its parent gives {1}, which compares as less
    // because it is a prefix, so parents come before their children.
    std::vector<std::size_t> path;
    for (const SceneObject* at = &object; at; at = at->parent()) {
        // A root has no parent to list its siblings; the graph's root list takes that place.
        const auto& siblings = at->parent() ? at->parent()->children() : graph.roots();
        const auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == at; });
        path.push_back(static_cast<std::size_t>(it - siblings.begin()));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Two components of one object have equal paths, so neither is earlier and the one visited first
// keeps its place.
bool earlierInScene(const SceneGraph& graph, const Component& a, const Component& b) {
    return treePosition(graph, a.object()) < treePosition(graph, b.object());
}

// Objects removed at the end of this frame are no longer drawn.
bool shown(const Component& c) { return !c.object().destroyPending(); }

}  // namespace

CameraChoice chooseCameras(const RenderWorld& world, const SceneGraph& graph) {
    CameraChoice choice;
    world.cameras().forEach([&](const Camera* cam) {
        if (!shown(*cam)) return;
        const Camera* best = choice.screen;
        // A camera with a target texture never competes for the screen, however high its depth.
        if (!cam->targetTexture.empty()) choice.targets.push_back(cam);
        else if (!best || cam->depth > best->depth || (cam->depth == best->depth && earlierInScene(graph, *cam, *best)))
            choice.screen = cam;
    });
    if (choice.targets.size() > 1)
        std::stable_sort(choice.targets.begin(), choice.targets.end(),
                         [&](const Camera* a, const Camera* b) { return earlierInScene(graph, *a, *b); });
    return choice;
}

const Light* chooseLight(const RenderWorld& world, const SceneGraph& graph) {
    const Light* light = nullptr;
    world.lights().forEach([&](const Light* l) {
        if (shown(*l) && (!light || earlierInScene(graph, *l, *light))) light = l;
    });
    return light;
}

}  // namespace cs
