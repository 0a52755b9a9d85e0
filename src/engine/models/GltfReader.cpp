/*
 * Turns a glTF file into a Model by letting tinygltf parse it and then copying nodes, materials
 * and triangle surfaces across. readModelFile picks the binary or text parser by suffix and hands
 * the parsed data to a Converter, which goes through the materials, then the nodes with their
 * meshes, and checks the tree last. Each fault the Converter finds is thrown as a Fault and
 * becomes the error text of the returned ModelRead, so a caller gets a whole model or a message.
 * where_ holds the mesh and primitive being read and must be set before surface() runs, since the
 * messages below it start with it.
 */
#include "engine/models/GltfReader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>

namespace cs {
namespace {

// A fault in the file: read() turns it into one message naming the file.
struct Fault {
    // Says where in the model and what, without the path; readModelFile puts that in front.
    std::string what;
};

// The length test comes first because size() - n would wrap round for a string shorter than the
// tail.
bool endsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The library's messages may run over several lines; a log line is one.
std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Trailing breaks are gone by now, so only inner ones turn into spaces: "a\nb\n" gives "a b".
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

// Reading images would need an image decoder and the game's models carry
// none; any a file has are skipped rather than refused.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Answering false would make the library fail the whole load over a picture nobody uses.
    return true;
}

// Keeps a reference to the parsed file, which must outlive it; everything in the Model it returns
// is a copy.
class Converter {
public:
    explicit Converter(const tinygltf::Model& in) : in_(in) {}

    // Materials and nodes keep the file's order, so the file's own indices serve unchanged as
    // ModelSurface::material and ModelNode::parent.
    Model convert() {
        Model out;
        for (const tinygltf::Material& m : in_.materials) out.materials.push_back(material(m));
        // Sized before any node is filled: node() writes the parent into its children, which may
        // come later in the list, and holds references into the vector meanwhile.
        out.nodes.resize(in_.nodes.size());
        for (std::size_t i = 0; i < in_.nodes.size(); ++i) node(i, out);
        // Has to wait for the last node, as any node may still set another's parent.
        checkTree(out);
        return out;
    }

private:
    static ModelMaterial material(const tinygltf::Material& m) {
        ModelMaterial out;
        out.name = m.name;
        const auto& pbr = m.pbrMetallicRoughness;
        // Bounded by the array's own size too, so a short colour leaves the remaining channels at
        // ModelMaterial's defaults.
        for (int c = 0; c < 4 && static_cast<std::size_t>(c) < pbr.baseColorFactor.size(); ++c) {
            out.baseColor[c] = static_cast<float>(pbr.baseColorFactor[static_cast<std::size_t>(c)]);
        }
        // A factor the file leaves out arrives as glTF's default of 1, not as ModelMaterial's 0.
        out.metallic = static_cast<float>(pbr.metallicFactor);
        out.roughness = static_cast<float>(pbr.roughnessFactor);
        for (int c = 0; c < 3 && static_cast<std::size_t>(c) < m.emissiveFactor.size(); ++c) {
            out.emissive[c] = static_cast<float>(m.emissiveFactor[static_cast<std::size_t>(c)]);
        }
        return out;
    }

    // A node gives its place either as a full matrix or as separate translation, rotation and
    // scale; parts that are absent count as identity.
    static Mat4 placement(const tinygltf::Node& n) {
        if (n.matrix.size() == 16) {
            Mat4 m;
            // Both glTF and glm store columns first, so no transpose is needed: element 12 goes to
            // m[3][0], the x of the translation.
            for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
            return m;
        }
        // Each step multiplies on the right, giving T * R * S: a point is scaled first, then
        // turned, then moved. Another order would let the scale stretch the translation.
        Mat4 m{1.0f};
        if (n.translation.size() == 3) {
            m = glm::translate(m, Vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                       static_cast<float>(n.translation[2])));
        }
        if (n.rotation.size() == 4) {
            // glTF stores x, y, z, w while this constructor takes w first, hence index 3 in front.
            const Quat q(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                         static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
            m = m * glm::mat4_cast(q);
        }
        if (n.scale.size() == 3) {
            m = glm::scale(m, Vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                                   static_cast<float>(n.scale[2])));
        }
        return m;
    }

    // Fills node i and links its children to it. Only parent links are kept, as the walks in Model
    // go upwards.
    void node(std::size_t i, Model& out) {
        const tinygltf::Node& n = in_.nodes[i];
        ModelNode& dst = out.nodes[i];
        // Unnamed nodes are called by their index, such as "node3", so that messages and findNode
        // have something to go by.
        dst.name = n.name.empty() ? "node" + std::to_string(i) : n.name;
        dst.local = placement(n);
        for (int child : n.children) {
            if (child < 0 || static_cast<std::size_t>(child) >= in_.nodes.size()) {
                throw Fault{"node '" + dst.name + "' names child " + std::to_string(child) + ", which does not exist"};
            }
            ModelNode& c = out.nodes[static_cast<std::size_t>(child)];
            // A child already claimed is refused, even when the same node lists it twice. Its
            // number is used in the message because its name may not be filled in yet.
            if (c.parent >= 0 || static_cast<std::size_t>(child) == i) {
                throw Fault{"node " + std::to_string(child) + " has more than one parent"};
            }
            c.parent = static_cast<int>(i);
        }
        // A node without a mesh is a plain group and keeps an empty surface list.
        if (n.mesh < 0) return;
        if (static_cast<std::size_t>(n.mesh) >= in_.meshes.size()) {
            throw Fault{"node '" + dst.name + "' names mesh " + std::to_string(n.mesh) + ", which does not exist"};
        }
        const tinygltf::Mesh& mesh = in_.meshes[static_cast<std::size_t>(n.mesh)];
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
            // Set for each primitive, before surface() and its helpers can throw. A mesh used by
            // several nodes is converted anew for each.
            where_ = "mesh '" + mesh.name + "' primitive " + std::to_string(p);
            dst.surfaces.push_back(surface(mesh.primitives[p]));
        }
    }

    // A node that is its own ancestor would make every walk up the tree endless.
    static void checkTree(const Model& out) {
        // Climbs from every node to its root. With n nodes an honest climb takes fewer than n
        // steps, so passing n proves a loop: for two nodes that are each other's parent, the throw
        // comes at step 3. Model::nodeToModel relies on this to end.
        for (std::size_t i = 0; i < out.nodes.size(); ++i) {
            int n = out.nodes[i].parent;
            for (std::size_t steps = 0; n >= 0; ++steps, n = out.nodes[static_cast<std::size_t>(n)].parent) {
                if (steps > out.nodes.size()) throw Fault{"node '" + out.nodes[i].name + "' is its own ancestor"};
            }
        }
    }

    // Positions are read first because their count fixes the number of vertices; other attributes
    // and the indices are then held against it.
    ModelSurface surface(const tinygltf::Primitive& p) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES) throw Fault{where_ + " is not made of triangles"};
        auto position = p.attributes.find("POSITION");
        if (position == p.attributes.end()) throw Fault{where_ + " has no POSITION"};
        ModelSurface s;
        // Only the upper end is tested: a negative number means no material, and Model::materialOf
        // answers it with the plain default.
        if (p.material >= static_cast<int>(in_.materials.size())) {
            throw Fault{where_ + " names material " + std::to_string(p.material) + ", which does not exist"};
        }
        s.material = p.material;
        const std::vector<Vec3> positions = floats<Vec3>(position->second, "POSITION");
        s.mesh.vertices.resize(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) s.mesh.vertices[i].position = positions[i];
        if (auto normal = p.attributes.find("NORMAL"); normal != p.attributes.end()) {
            copyInto(floats<Vec3>(normal->second, "NORMAL"), s.mesh.vertices, &Vertex::normal);
        } else {
            // Without normals every vertex points straight up. Piece building normalizes these
            // vectors, and a zero one would come out as NaN.
            for (Vertex& v : s.mesh.vertices) v.normal = Vec3(0.0f, 1.0f, 0.0f);
        }
        if (auto uv = p.attributes.find("TEXCOORD_0"); uv != p.attributes.end()) {
            copyInto(floats<Vec2>(uv->second, "TEXCOORD_0"), s.mesh.vertices, &Vertex::uv);
        }
        // A primitive without indices uses its vertices in order, three to a triangle, so the
        // multiple-of-3 test below covers it as well.
        s.mesh.indices = p.indices >= 0 ? indices(p.indices) : sequence(positions.size());
        if (s.mesh.indices.size() % 3 != 0) throw Fault{where_ + " has an index count that is not a multiple of 3"};
        // Model::piecesUnder joins surfaces by adding an offset to each index, so one past its own
        // vertices would silently land in another surface's.
        for (std::uint32_t i : s.mesh.indices) {
            if (i >= positions.size()) {
                throw Fault{where_ + " has index " + std::to_string(i) + " past its " +
                            std::to_string(positions.size()) + " vertices"};
            }
        }
        return s;
    }

    // The member pointer picks the Vertex field to fill, so one body serves normals and texture
    // coordinates. Lengths must match, since vertex i takes value i.
    template <typename T, typename M>
    void copyInto(const std::vector<T>& values, std::vector<Vertex>& vertices, M Vertex::*member) const {
        if (values.size() != vertices.size()) throw Fault{where_ + " has attributes of different lengths"};
        for (std::size_t i = 0; i < values.size(); ++i) vertices[i].*member = values[i];
    }

    static std::vector<std::uint32_t> sequence(std::size_t n) {
        std::vector<std::uint32_t> out(n);
        for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint32_t>(i);
        return out;
    }

    // The bytes of an accessor's elements, checked to lie inside its buffer.
    struct Span {
        // Points into the parsed file's buffer and owns nothing, so it is good only while that
        // file is alive.
        const unsigned char* first;
        std::size_t stride;
        std::size_t count;
    };

    // Follows accessor to buffer view to buffer, testing each index before using it.
    Span span(int accessorIndex, std::size_t elementSize, const std::string& what) const {
        if (accessorIndex < 0 || static_cast<std::size_t>(accessorIndex) >= in_.accessors.size()) {
            throw Fault{where_ + " " + what + " names accessor " + std::to_string(accessorIndex) + ", which does not exist"};
        }
        const tinygltf::Accessor& a = in_.accessors[static_cast<std::size_t>(accessorIndex)];
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= in_.bufferViews.size()) {
            throw Fault{where_ + " " + what + " has no buffer view"};
        }
        const tinygltf::BufferView& view = in_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= in_.buffers.size()) {
            throw Fault{where_ + " " + what + " names a buffer that does not exist"};
        }
        const std::vector<unsigned char>& data = in_.buffers[static_cast<std::size_t>(view.buffer)].data;
        // A stride of 0 means the elements are packed tightly, one right after the other.
        const std::size_t stride = view.byteStride != 0 ? view.byteStride : elementSize;
        const std::size_t start = view.byteOffset + a.byteOffset;
        // The last element needs its own bytes but no full stride after it: 10 elements of 12
        // bytes, 32 apart from byte 100, end at 100 + 288 + 12 = 400. An empty accessor is split
        // off because count - 1 would wrap.
        const std::size_t end = a.count == 0 ? start : start + stride * (a.count - 1) + elementSize;
        // The view's end is tested as well as the buffer's, so an accessor can't run on into a
        // neighbouring view.
        if (end > data.size() || end > view.byteOffset + view.byteLength) {
            throw Fault{where_ + " " + what + " reaches past the end of its buffer"};
        }
        return {data.data() + start, stride, a.count};
    }

    // T decides what is asked of the file: Vec3 wants three floats, 12 bytes, and Vec2 two, 8
    // bytes. Integer texture coordinates, which glTF also permits, are refused.
    template <typename T>
    std::vector<T> floats(int accessorIndex, const std::string& what) const {
        const tinygltf::Accessor& a = in_.accessors.at(static_cast<std::size_t>(std::max(accessorIndex, 0)));
        constexpr int components = T::length();
        const int wantType = components == 3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC2;
        if (accessorIndex < 0 || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a.type != wantType) {
            throw Fault{where_ + " " + what + " is not " + std::to_string(components) + " floats per vertex"};
        }
        const Span s = span(accessorIndex, sizeof(float) * components, what);
        std::vector<T> out(s.count);
        // Copied bytewise, as a file's offsets need not suit the alignment of T.
        for (std::size_t i = 0; i < s.count; ++i) std::memcpy(&out[i], s.first + i * s.stride, sizeof(T));
        return out;
    }

    // Widens 1, 2 or 4 byte indices to 32 bits, so the rest of the engine meets one index type.
    // Called only for a primitive that has indices.
    std::vector<std::uint32_t> indices(int accessorIndex) const {
        if (static_cast<std::size_t>(accessorIndex) >= in_.accessors.size()) {
            throw Fault{where_ + " indices name accessor " + std::to_string(accessorIndex) + ", which does not exist"};
        }
        const tinygltf::Accessor& a = in_.accessors[static_cast<std::size_t>(accessorIndex)];
        std::size_t size = 0;
        switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: size = 1; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: size = 2; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: size = 4; break;
        default: throw Fault{where_ + " indices are not unsigned integers"};
        }
        const Span s = span(accessorIndex, size, "indices");
        std::vector<std::uint32_t> out(s.count);
        for (std::size_t i = 0; i < s.count; ++i) {
            const unsigned char* at = s.first + i * s.stride;
            if (size == 1) out[i] = *at;
            if (size == 2) { std::uint16_t v; std::memcpy(&v, at, 2); out[i] = v; }
            if (size == 4) std::memcpy(&out[i], at, 4);
        }
        return out;
    }

    const tinygltf::Model& in_;
    std::string where_;
};

}  // namespace

ModelRead readModelFile(const std::string& path) {
    std::error_code ec;
    // Tested ahead of the parser so that a missing file gets a message of its own; the error code
    // keeps the test itself from throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return {std::nullopt, path + ": no such model file"};
    tinygltf::TinyGLTF loader;
    // Must be set before loading, since images are handed over during the parse.
    loader.SetImageLoader(skipImage, nullptr);
    tinygltf::Model in;
    std::string err, warn;
    const bool ok = endsWith(path, ".glb") ? loader.LoadBinaryFromFile(&in, &err, &warn, path)
                                           : loader.LoadASCIIFromFile(&in, &err, &warn, path);
    // The library may fail with only a warning filled in, so that text stands in for an empty
    // error.
    if (!ok) return {std::nullopt, path + ": not a readable glTF file (" + oneLine(err.empty() ? warn : err) + ")"};
    try {
        return {Converter(in).convert(), {}};
    } catch (const Fault& f) {
        return {std::nullopt, path + ": " + f.what};
    }
}

}  // namespace cs
