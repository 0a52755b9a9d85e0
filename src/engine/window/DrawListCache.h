#pragma once
// What one view draws: the frame's items that its frustum holds, each at a
// level of detail for the pixels it covers, moved into place on the CPU and
// drawn in a few batches (one per texture and kind of surface), each in the
// order of DrawOrder.h. The list is kept, and not uploaded again, while what
// the view shows stays the same; when only the order changes (the camera
// moved), only the indices are written again.
#include <array>
#include <deque>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/window/DrawOrder.h"
#include "engine/window/FloorCut.h"
#include "engine/window/GlObjects.h"
#include "engine/window/MeshData.h"
#include "engine/window/RenderItems.h"
#include "engine/window/SceneVertex.h"

namespace cs {

using MeshSet = std::array<std::array<MeshData, kMeshDetailCount>, kMeshShapeCount>;

class DrawListCache {
public:
    // With cutFloors, wide floors are drawn in two parts, the near one
    // without fog (FloorCut.h).
    explicit DrawListCache(bool cutFloors = false);

    // Gathers what the view shows; true when it differs from what the list
    // held before. With shadowCasters, only the items that cast a shadow.
    // When the same pieces are shown and only some of them moved (a car
    // driving through a still level), only the moved pieces' vertices are
    // placed and uploaded again; otherwise the whole list is rebuilt.
    bool rebuild(const std::vector<Item>& items, const View& view, bool shadowCasters, const MeshSet& meshes);
    // Draws the opaque or the see-through batches; begin readies the program
    // and texture for each batch's key, and skips the batch when it returns
    // false.
    void draw(bool transparent, const std::function<bool(const BatchKey&)>& begin) const;
    // Calls visit with each batch's key, in drawing order, drawing nothing.
    void forEachKey(const std::function<void(const BatchKey&)>& visit) const;

    // Items in the list now.
    std::size_t size() const { return drawnPicks_.size(); }
    // Whether an item of the list shows a camera's texture (which changes
    // without anything in the list changing).
    bool showsLive() const { return showsLive_; }

private:
    struct Pick {
        const MeshData* mesh;  // a model's piece at its detail; null for a shape
        std::uint32_t item;
        std::uint16_t batch;
        std::uint8_t shape;
        std::uint8_t detail;
        bool reshaped = false;  // a floor's part whose corners moved since the last frame
    };
    struct Batch {
        BatchKey key;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };
    void pick(const std::vector<Item>& items, const View& view, bool shadowCasters);
    // Adds one pick of an item's to the batch of its key.
    void addPick(std::uint32_t item, const Item& shown, const MeshData* mesh, const BatchKey& key, int detail);
    // Adds a floor's near and far parts, and a box's other faces.
    void addCut(std::uint32_t item, const Item& floor, const BatchKey& key, const View& view);
    bool sameLayout() const;
    bool replaceMoved(const MeshSet& meshes);
    // Puts each batch's pieces in drawing order for the view; true when the
    // order changed (and the indices were uploaded again).
    bool reorder(const std::vector<Item>& items, const View& view, const MeshSet& meshes);
    static void place(const Instance& inst, const MeshData& mesh, SceneVertex* out);
    const MeshData& meshOf(const Pick& p, const MeshSet& meshes) const;
    void fill(const std::vector<Item>& items, const View& view, const MeshSet& meshes);
    // Places a piece's vertices for the buffer's place at; pieces staged
    // side by side go up together at the next flush.
    void stage(const Instance& inst, const MeshData& mesh, std::size_t at);
    void flushStaged();

    // Vertices staged at most before an upload: the slice stays small
    // whatever the list's size.
    static constexpr std::size_t kStagedVertices = 2048;

    struct Ranked {
        std::uint16_t batch;
        DrawRank rank;
        std::uint32_t pick;
    };

    std::vector<Batch> batches_;  // what is drawn now, in drawing order
    std::vector<Batch> pending_;  // this frame's, while it is compared
    std::vector<BatchKey> drawnKeys_;
    std::vector<Pick> picks_, drawnPicks_;
    std::vector<Instance> instances_, drawnInstances_;
    std::vector<SceneVertex> staged_;  // vertices on their way to the buffer, from stagedFirst_ on
    std::size_t stagedFirst_ = 0;
    std::vector<std::uint32_t> firstVertex_;  // of each drawn pick in the vertex buffer
    std::vector<std::uint32_t> indices_;
    std::vector<std::size_t> cursor_;
    std::vector<std::size_t> batchStart_;  // first index of each of this layout's batches
    std::vector<Ranked> ranked_;
    std::vector<std::uint32_t> order_, drawnOrder_;  // picks in drawing order
    std::unique_ptr<FloorCut> floorCut_;  // null when floors are drawn whole
    // The floors' parts, two a floor in the order the floors are picked;
    // each keeps its place, which the picks point at, from frame to frame.
    std::deque<MeshData> parts_;
    std::size_t partsUsed_ = 0;
    MeshData nearMade_, farMade_;  // a floor's parts as cut this frame, before they are compared
    gl::VertexArray vao_;
    gl::Buffer vertexBuffer_, indexBuffer_;
    std::size_t lastBatch_ = 0;  // of the last pick, most often the next one's
    bool valid_ = false;
    bool showsLive_ = false;
};

}  // namespace cs
