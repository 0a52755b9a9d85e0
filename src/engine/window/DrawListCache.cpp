#include "engine/window/DrawListCache.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/window/DrawOrder.h"
#include "engine/window/Frustum.h"

namespace cs {

namespace {

// Round outlines at least this many pixels across their radius get the
// finest mesh, then the next one; smaller ones the coarsest.
constexpr float kFinestPixels = 48.0f;
constexpr float kMiddlePixels = 18.0f;

// Model pieces whose outline is under this many pixels across its radius
// (a distant car's lamps, its steering wheel) are not drawn; models under
// the second figure across theirs are drawn from their coarse copies.
constexpr float kSmallestPiecePixels = 1.0f;
constexpr float kCoarseModelPixels = 60.0f;

// The mesh of a model's piece at the detail the view needs, or null when it
// is too small to draw.
const MeshData* pieceFor(const Item& item, const View& v) {
    const float distance = v.orthographic ? 1.0f : std::max(glm::length(item.centre - v.position), 0.01f);
    if (item.round * v.pixelsPerUnit / distance < kSmallestPiecePixels) return nullptr;
    return item.modelRound * v.pixelsPerUnit / distance < kCoarseModelPixels ? item.coarse : item.mesh;
}

// Opaque surfaces reaching further than this from their centre (ground,
// roads, long walls) are drawn after the others, and fogged per pixel: a
// triangle shorter than that crosses where the fog starts with too little
// change across it to show.
constexpr float kWideBound = 25.0f;

int detailFor(const Item& item, const View& v) {
    if (item.shape == MeshShape::Box || item.shape == MeshShape::Plane) return 0;
    const float distance = v.orthographic ? 1.0f : std::max(glm::length(item.centre - v.position), 0.01f);
    const float pixels = item.round * v.pixelsPerUnit / distance;
    return pixels >= kFinestPixels ? 0 : pixels >= kMiddlePixels ? 1 : 2;
}

}  // namespace

DrawListCache::DrawListCache(bool cutFloors)
    : floorCut_(cutFloors ? std::make_unique<FloorCut>() : nullptr),
      vao_(gl::VertexArray::create()), vertexBuffer_(gl::Buffer::create()), indexBuffer_(gl::Buffer::create()) {
    gl::api.BindVertexArray(vao_.id());
    gl::api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    gl::api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
    SceneVertex::describeAttributes();
    gl::api.BindVertexArray(0);
}

void DrawListCache::pick(const std::vector<Item>& items, const View& v, bool shadowCasters) {
    picks_.clear();
    instances_.clear();
    pending_.clear();
    showsLive_ = false;
    lastBatch_ = 0;
    partsUsed_ = 0;
    const auto planes = frustumPlanes(v.projection * v.view);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (shadowCasters && !item.castsShadow) continue;
        if (outsideFrustum(planes, item.centre, item.bound)) continue;
        const MeshData* piece = item.mesh ? pieceFor(item, v) : nullptr;
        if (item.mesh && !piece) continue;
        BatchKey key = item.key;
        key.wide = !key.transparent && item.bound > kWideBound;
        // Only the surfaces fogged per pixel have a flat program; elsewhere
        // the flag would only split batches. The blob shadows (see-through
        // textured planes) share the ground's program, so none is built for
        // them alone in the middle of a drive.
        key.flat = item.flatFaces && !key.dissolve && (key.wide || key.texture != 0);
        const auto index = static_cast<std::uint32_t>(i);
        if (floorCut_ && !shadowCasters && key.wide && FloorCut::cuts(item, v)) addCut(index, item, key, v);
        else addPick(index, item, piece, key, detailFor(item, v));
    }
}

void DrawListCache::addPick(std::uint32_t item, const Item& shown, const MeshData* mesh, const BatchKey& key,
                            int detail) {
    if (lastBatch_ >= pending_.size() || !(pending_[lastBatch_].key == key)) {
        lastBatch_ = 0;
        while (lastBatch_ < pending_.size() && !(pending_[lastBatch_].key == key)) ++lastBatch_;
        if (lastBatch_ == pending_.size()) pending_.push_back({key, 0, 0});
    }
    picks_.push_back({mesh, item, static_cast<std::uint16_t>(lastBatch_), static_cast<std::uint8_t>(shown.shape),
                      static_cast<std::uint8_t>(detail)});
    instances_.push_back(shown.instance);
    showsLive_ = showsLive_ || shown.live;
}

void DrawListCache::addCut(std::uint32_t item, const Item& floor, const BatchKey& key, const View& v) {
    // The sides are seldom seen and stay fogged per pixel.
    if (floor.shape == MeshShape::Box) addPick(item, floor, &floorCut_->sides(), key, 0);
    if (parts_.size() < partsUsed_ + 2) parts_.resize(partsUsed_ + 2);
    MeshData& nearPart = parts_[partsUsed_];
    MeshData& farPart = parts_[partsUsed_ + 1];
    partsUsed_ += 2;
    const auto samePlace = [](const MeshData& a, const MeshData& b) {
        return a.vertices.size() == b.vertices.size() &&
               std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(),
                          [](const Vertex& p, const Vertex& q) { return p.position == q.position; });
    };
    // Cut into the same two scratch meshes each time: after the first
    // frame, cutting allocates nothing.
    bool reshaped = false;
    FloorCut::cut(floor, v, nearMade_, farMade_);
    for (auto [part, made] : {std::pair{&nearPart, &nearMade_}, std::pair{&farPart, &farMade_}}) {
        if (samePlace(*part, *made)) continue;
        std::swap(*part, *made);
        reshaped = true;
    }
    BatchKey nearKey = key;
    nearKey.fogFree = true;
    addPick(item, floor, &nearPart, nearKey, 0);
    picks_.back().reshaped = reshaped;
    addPick(item, floor, &farPart, key, 0);
    picks_.back().reshaped = reshaped;
}

bool DrawListCache::sameLayout() const {
    auto samePick = [](const Pick& a, const Pick& b) {
        return a.mesh == b.mesh && a.batch == b.batch && a.shape == b.shape && a.detail == b.detail;
    };
    auto sameKey = [](const Batch& a, const BatchKey& b) { return a.key == b; };
    return valid_ && pending_.size() == drawnKeys_.size() &&
           std::equal(pending_.begin(), pending_.end(), drawnKeys_.begin(), sameKey) &&
           picks_.size() == drawnPicks_.size() && std::equal(picks_.begin(), picks_.end(), drawnPicks_.begin(), samePick);
}

const MeshData& DrawListCache::meshOf(const Pick& p, const MeshSet& meshes) const {
    return p.mesh ? *p.mesh : meshes[p.shape][p.detail];
}

bool DrawListCache::replaceMoved(const MeshSet& meshes) {
    // The pieces keep their places in the buffer; pieces that moved and lie
    // side by side (a driving car's, as the scene lists them) go up in one
    // upload.
    gl::api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    bool moved = false;
    for (std::size_t i = 0; i < picks_.size(); ++i) {
        if (!picks_[i].reshaped && std::memcmp(&instances_[i], &drawnInstances_[i], sizeof(Instance)) == 0) continue;
        stage(instances_[i], meshOf(picks_[i], meshes), firstVertex_[i]);
        moved = true;
    }
    flushStaged();
    drawnInstances_.swap(instances_);
    return moved;
}

void DrawListCache::stage(const Instance& inst, const MeshData& mesh, std::size_t at) {
    if (!staged_.empty() && (at != stagedFirst_ + staged_.size() || staged_.size() >= kStagedVertices)) flushStaged();
    if (staged_.empty()) {
        stagedFirst_ = at;
        staged_.reserve(kStagedVertices);
    }
    const std::size_t end = staged_.size();
    staged_.resize(end + mesh.vertices.size());
    place(inst, mesh, staged_.data() + end);
}

void DrawListCache::flushStaged() {
    if (staged_.empty()) return;
    gl::api.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(stagedFirst_ * sizeof(SceneVertex)),
                          static_cast<GLsizeiptr>(staged_.size() * sizeof(SceneVertex)), staged_.data());
    staged_.clear();
}

bool DrawListCache::rebuild(const std::vector<Item>& items, const View& v, bool shadowCasters, const MeshSet& meshes) {
    pick(items, v, shadowCasters);
    bool changed = true;
    if (sameLayout()) {
        changed = replaceMoved(meshes);
    } else {
        drawnKeys_.clear();
        for (const Batch& b : pending_) drawnKeys_.push_back(b.key);
        batches_.swap(pending_);
        fill(items, v, meshes);
        drawnInstances_.swap(instances_);
        drawnOrder_.clear();
        valid_ = true;
    }
    changed = reorder(items, v, meshes) || changed;
    drawnPicks_.swap(picks_);
    return changed;
}

bool DrawListCache::reorder(const std::vector<Item>& items, const View& v, const MeshSet& meshes) {
    ranked_.clear();
    for (std::uint32_t n = 0; n < picks_.size(); ++n)
        ranked_.push_back({picks_[n].batch, drawRank(items[picks_[n].item], v), n});
    std::sort(ranked_.begin(), ranked_.end(), [](const Ranked& a, const Ranked& b) {
        return a.batch != b.batch ? a.batch < b.batch : a.rank < b.rank;
    });
    order_.resize(ranked_.size());
    for (std::size_t i = 0; i < ranked_.size(); ++i) order_[i] = ranked_[i].pick;
    if (order_ == drawnOrder_) return false;
    // Each batch's indices, in its new order; the vertices stay where they are.
    cursor_ = batchStart_;
    for (const std::uint32_t n : order_) {
        const MeshData& mesh = meshOf(picks_[n], meshes);
        std::uint32_t* idx = indices_.data() + cursor_[picks_[n].batch];
        for (const std::uint32_t i : mesh.indices) *idx++ = firstVertex_[n] + i;
        cursor_[picks_[n].batch] += mesh.indices.size();
    }
    drawnOrder_.swap(order_);
    // New storage each time, so the driver need not wait for the last draw.
    gl::api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
    gl::api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                       indices_.empty() ? nullptr : indices_.data(), GL_STREAM_DRAW);
    return true;
}

void DrawListCache::place(const Instance& inst, const MeshData& mesh, SceneVertex* out) {
    const Mat4& m = inst.model;
    const glm::mat3 turn(m);
    const Vec3 squared(glm::dot(turn[0], turn[0]), glm::dot(turn[1], turn[1]), glm::dot(turn[2], turn[2]));
    const Vec3 inverseSquared = 1.0f / glm::max(squared, Vec3(1e-8f));
    const Vec3 sized = glm::sqrt(squared);
    const Vec3 origin(m[3]);
    const SceneVertex::Material material = SceneVertex::pack(inst);
    for (const Vertex& v : mesh.vertices) {
        out->position = turn * v.position + origin;
        out->normal = turn * (v.normal * inverseSquared);
        out->setUv(v.uv);
        out->setLocal(v.position * sized);
        out->setMaterial(material);
        ++out;
    }
}

void DrawListCache::fill(const std::vector<Item>& items, const View& view, const MeshSet& meshes) {
    // Index ranges per batch, in the order of batchOrder (DrawOrder.h). The
    // indices themselves are written in drawing order.
    std::vector<std::size_t>& counts = cursor_;
    counts.assign(batches_.size(), 0);
    std::size_t vertexCount = 0;
    for (const Pick& p : picks_) {
        const MeshData& mesh = meshOf(p, meshes);
        counts[p.batch] += mesh.indices.size();
        vertexCount += mesh.vertices.size();
    }
    std::vector<BatchFloors> floors(batches_.size());
    for (std::size_t b = 0; b < batches_.size(); ++b) floors[b].key = batches_[b].key;
    for (const Pick& p : picks_) floors[p.batch].add(drawRank(items[p.item], view));
    const std::vector<std::size_t> byRank = batchOrder(floors);
    std::size_t first = 0;
    for (std::size_t b : byRank) {
        batches_[b].firstIndex = first;
        batches_[b].indexCount = counts[b];
        first += counts[b];
    }
    batchStart_.resize(batches_.size());
    for (std::size_t b = 0; b < batches_.size(); ++b) batchStart_[b] = batches_[b].firstIndex;
    indices_.resize(first);
    firstVertex_.resize(picks_.size());
    // New storage each time, so the driver need not wait for the last draw;
    // the vertices are placed a slice at a time into it, with no whole copy
    // kept here.
    gl::api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    gl::api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(SceneVertex)), nullptr,
                       GL_STREAM_DRAW);
    std::uint32_t base = 0;
    for (std::size_t n = 0; n < picks_.size(); ++n) {
        const MeshData& mesh = meshOf(picks_[n], meshes);
        stage(instances_[n], mesh, base);
        firstVertex_[n] = base;
        base += static_cast<std::uint32_t>(mesh.vertices.size());
    }
    flushStaged();
    // Drop batches with nothing in them and put the rest in drawing order.
    std::vector<Batch> sorted;
    sorted.reserve(byRank.size());
    for (std::size_t b : byRank)
        if (batches_[b].indexCount) sorted.push_back(batches_[b]);
    batches_.swap(sorted);
}

void DrawListCache::draw(bool transparent, const std::function<bool(const BatchKey&)>& begin) const {
    gl::api.BindVertexArray(vao_.id());
    for (const Batch& b : batches_) {
        if (b.key.transparent != transparent || !begin(b.key)) continue;
        gl::api.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(b.firstIndex * sizeof(std::uint32_t)));
    }
    gl::api.BindVertexArray(0);
}

void DrawListCache::forEachKey(const std::function<void(const BatchKey&)>& visit) const {
    for (const Batch& b : batches_) visit(b.key);
}

}  // namespace cs
