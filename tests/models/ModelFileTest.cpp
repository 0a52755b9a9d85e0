// Model files: what the reader takes from a glTF file, the clear refusal of a
// missing or broken one, the library's node references, and that the cars
// shipped under assets/models fit the wheels the physics drives with.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/models/GltfReader.h"
#include "engine/models/ModelLibrary.h"
#include "platform/Log.h"

#include "support/EngineFixture.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace {

using namespace cs;
namespace fs = std::filesystem;

// Gives the path as a string, the form readModelFile takes and repeats in its errors.
std::string fixture(const std::string& name) { return (test::testData("models") / name).string(); }

// Pivot (at x=1) holds Part (2 up), which carries one triangle in "Paint".
TEST(ModelFile, ReadsNodesSurfacesAndMaterials) {
    const ModelRead read = readModelFile(fixture("pivot.gltf"));
    ASSERT_TRUE(read.model) << read.error;
    const Model& m = *read.model;
    // Counts are asserted before any element is indexed, so a short read ends the test instead of
    // reading past the vector.
    ASSERT_EQ(m.nodes.size(), 2u);
    EXPECT_EQ(m.nodes[1].name, "Part");
    // A parent is an index into the same node list; 0 is the pivot node.
    EXPECT_EQ(m.nodes[1].parent, 0);
    ASSERT_EQ(m.nodes[1].surfaces.size(), 1u);
    EXPECT_EQ(m.nodes[1].surfaces[0].mesh.indices.size(), 3u);
    ASSERT_EQ(m.materials.size(), 1u);
    const ModelMaterial& paint = m.materials[0];
    EXPECT_EQ(paint.name, "Paint");
    EXPECT_FLOAT_EQ(paint.baseColor.r, 0.8f);
    EXPECT_FLOAT_EQ(paint.metallic, 0.25f);
    EXPECT_FLOAT_EQ(paint.roughness, 0.5f);
    EXPECT_FLOAT_EQ(paint.emissive.g, 0.5f);
    EXPECT_TRUE(paint.glows());
}

// A node's pieces sit in that node's own frame (its placement is the scene
// object's); the whole model keeps every placement.
TEST(ModelFile, PiecesUnderANodeLeaveOutItsOwnPlacement) {
    const ModelRead read = readModelFile(fixture("pivot.gltf"));
    ASSERT_TRUE(read.model) << read.error;
    const Model& m = *read.model;
    struct Case {
        std::optional<int> root;
        Vec3 firstVertex;
    };
    // With no root both shifts count: 1 along x and 2 up give (1, 2, 0). Root 0 drops its own
    // shift along x and leaves (0, 2, 0). Root 1 drops the last one too, leaving the vertex at the
    // origin.
    for (const Case& c : {Case{std::nullopt, {1, 2, 0}}, Case{0, {0, 2, 0}}, Case{1, {0, 0, 0}}}) {
        const std::vector<ModelPiece> pieces = m.piecesUnder(c.root);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].material.name, "Paint");
        const Vec3 p = pieces[0].mesh.vertices[0].position;
        // In the failure message, -1 stands for the whole model, which has no root index.
        EXPECT_NEAR(glm::distance(p, c.firstVertex), 0.0f, 1e-5f) << "root " << c.root.value_or(-1);
    }
}

TEST(ModelFile, RefusesBrokenFilesNamingFileAndFault) {
    test::TempDir dir;
    // Only these two files are written; missing.glb in the table below is left out on purpose to
    // get the error for an absent file.
    test::writeFile(dir / "garbage.glb", "this is not a glTF binary");
    test::writeFile(dir / "empty.glb", "");
    struct Case {
        std::string path;
        std::string says;
    };
    // The first three paths lie in the temporary folder, the rest are fixtures, each with one
    // fault. The second column is a part of the message, so the wording around it may change
    // freely.
    const std::vector<Case> cases = {
        {(dir / "missing.glb").string(), "no such model file"},
        {(dir / "garbage.glb").string(), "not a readable glTF file"},
        {(dir / "empty.glb").string(), "not a readable glTF file"},
        {fixture("index_past_vertices.gltf"), "index 5 past its 3 vertices"},
        {fixture("indices_past_buffer.gltf"), "reaches past the end of its buffer"},
        {fixture("lines.gltf"), "is not made of triangles"},
        {fixture("no_position.gltf"), "has no POSITION"},
        {fixture("node_loop.gltf"), "its own ancestor"},
    };
    for (const Case& c : cases) {
        const ModelRead read = readModelFile(c.path);
        EXPECT_FALSE(read.model) << c.path;
        // The message has to carry the path as it was passed in, so a log line alone tells which
        // file to mend.
        EXPECT_NE(read.error.find(c.path), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
    }
}

TEST(ModelLibrary, TellsModelsFromShapes) {
    // A model reference is a .glb or .gltf path, optionally followed by '#' and a node name. A
    // bare word is a shape.
    EXPECT_TRUE(ModelLibrary::namesModel("models/taxi.glb"));
    EXPECT_TRUE(ModelLibrary::namesModel("models/taxi.glb#WheelFL"));
    EXPECT_TRUE(ModelLibrary::namesModel("models/kit.gltf"));
    EXPECT_FALSE(ModelLibrary::namesModel("wheel"));
    EXPECT_FALSE(ModelLibrary::namesModel("box"));
}

TEST(ModelLibrary, ReportsABadReferenceOnceAndKeepsGoing) {
    test::QuietLog quiet;
    ModelLibrary library(test::testData(""));
    // A good reference to the same file comes first, so the failure after it concerns the node and
    // not the file.
    ASSERT_NE(library.pieces("models/pivot.gltf#Part"), nullptr);
    EXPECT_EQ(library.pieces("models/pivot.gltf#Wheel"), nullptr);
    EXPECT_TRUE(test::QuietLog::logged("has no node 'Wheel'"));
    EXPECT_EQ(library.pieces("models/pivot.gltf#Wheel"), nullptr);
    // The earlier line also contained "Wheel", so this holds only because logged() uses up the
    // lines it has searched. Calling it twice for one message would therefore give different
    // answers.
    EXPECT_FALSE(test::QuietLog::logged("Wheel")) << "the same fault is logged once";
    EXPECT_EQ(library.pieces("models/absent.glb"), nullptr);
    // problem() gives the reason as text, so a caller can learn why pieces() returned null without
    // searching the log.
    EXPECT_NE(library.problem("models/absent.glb").find("absent.glb: no such model file"), std::string::npos);
}

TEST(ModelLibrary, KeepsPiecesWhenItLetsGoOfTheirFile) {
    test::QuietLog quiet;
    ModelLibrary library(test::testData(""));
    // The pointer is kept across forgetFiles() below. The library must neither free nor rebuild
    // this list when it drops the file it came from.
    const std::vector<ModelPiece>* whole = library.pieces("models/pivot.gltf");
    ASSERT_NE(whole, nullptr);
    const std::size_t vertices = whole->front().mesh.vertices.size();
    library.forgetFiles();
    // Made before: the same pieces, still whole.
    EXPECT_EQ(library.pieces("models/pivot.gltf"), whole);
    // The count was taken before the files were dropped; reading it through the old pointer shows
    // that the meshes do not depend on the file.
    EXPECT_EQ(whole->front().mesh.vertices.size(), vertices);
    // A part not made before reads the file again; a missing one is still
    // reported, once.
    EXPECT_NE(library.pieces("models/pivot.gltf#Part"), nullptr);
    // Dropped again, since the request for the part above has just read the file back in.
    library.forgetFiles();
    EXPECT_EQ(library.pieces("models/pivot.gltf#Wheel"), nullptr);
    EXPECT_TRUE(test::QuietLog::logged("has no node 'Wheel'"));
}

// Each garage car's model against its drivable prefab: the parts the game
// looks up are there, and the wheel pivots sit where the physics puts the
// wheels, with tyres of the physics' radius.
TEST(ShippedCars, FitTheWheelsThePhysicsDrives) {
    const fs::path assets = CURBSIDE_ASSET_DIR;
    // The order matters: the position in this list picks the prefab, so "hatchback" is checked
    // against vehicle0.json and "sports" against vehicle5.json. A car added or moved here needs
    // its prefab numbered to match.
    const std::vector<std::string> files = {"hatchback", "sedan", "taxi", "suv", "van", "sports"};
    const std::vector<std::string> parts = {"Body", "SteeringWheel", "HeadlightL", "HeadlightR", "TaillightL",
                                            "TaillightR", "ReverseLightL", "ReverseLightR"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const ModelRead read = readModelFile((assets / "models" / (files[i] + ".glb")).string());
        ASSERT_TRUE(read.model) << read.error;
        const Model& m = *read.model;
        // EXPECT rather than ASSERT, so one run lists every part a model lacks.
        for (const std::string& p : parts) EXPECT_TRUE(m.findNode(p)) << p;
        std::ifstream in(assets / "prefabs" / "vehicles" / ("vehicle" + std::to_string(i) + ".json"));
        const nlohmann::json prefab = nlohmann::json::parse(in);
        nlohmann::json car;
        for (const auto& c : prefab["components"]) {
            if (c["type"] == "CarController") car = c;
        }
        // The prefab stores full distances, across the car in element 0 and along it in element 2.
        // Pivots are measured from the middle, so both are halved: 1.6 across puts the wheels at x
        // = 0.8 and -0.8.
        const float halfTrack = car["wheelbase"][0].get<float>() / 2, halfAxle = car["wheelbase"][2].get<float>() / 2;
        const float radius = car["wheelRadius"].get<float>();
        // Left wheels lie at positive x and front wheels at positive z. The pivot's height equals
        // the radius, so the tyre just touches the ground at y = 0.
        const std::vector<std::pair<std::string, Vec3>> wheels = {{"WheelFL", {halfTrack, radius, halfAxle}},
                                                                  {"WheelFR", {-halfTrack, radius, halfAxle}},
                                                                  {"WheelRL", {halfTrack, radius, -halfAxle}},
                                                                  {"WheelRR", {-halfTrack, radius, -halfAxle}}};
        for (const auto& [name, at] : wheels) {
            const auto node = m.findNode(name);
            ASSERT_TRUE(node) << name;
            // Column 3 of a glm transform holds its translation, which is the node's position in
            // the model.
            const Vec3 pivot = Vec3(m.nodeToModel(*node)[3]);
            EXPECT_LT(glm::distance(pivot, at), 0.01f) << name;
            // piecesUnder() leaves out the wheel node's own placement, so the vertices are
            // measured from the pivot. The axle runs along x, which is why only y and z count: a
            // wide tyre does not add to the radius.
            float reach = 0.0f;  // farthest point of the wheel from its axle
            for (const ModelPiece& piece : m.piecesUnder(node)) {
                for (const Vertex& v : piece.mesh.vertices) reach = std::max(reach, glm::length(Vec2(v.position.y, v.position.z)));
            }
            EXPECT_NEAR(reach, radius, 0.01f) << name;
        }
    }
}

}  // namespace
