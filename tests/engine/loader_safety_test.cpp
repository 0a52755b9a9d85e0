// Scene, prefab and level files that are broken or hostile: each is refused
// with a message naming the file that holds the fault, never a crash, a
// runaway or an endless include.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/loader/SceneLoader.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "test_components.h"
#include "support/ChildProcess.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A throwaway asset folder: files are written as text, paths relative to it.
class LoaderSafetyTest : public ::testing::Test {
protected:
    // Makes only the scenes folder. Tests write into prefabs/ and levels/ without creating them,
    // so they rely on writeFile to make missing parent folders.
    void SetUp() override {
        addTestComponents(cs::ComponentRegistry::process());
        dir = folder.path();
        fs::create_directories(dir / "scenes");
    }
    // Drops the engine ahead of `loaded`, which, as the later member, would otherwise be destroyed
    // first. The roots in `loaded` belong to a test's body and must not be read after this.
    void TearDown() override { engine.reset(); }

    void write(const std::string& relative, const std::string& text) const {
        cs::test::writeFile(dir / relative, text);
    }
    // Loads scenes/<name>.json; returns the error ("" when it loaded).
    std::string load(const std::string& name = "T") {
        // Made at the first load and kept, so a test that loads several times puts every attempt
        // into the same engine's graph.
        if (!engine) {
            cs::EngineOptions options;
            options.assetDir = dir;
            engine = std::make_unique<cs::Engine>(std::move(options));
        }
        // A new loader for each call, so a test may rewrite a file under the same name and load
        // again without the earlier loader's state.
        cs::SceneLoader loader(dir, engine->graph());
        std::string error;
        // Overwritten by each call: after several loads it tells only about the last one. A
        // refused load is expected to leave it empty.
        loaded = loader.loadScene(name, error);
        return error;
    }
    // Nests `depth` objects, L0 outermost, around the leaf: chain(2, X) gives L0 holding L1
    // holding X. Each level costs two levels of JSON, one for the object and one for its children
    // array.
    static std::string chain(int depth, const std::string& leaf) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
        text += leaf;
        for (int i = 0; i < depth; ++i) text += "]}";
        return text;
    }

    cs::test::QuietLog quiet;
    cs::test::TempDir folder;
    fs::path dir;
    std::unique_ptr<cs::Engine> engine;
    std::optional<cs::LoadedScene> loaded;
};

// A macro, so that a failure is reported at the line of the test that used it. It is not fatal, so
// one run shows all the missing texts. Both arguments are evaluated more than once and should be
// free of side effects.
#define EXPECT_MENTIONS(error, text) EXPECT_NE((error).find(text), std::string::npos) << "no '" << (text) << "' in: " << (error)

// One set of files whose includes form a loop. The set must hold scenes/T.json, since that is the
// scene the test loads.
struct CycleCase {
    const char* label;
    std::vector<std::pair<const char*, const char*>> files;  // path, text
    const char* chain;                                      // the include path the message shows
};

class IncludeCycleTest : public LoaderSafetyTest, public ::testing::WithParamInterface<CycleCase> {};

// Writes the whole set before loading, so the order of the files in a case does not matter. The
// chain is looked for as a part of the message, which lets a case give just the stretch that
// closes the loop.
TEST_P(IncludeCycleTest, IsRefusedWithTheChainOfFiles) {
    for (const auto& [path, text] : GetParam().files) write(path, text);
    const std::string error = load();
    EXPECT_FALSE(loaded.has_value());
    EXPECT_MENTIONS(error, "includes itself");
    EXPECT_MENTIONS(error, GetParam().chain);
}

// The loop is closed in a different place in each case: through a child, through two files'
// children, through the base named by a file's own "prefab" key, deep inside a level, and through
// a child that a patch adds to the file's own tree. In "mutualThroughChildren" the expected text
// starts at a.json, leaving out the scene that leads to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeCycleTest,
    ::testing::Values(
        CycleCase{"selfThroughChild",
                  {{"scenes/T.json", R"({"objects": [{"name": "C", "prefab": "prefabs/cone"}]})"},
                   {"prefabs/cone.json", R"({"name": "Cone", "children": [{"prefab": "prefabs/cone"}]})"}},
                  "assets/scenes/T.json -> assets/prefabs/cone.json -> assets/prefabs/cone.json"},
        CycleCase{"mutualThroughChildren",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "prefab": "prefabs/a"}]})"},
                   {"prefabs/a.json", R"({"name": "A", "children": [{"name": "x", "children": [{"prefab": "prefabs/b"}]}]})"},
                   {"prefabs/b.json", R"({"name": "B", "children": [{"prefab": "prefabs/a"}]})"}},
                  "assets/prefabs/a.json -> assets/prefabs/b.json -> assets/prefabs/a.json"},
        CycleCase{"throughBases",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "prefab": "prefabs/a"}]})"},
                   {"prefabs/a.json", R"({"prefab": "prefabs/b", "name": "A"})"},
                   {"prefabs/b.json", R"({"prefab": "prefabs/a", "name": "B"})"}},
                  "assets/scenes/T.json -> assets/prefabs/a.json -> assets/prefabs/b.json -> assets/prefabs/a.json"},
        CycleCase{"levelIncludesItself",
                  {{"scenes/T.json", R"({"objects": [{"name": "Level", "prefab": "levels/mission/level01"}]})"},
                   {"levels/mission/level01.json",
                    R"({"name": "L", "children": [{"name": "Props", "children": [{"name": "Again", "prefab": "levels/mission/level01"}]}]})"}},
                  "assets/levels/mission/level01.json -> assets/levels/mission/level01.json"},
        CycleCase{"childAddedByPatch",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "prefab": "prefabs/a"}]})"},
                   {"prefabs/a.json", R"({"name": "A", "children": [{"name": "x"}], "patch": {"x": {"children": [{"prefab": "prefabs/a"}]}}})"}},
                  "assets/prefabs/a.json -> assets/prefabs/a.json"}),
    [](const auto& info) { return std::string(info.param.label); });

// Guards against a cycle check that is too strict. gate.json reaches post.json twice, as its base
// and through Twin, and the scene uses gate.json twice, yet no chain of includes holds a file
// twice. Refusing each file already seen would refuse this scene.
TEST_F(LoaderSafetyTest, APrefabMayHoldAnInstanceOfItsOwnBase) {
    // Not a cycle: the base's own content never includes the base again.
    write("prefabs/post.json", R"({"name": "Post", "children": [{"name": "Top"}]})");
    write("prefabs/gate.json", R"({"prefab": "prefabs/post", "name": "Gate", "children": [{"name": "Twin", "prefab": "prefabs/post"}]})");
    write("scenes/T.json", R"({"objects": [{"name": "G", "prefab": "prefabs/gate"}, {"name": "H", "prefab": "prefabs/gate"}]})");
    ASSERT_EQ(load(), "");
    // Fatal, because the next line indexes the second root, "H".
    ASSERT_EQ(loaded->roots.size(), 2u);
    EXPECT_NE(loaded->roots[1]->findChild("Twin/Top"), nullptr);
}

// A set of files with one fault. As with the cycle cases, scenes/T.json must be among them. The
// first entry of `mentions` has to be the very start of the message; the others may stand anywhere
// in it.
struct FaultCase {
    const char* label;
    std::vector<std::pair<const char*, const char*>> files;
    std::vector<const char*> mentions;  // the broken file first
};

class FaultLocationTest : public LoaderSafetyTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultLocationTest, MessageNamesTheBrokenFileObjectAndField) {
    for (const auto& [path, text] : GetParam().files) write(path, text);
    const std::string error = load();
    EXPECT_FALSE(loaded.has_value());
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(GetParam().mentions.empty());
    // rfind with position 0 can match only at index 0, so this tests for a prefix. A message that
    // opened with the including scene and named the prefab later would fail here.
    EXPECT_EQ(error.rfind(GetParam().mentions.front(), 0), 0u) << "the message should start with the broken file: " << error;
    for (const char* m : GetParam().mentions) EXPECT_MENTIONS(error, m);
}

// The numbers fail at different stages. 1e400 is beyond a double, so the file is refused as bad
// JSON; 1e300 fits a double but not a float, and 1099511627776 is 2^40, too big for a 32-bit int,
// so these two parse and are refused at the field, with object and component known. Blame goes to
// the file that wrote the value: a bad override in the scene is the scene's fault even when the
// component comes from the prefab. Objects go by the instance's name, hence 'A' and not 'P'.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaultLocationTest,
    ::testing::Values(
        FaultCase{"hugeNumberInTheScene",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})"}},
                  {"assets/scenes/T.json", "bad JSON", "1e400"}},
        FaultCase{"hugeNumberInAPrefab",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "prefab": "prefabs/p"}]})"},
                   {"prefabs/p.json", R"({"name": "P", "position": [1e400, 0, 0]})"}},
                  {"assets/prefabs/p.json", "1e400", "object 'A'", "loading assets/scenes/T.json"}},
        FaultCase{"hugeNumberInALevel",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "children": [{"name": "Lv", "prefab": "levels/m/l1"}]}]})"},
                   {"levels/m/l1.json", R"({"name": "L", "children": [{"name": "Cone", "scale": 1e400}]})"}},
                  {"assets/levels/m/l1.json", "1e400"}},
        FaultCase{"floatOutOfRangeInAPrefabField",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "prefab": "prefabs/p"}]})"},
                   {"prefabs/p.json", R"({"name": "P", "children": [{"name": "B", "components": [{"type": "Recorder", "ratio": 1e300}]}]})"}},
                  {"assets/prefabs/p.json", "object 'A/B'", "component 'Recorder'", "field 'ratio'"}},
        FaultCase{"intOutOfRangeInALevelField",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "prefab": "levels/m/l1"}]})"},
                   {"levels/m/l1.json", R"({"name": "L", "components": [{"type": "Recorder", "number": 1099511627776}]})"}},
                  {"assets/levels/m/l1.json", "object 'A'", "field 'number'"}},
        FaultCase{"badOverrideIsTheInstancesFault",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "prefab": "prefabs/p", "components": [{"type": "Recorder", "flag": 3}]}]})"},
                   {"prefabs/p.json", R"({"name": "P", "components": [{"type": "Recorder", "number": 2}]})"}},
                  {"assets/scenes/T.json", "object 'A'", "field 'flag'"}},
        FaultCase{"badPositionOverrideIsTheInstancesFault",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "prefab": "prefabs/p", "position": "here"}]})"},
                   {"prefabs/p.json", R"({"name": "P", "position": [0, 0, 0]})"}},
                  {"assets/scenes/T.json", "object 'A'", "field 'position'"}},
        FaultCase{"unknownKeyInANestedPrefab",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "prefab": "prefabs/p"}]})"},
                   {"prefabs/p.json", R"({"name": "P", "children": [{"name": "Q", "prefab": "prefabs/q"}]})"},
                   {"prefabs/q.json", R"({"name": "Q", "colour": 1})"}},
                  {"assets/prefabs/q.json", "object 'A/Q'", "'colour'"}},
        FaultCase{"prefabWithBadJson",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "prefab": "prefabs/p"}]})"},
                   {"prefabs/p.json", R"({"name": "P",)"}},
                  {"assets/prefabs/p.json", "bad JSON", "included by assets/scenes/T.json"}},
        FaultCase{"prefabNamingAFolder",
                  {{"scenes/T.json", R"({"objects": [{"name": "A", "prefab": "prefabs/dir"}]})"},
                   {"prefabs/dir.json/x", "{}"}},
                  {"assets/prefabs/dir.json", "not a regular file"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Three kinds of depth, each with its own load: a value inside a component, a tree written out in
// one file, and a tree that only becomes deep as prefabs are put together.
TEST_F(LoaderSafetyTest, DeepValuesAndTreesAreRefusedNotRecursedInto) {
    write("scenes/T.json", R"({"objects": [{"name": "A", "prefab": "prefabs/p"}]})");
    // The brackets balance, so depth is the only thing wrong with this value.
    write("prefabs/p.json", R"({"name": "P", "components": [{"type": "Recorder", "text": )" +
                                std::string(100000, '[') + std::string(100000, ']') + "}]}");
    std::string error = load();
    EXPECT_MENTIONS(error, "assets/prefabs/p.json");
    EXPECT_MENTIONS(error, "nest deeper");

    // 20,000 nested children in the scene itself.
    write("scenes/T.json", R"({"objects": [)" + chain(20000, R"({"name": "End"})") + "]}");
    error = load();
    EXPECT_MENTIONS(error, "assets/scenes/T.json");
    EXPECT_MENTIONS(error, "nest deeper");

    // Shallow enough JSON, but objects deeper than the builder takes: the
    // tree is made of prefabs each holding the next one.
    for (int i = 0; i < 600; ++i)
        write("prefabs/n" + std::to_string(i) + ".json",
              R"({"name": "N", "children": [{"prefab": "prefabs/n)" + std::to_string(i + 1) + R"("}]})");
    // Ends the chain in a file that exists, so that a missing prefab cannot be the fault found.
    // Top stands for n0, which makes the tree 601 objects deep.
    write("prefabs/n600.json", R"({"name": "End"})");
    write("scenes/T.json", R"({"objects": [{"name": "Top", "prefab": "prefabs/n0"}]})");
    error = load();
    EXPECT_MENTIONS(error, "objects nest deeper than");
    // The nested instances give no name of their own and take "N" from their prefab, while the
    // scene's "Top" replaces the name in n0.json.
    EXPECT_MENTIONS(error, "Top/N/N/N");
}

TEST_F(LoaderSafetyTest, ALongChainAndALongArrayLoad) {
    // The accepted side of the limits: 501 objects deep, against the 601 refused in the test
    // above, and about 1,000 levels of JSON in one file. A lower limit in the loader would fail
    // here.
    write("prefabs/chain.json", chain(500, R"({"name": "End", "components": [{"type": "Recorder", "id": "end"}]})"));
    std::string targets;
    // Wide but not deep: 100,000 references that all name the same root. The comma goes before
    // each entry but the first.
    for (int i = 0; i < 100000; ++i) targets += i ? ",\"Chain\"" : "\"Chain\"";
    write("scenes/T.json", R"({"objects": [{"name": "Chain", "prefab": "prefabs/chain"},
        {"name": "Many", "components": [{"type": "Recorder", "targets": [)" + targets + "]}]}]}");
    ASSERT_EQ(load(), "");
    // Starts at L1 because the scene renames the outermost object, L0, to "Chain", and findChild
    // is asked from that object. The loop adds L2 to L499.
    std::string path = "L1";
    for (int i = 2; i < 500; ++i) path += "/L" + std::to_string(i);
    EXPECT_NE(loaded->roots[0]->findChild(path + "/End"), nullptr);
}

// Nine small files, a shallow tree and no loop, so neither the cycle check nor the depth limits
// can stop this one; it takes a limit on the total.
TEST_F(LoaderSafetyTest, PrefabsThatMultiplyWithoutEndAreRefused) {
    // Ten of the next one at each of eight levels: 10^8 objects, no cycle.
    for (int i = 0; i < 8; ++i) {
        std::string children;
        for (int k = 0; k < 10; ++k)
            children += std::string(k ? "," : "") + R"({"name": "c)" + std::to_string(k) + R"(", "prefab": "prefabs/f)" +
                        std::to_string(i + 1) + R"("})";
        write("prefabs/f" + std::to_string(i) + ".json", R"({"name": "F", "children": [)" + children + "]}");
    }
    // The last level has no children, which keeps the tree finite: f0 to f7 multiply by ten each,
    // giving 10^8 leaves.
    write("prefabs/f8.json", R"({"name": "Leaf"})");
    write("scenes/T.json", R"({"objects": [{"name": "Top", "prefab": "prefabs/f0"}]})");
    const std::string error = load();
    EXPECT_FALSE(loaded.has_value());
    EXPECT_MENTIONS(error, "more than");
}

// Runs the real program, since an abort inside this process would end the test run itself. The
// preferences file is put in the temporary folder, so the run keeps its saved state there.
TEST_F(LoaderSafetyTest, AHugeNumberInTheFirstSceneEndsInAMessageNotAnAbort) {
    write("scenes/T.json", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
    cs::test::ChildProcess game({CURBSIDE_BINARY, "--headless", "--automate", "--assets", dir.string(), "--scene", "T",
                                 "--prefs", (dir / "prefs.sqlite").string()});
    const auto answer = game.command({{"cmd", "scene"}});
    // An answer at all shows that the process outlived the refused scene; a missing "ok" counts as
    // false.
    EXPECT_EQ(answer.value("ok", false), true) << answer.dump();
    EXPECT_NE(answer.value("scene", std::string("?")), "T");
    game.command({{"cmd", "quit"}});
    // Waits only after quit has been sent, and the exit code 0 tells an orderly end from an abort.
    EXPECT_EQ(game.wait(), 0);
}

}  // namespace
