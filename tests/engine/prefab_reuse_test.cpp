// How a prefab's children join an instance's (read in place unless a patch
// needs a copy), and an engine that loads a scene again: it reuses what it
// parsed only while the file's text is the same.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "platform/ComponentRegistry.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"
#include "test_components.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an asset folder of its own and one engine reading from it, so a test can rewrite
// files between loads of that same engine. Members are destroyed in reverse order, so the engine
// goes before the folder it reads from.
class PrefabReuseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the first load, because the prefabs written here name the "Recorder"
        // type.
        addTestComponents(cs::ComponentRegistry::process());
        fs::create_directories(folder.path() / "scenes");
        cs::EngineOptions options;
        options.assetDir = folder.path();
        engine = std::make_unique<cs::Engine>(std::move(options));
    }
    void write(const std::string& relative, const std::string& text) const {
        cs::test::writeFile(folder.path() / relative, text);
    }
    // Lists direct children only, in their order. A missing object also gives an empty list, so
    // comparing with {} cannot tell "no children" from "no such object".
    std::vector<std::string> childNames(const std::string& path) const {
        std::vector<std::string> names;
        if (const cs::SceneObject* o = engine->find(path))
            for (const auto& ch : o->children()) names.push_back(ch->name());
        return names;
    }

    cs::test::QuietLog quiet;
    cs::test::TempDir folder;
    std::unique_ptr<cs::Engine> engine;
};

// One prefab and instance pair with its outcome. When error is not empty the test returns early
// and children is not looked at.
struct ChildrenCase {
    const char* label;
    const char* prefab;    // prefabs/p.json
    const char* instance;  // the scene's one object, named "I"
    std::vector<std::string> children;
    const char* error;  // "" when the scene loads
};

class PrefabChildrenTest : public PrefabReuseTest, public ::testing::WithParamInterface<ChildrenCase> {};

TEST_P(PrefabChildrenTest, FollowThePrefabsOwn) {
    const ChildrenCase& c = GetParam();
    write("prefabs/p.json", c.prefab);
    // The instance text is spliced in as the array's single element, so it must be one complete
    // JSON object.
    write("scenes/T.json", std::string(R"({"objects": [)") + c.instance + "]}");
    const std::string error = engine->loadSceneNow("T");
    // A non-empty error is matched as a substring, which lets a row give just the part of the
    // message it cares about.
    if (*c.error) {
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        return;
    }
    ASSERT_EQ(error, "");
    EXPECT_EQ(childNames("I"), c.children);
}

// The prefab's children come first and the instance's own follow: A, B from the prefab and C from
// the instance give A, B, C, with or without a patch. In "throughABase" B is built from the same
// prefab and so has a child of its own, but only I's direct children A and B are listed. A
// non-array in the prefab gives way to the instance's array, while a non-array in the instance is
// an error. Labels become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Merge, PrefabChildrenTest,
    ::testing::Values(
        ChildrenCase{"added", R"({"name": "P", "children": [{"name": "A"}, {"name": "B"}]})",
                     R"({"name": "I", "prefab": "prefabs/p", "children": [{"name": "C"}]})", {"A", "B", "C"}, ""},
        ChildrenCase{"throughABase",
                     R"({"name": "P", "children": [{"name": "A"}]})",
                     R"({"name": "I", "prefab": "prefabs/p", "children": [{"name": "B", "prefab": "prefabs/p"}]})",
                     {"A", "B"}, ""},
        ChildrenCase{"patched", R"({"name": "P", "children": [{"name": "A"}, {"name": "B"}]})",
                     R"({"name": "I", "prefab": "prefabs/p", "patch": {"A": {"tag": "t"}}, "children": [{"name": "C"}]})",
                     {"A", "B", "C"}, ""},
        ChildrenCase{"replaceAPrefabsNonArray", R"({"name": "P", "children": 5})",
                     R"({"name": "I", "prefab": "prefabs/p", "children": [{"name": "C"}]})", {"C"}, ""},
        ChildrenCase{"nonArrayOverArray", R"({"name": "P", "children": [{"name": "A"}]})",
                     R"({"name": "I", "prefab": "prefabs/p", "children": 3})", {},
                     "assets/scenes/T.json: object 'I': field 'children': expected an array"},
        ChildrenCase{"brokenChildInPrefab", R"({"name": "P", "children": [7]})",
                     R"({"name": "I", "prefab": "prefabs/p"})", {},
                     "assets/prefabs/p.json: object 'I': a child must be an object"}),
    [](const auto& info) { return std::string(info.param.label); });

// Runs once, outside the parameter list, so it must not call GetParam().
TEST_F(PrefabChildrenTest, APatchedChildOnlyChangesItsOwnInstance) {
    write("prefabs/p.json", R"({"name": "P", "children": [{"name": "A", "tag": "plain"}]})");
    write("scenes/T.json", R"({"objects": [{"name": "I", "prefab": "prefabs/p", "patch": {"A": {"tag": "t"}}},
                                           {"name": "J", "prefab": "prefabs/p"}]})");
    ASSERT_EQ(engine->loadSceneNow("T"), "");
    EXPECT_EQ(engine->find("I/A")->tag(), "t");
    EXPECT_EQ(engine->find("J/A")->tag(), "plain");
}

TEST_F(PrefabReuseTest, ALoadAgainReadsWhatTheFileSaysNow) {
    write("scenes/T.json", R"({"objects": [{"name": "I", "prefab": "prefabs/p"}]})");
    // Same length on purpose: only the text tells the two apart.
    write("prefabs/p.json", R"({"name": "P", "components": [{"type": "Recorder", "id": "one"}]})");
    ASSERT_EQ(engine->loadSceneNow("T"), "");
    EXPECT_EQ(engine->find("I")->get<Recorder>()->id, "one");

    // The scene file is left alone, so the change has to be noticed through the prefab it names.
    write("prefabs/p.json", R"({"name": "P", "components": [{"type": "Recorder", "id": "two"}]})");
    ASSERT_EQ(engine->loadSceneNow("T"), "");
    EXPECT_EQ(engine->find("I")->get<Recorder>()->id, "two");

    // A file broken after a good load is refused at the load, and the scene on show stays.
    write("prefabs/p.json", R"({"name": "P", "components": [)");
    const std::string error = engine->loadSceneNow("T");
    EXPECT_NE(error.find("assets/prefabs/p.json: bad JSON"), std::string::npos) << error;
    // Still the object built by the second load: a refused load must not touch it.
    EXPECT_EQ(engine->find("I")->get<Recorder>()->id, "two");

    // A prefab parsed earlier must not stand in for a file that is gone.
    fs::remove(folder.path() / "prefabs/p.json");
    EXPECT_NE(engine->loadSceneNow("T").find("prefab 'prefabs/p': cannot open file"), std::string::npos);

    // Neither failure may stick: once the file is readable again, the same engine loads its new
    // text.
    write("prefabs/p.json", R"({"name": "P", "components": [{"type": "Recorder", "id": "new"}]})");
    ASSERT_EQ(engine->loadSceneNow("T"), "");
    EXPECT_EQ(engine->find("I")->get<Recorder>()->id, "new");
}

TEST_F(PrefabReuseTest, InstancesOfOneKeptPrefabStaySeparate) {
    // The kept parsed prefab is shared by the instances and by the next
    // load: an instance's overrides must never leak into it.
    write("prefabs/p.json", R"({"name": "P", "components": [{"type": "Recorder", "id": "base"}], "children": [{"name": "A"}]})");
    write("scenes/T.json", R"({"objects": [{"name": "I", "prefab": "prefabs/p", "components": [{"type": "Recorder", "id": "mine"}],
                                            "children": [{"name": "B"}]},
                                           {"name": "J", "prefab": "prefabs/p"}]})");
    // The second pass loads unchanged text, which is when the kept prefab is used again. Had the
    // first pass written I's overrides into it, J would now show "mine" or a child B.
    for (int load = 0; load < 2; ++load) {
        ASSERT_EQ(engine->loadSceneNow("T"), "");
        EXPECT_EQ(engine->find("I")->get<Recorder>()->id, "mine");
        EXPECT_EQ(engine->find("J")->get<Recorder>()->id, "base");
        EXPECT_EQ(childNames("I"), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(childNames("J"), (std::vector<std::string>{"A"}));
    }
}

}  // namespace
