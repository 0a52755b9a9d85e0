// Hidden levels made when first needed: the game's scenes end up the same,
// object for object, as when everything is made at load; a reference into a
// level not yet shown reaches the real object; a broken hidden level still
// refuses the load; and a later run trusts the check record only while the
// record is whole, of this build, and every file it names is unchanged.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "game/RegisterGame.h"
#include "game/core/SavedKeys.h"
#include "platform/ComponentRegistry.h"
#include "platform/Fields.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"
#include "test_components.h"

namespace fs = std::filesystem;

namespace {

void registerAll() {
    static const bool done = [] {
        cs::ComponentRegistry& registry = cs::ComponentRegistry::process();
        cs::registerEngineComponents(registry);
        registerGameComponents(registry);
        addTestComponents(registry);
        return true;
    }();
    (void)done;
}

std::unique_ptr<cs::Engine> makeEngine(bool defer, fs::path assetDir = CURBSIDE_ASSET_DIR, fs::path checkRecord = {}) {
    registerAll();
    cs::EngineOptions options;
    options.deferHiddenLevels = defer;
    options.assetDir = std::move(assetDir);
    options.checkRecordFile = std::move(checkRecord);
    auto engine = std::make_unique<cs::Engine>(std::move(options));
    cs::installCoreSystems(*engine);
    return engine;
}

// One line per object and one per component field, in tree order; reading
// the children makes whatever still waits.
void describe(const cs::SceneObject& o, std::vector<std::string>& out) {
    const auto vec = [](const float* v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += std::to_string(v[i]) + " ";
        return s;
    };
    out.push_back(o.path() + " tag=" + o.tag() + " active=" + std::to_string(o.activeSelf()) +
                  std::to_string(o.activeInHierarchy()) + " pos=" + vec(&o.localPosition()[0], 3) +
                  "rot=" + vec(&o.localRotation()[0], 4) + "scale=" + vec(&o.localScale()[0], 3));
    const cs::ObjectDescriber byPath = [](const cs::SceneObject* target) {
        return target ? cs::Json(target->path()) : cs::Json();
    };
    for (const auto& c : o.components()) {
        out.push_back(o.path() + " [" + c->typeName() + "] enabled=" + std::to_string(c->enabled()) +
                      " awoken=" + std::to_string(c->awoken()));
        for (const auto& field : c->fields().all())
            if (!field.isShared) out.push_back("  " + field.name + "=" + field.get(byPath, -1).dump());
    }
    for (const auto& ch : o.children()) describe(*ch, out);
}

std::vector<std::string> describeScene(cs::Engine& engine) {
    std::vector<std::string> out;
    engine.forEachObject([&](cs::SceneObject& o) {
        if (!o.parent()) describe(o, out);
    });
    return out;
}

struct SceneCase {
    const char* scene;
    int level;
};

class DeferredSceneTest : public ::testing::TestWithParam<SceneCase> {
protected:
    cs::test::QuietLog quiet;
};

TEST_P(DeferredSceneTest, EndsUpAsAWholeLoad) {
    const SceneCase& c = GetParam();
    std::vector<std::vector<std::string>> seen;
    for (const bool defer : {false, true}) {
        auto engine = makeEngine(defer);
        engine->prefs().setInt(saved::kCurrentLevel, c.level);
        engine->prefs().setInt(saved::kCurrentRouteLevel, c.level);
        ASSERT_EQ(engine->loadSceneNow(c.scene), "");
        // The controller shows its level on the first frames: wake order,
        // physics and the level's objects must match from there on.
        for (int i = 0; i < 30; ++i) engine->runFrame();
        seen.push_back(describeScene(*engine));
    }
    ASSERT_EQ(seen[0].size(), seen[1].size());
    for (std::size_t i = 0; i < seen[0].size(); ++i) ASSERT_EQ(seen[0][i], seen[1][i]) << "line " << i;
}

INSTANTIATE_TEST_SUITE_P(GameScenes, DeferredSceneTest,
                         ::testing::Values(SceneCase{"GamePlay", 9}, SceneCase{"ModeTwo", 5},
                                           SceneCase{"GamePlayNewP", 3}),
                         [](const auto& info) { return std::string(info.param.scene); });

// Poles in each level of the fixture: enough values for the level to wait,
// and, with a check record, to be read in outline.
constexpr int kPoles = 300;

// A small scene of two hidden levels, each large enough to wait.
class DeferredFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerAll();
        fs::create_directories(folder.path() / "scenes");
        writeLevel("L1", "");
        writeLevel("L2", "");
        cs::test::writeFile(folder.path() / "prefabs" / "box.json", R"({"name": "Box", "components": [{"type": "Recorder", "number": 1}]})");
        writeScene(R"("GameData/Levels/L2/Spot")");
    }
    // extra: appended to the level's children.
    void writeLevel(const std::string& name, const std::string& extra) const {
        std::string children;
        for (int i = 0; i < kPoles; ++i)
            children += R"({"name": "Pole)" + std::to_string(i) + R"(", "position": [1, 2, 3], "scale": 2},)";
        children += R"({"name": "Spot", "position": [5, 0, 7], "children": [{"name": "Mark"}]},)";
        children += R"({"name": "Crate", "components": [{"type": "Recorder", "target": "./Spot"}]},)";
        children += R"({"prefab": "prefabs/box", "name": "Boxed"})";
        children += extra;
        cs::test::writeFile(folder.path() / "levels" / (name + ".json"),
                            R"({"name": ")" + name + R"(", "active": false, "children": [)" + children + "]}");
    }
    void writeScene(const std::string& target) const {
        cs::test::writeFile(folder.path() / "scenes" / "T.json", R"({"objects": [
            {"name": "GameData", "children": [{"name": "Levels", "children": [
                {"prefab": "levels/L1"}, {"prefab": "levels/L2"}]}]},
            {"name": "Holder", "components": [{"type": "Recorder", "target": )" + target + R"(}]}]})");
    }
    const Recorder* holder(cs::Engine& engine) const { return engine.find("Holder")->get<Recorder>(); }

    cs::test::QuietLog quiet;
    cs::test::TempDir folder;
};

TEST_F(DeferredFixture, AReferenceIntoAHiddenLevelReachesTheObjectItShowsLater) {
    auto engine = makeEngine(true, folder.path());
    ASSERT_EQ(engine->loadSceneNow("T"), "");
    cs::SceneObject* spot = holder(*engine)->target;
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->path(), "GameData/Levels/L2/Spot");
    EXPECT_FLOAT_EQ(spot->position().z, 7.0f);
    cs::SceneObject* level = engine->find("GameData/Levels/L2");
    level->setActive(true);
    // Made in file order around the object made early, which keeps its identity.
    ASSERT_EQ(level->childCount(), kPoles + 3u);
    EXPECT_EQ(level->child(kPoles), spot);
    EXPECT_EQ(level->child(0)->name(), "Pole0");
    EXPECT_EQ(spot->childCount(), 1u);
    // The prefab inside the level resolves "./Spot" against the level.
    EXPECT_EQ(level->findChild("Crate")->get<Recorder>()->target, spot);
    EXPECT_TRUE(level->findChild("Crate")->get<Recorder>()->awoken());
}

TEST_F(DeferredFixture, LookingInsideAHiddenLevelMakesItWithoutWakingIt) {
    auto engine = makeEngine(true, folder.path());
    ASSERT_EQ(engine->loadSceneNow("T"), "");
    int madeAtLoad = 0;
    engine->forEachObject([&](cs::SceneObject& o) { madeAtLoad += o.path().rfind("GameData/Levels/L1/", 0) == 0; });
    EXPECT_EQ(madeAtLoad, 0);
    const cs::SceneObject* boxed = engine->find("GameData/Levels/L1/Boxed");
    ASSERT_NE(boxed, nullptr);
    EXPECT_FALSE(boxed->get<Recorder>()->awoken());
    EXPECT_EQ(boxed->get<Recorder>()->number, 1);
    EXPECT_EQ(engine->find("GameData/Levels/L1")->childCount(), kPoles + 3u);
}

struct BrokenCase {
    const char* label;
    const char* extra;   // appended to level L1's children
    const char* target;  // the holder's reference
    const char* error;   // a part of the load's message
};

class BrokenHiddenLevelTest : public DeferredFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenHiddenLevelTest, RefusesTheLoadWithItsMessage) {
    const BrokenCase& c = GetParam();
    auto engine = makeEngine(true, folder.path());
    // A first good load: the second must check the changed file again.
    ASSERT_EQ(engine->loadSceneNow("T"), "");
    writeLevel("L1", c.extra);
    writeScene(c.target);
    const std::string error = engine->loadSceneNow("T");
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // The scene on show stays as it was.
    EXPECT_NE(engine->find("GameData/Levels/L2"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenHiddenLevelTest,
    ::testing::Values(
        BrokenCase{"UnknownComponent", R"(,{"name": "Bad", "components": [{"type": "Nope"}]})", R"("Holder")",
                   "assets/levels/L1.json: object 'GameData/Levels/L1/Bad': unknown component 'Nope'"},
        BrokenCase{"BadFieldValue", R"(,{"name": "Bad", "components": [{"type": "Recorder", "number": "x"}]})",
                   R"("Holder")", "object 'GameData/Levels/L1/Bad', component 'Recorder', field 'number'"},
        BrokenCase{"BadReferenceInside", R"(,{"name": "Bad", "components": [{"type": "Recorder", "target": "./Nowhere"}]})",
                   R"("Holder")", "no object at './Nowhere'"},
        BrokenCase{"MissingPrefab", R"(,{"prefab": "prefabs/missing"})", R"("Holder")", "prefabs/missing"},
        BrokenCase{"UnknownKey", R"(,{"name": "Bad", "colour": 3})", R"("Holder")", "unknown key 'colour'"},
        BrokenCase{"ReferenceToNothing", "", R"("GameData/Levels/L2/Nowhere")", "no object at 'GameData/Levels/L2/Nowhere'"}),
    [](const auto& info) { return std::string(info.param.label); });

// Runs that share a check record beside their saved progress.
class CheckRecordTest : public DeferredFixture {
public:
    using DeferredFixture::folder;
    using DeferredFixture::writeLevel;
    using DeferredFixture::writeScene;
    fs::path recordFile() const { return userData.path() / "curbside" / "load-checks.json"; }
    // A run's first load of "T": its error, and how many Recorders it made
    // (a check makes one for each in a hidden level, on its stand-in).
    std::string firstLoad(int& made, std::unique_ptr<cs::Engine>* keep = nullptr) const {
        auto engine = makeEngine(true, folder.path(), recordFile());
        const int before = Recorder::made;
        std::string error = engine->loadSceneNow("T");
        made = Recorder::made - before;
        if (keep) *keep = std::move(engine);
        return error;
    }
protected:
    static std::vector<std::string> shownLevels(cs::Engine& engine) {
        for (const char* level : {"GameData/Levels/L1", "GameData/Levels/L2"}) engine.find(level)->setActive(true);
        engine.runFrame();
        return describeScene(engine);
    }

    cs::test::TempDir userData;
};

// The check's stand-ins of the two levels hold two Recorders each.
constexpr int kMadeByCheck = 4;

TEST_F(CheckRecordTest, ALaterRunSkipsTheCheckAndBuildsTheSameLevels) {
    int checked = 0, trusted = 0;
    std::unique_ptr<cs::Engine> first;
    ASSERT_EQ(firstLoad(checked, &first), "");
    ASSERT_TRUE(fs::exists(recordFile()));
    std::unique_ptr<cs::Engine> second;
    ASSERT_EQ(firstLoad(trusted, &second), "");
    EXPECT_EQ(checked - trusted, kMadeByCheck);
    EXPECT_EQ(shownLevels(*second), shownLevels(*first));
    EXPECT_EQ(holder(*second)->target, second->find("GameData/Levels/L2/Spot"));
}

// Files changed on disk between a load and the first show of a hidden
// level: under a record the level waits as its text and its prefabs are read
// when it is shown, and a first start, once its check has passed, must wait
// the same way. A prefab gone by then is named in the log and the rest is
// made; an edited prefab is read as it is then; an edited level shows as it
// was loaded.
struct ShowChange {
    const char* label;
    std::function<void(CheckRecordTest&)> change;
    const char* logged;  // a part of the logged line, or ""
    int boxedNumber;     // the Recorder number of "Boxed" when shown; 0 when it is left out
};

void PrintTo(const ShowChange& c, std::ostream* out) { *out << c.label; }

class ChangedBeforeFirstShowTest : public CheckRecordTest,
                                   public ::testing::WithParamInterface<std::tuple<bool, ShowChange>> {};

TEST_P(ChangedBeforeFirstShowTest, ShowsWhatALaterStartShows) {
    const auto& [laterStart, c] = GetParam();
    int made = 0;
    std::unique_ptr<cs::Engine> engine;
    if (laterStart) ASSERT_EQ(firstLoad(made), "");
    ASSERT_EQ(firstLoad(made, &engine), "");
    c.change(*this);
    cs::takeLogLines();
    cs::SceneObject* level = engine->find("GameData/Levels/L1");
    level->setActive(true);
    engine->runFrame();
    bool named = false;
    for (const auto& line : cs::takeLogLines())
        named |= line.find("building 'GameData/Levels/L1' failed") != std::string::npos &&
                 line.find(c.logged) != std::string::npos;
    EXPECT_EQ(named, *c.logged != '\0');
    EXPECT_NE(level->findChild("Pole0"), nullptr);
    EXPECT_EQ(level->findChild("New"), nullptr);
    const cs::SceneObject* boxed = level->findChild("Boxed");
    ASSERT_EQ(boxed != nullptr, c.boxedNumber != 0);
    if (boxed) EXPECT_EQ(boxed->get<Recorder>()->number, c.boxedNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedBeforeFirstShowTest,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(
            ShowChange{"PrefabGone", [](CheckRecordTest& t) { fs::remove(t.folder.path() / "prefabs" / "box.json"); },
                       "prefabs/box", 0},
            ShowChange{"PrefabEdited",
                       [](CheckRecordTest& t) {
                           cs::test::writeFile(t.folder.path() / "prefabs" / "box.json",
                                               R"({"name": "Box", "components": [{"type": "Recorder", "number": 2}]})");
                       },
                       "", 2},
            ShowChange{"LevelEdited", [](CheckRecordTest& t) { t.writeLevel("L1", R"(,{"name": "New"})"); }, "", 1})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "LaterStart" : "FirstStart") + std::get<1>(info.param).label;
    });

struct RecordChange {
    const char* label;
    std::function<void(CheckRecordTest&)> change;  // made between the recording run and the next
    const char* logged;                            // "" when nothing is worth a line
};

class RecordNotTrustedTest : public CheckRecordTest, public ::testing::WithParamInterface<RecordChange> {
public:
    void rewriteRecord(const std::function<std::string(std::string)>& edit) const {
        std::ifstream in(recordFile(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        cs::test::writeFile(recordFile(), edit(text));
    }
};

// Writes `with` over the start of the record's text value under `key`.
std::function<void(CheckRecordTest&)> overwriteValue(std::string key, std::string with) {
    return [key, with](CheckRecordTest& t) {
        static_cast<RecordNotTrustedTest&>(t).rewriteRecord([&](std::string text) {
            const std::string start = "\"" + key + "\": \"";
            return text.replace(text.find(start) + start.size(), 4, with);
        });
    };
}

TEST_P(RecordNotTrustedTest, ChecksInFullAndRecordsAgain) {
    int recording = 0, after = 0, next = 0;
    ASSERT_EQ(firstLoad(recording), "");
    GetParam().change(*this);
    cs::takeLogLines();
    ASSERT_EQ(firstLoad(after), "");
    EXPECT_EQ(after, recording);
    if (*GetParam().logged) {
        EXPECT_TRUE(cs::test::QuietLog::logged(GetParam().logged));
    }
    // What that load found is the new record.
    ASSERT_EQ(firstLoad(next), "");
    EXPECT_EQ(after - next, kMadeByCheck);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RecordNotTrustedTest,
    ::testing::Values(
        RecordChange{"LevelEdited", [](CheckRecordTest& t) { t.writeLevel("L1", R"(,{"name": "New"})"); }, ""},
        RecordChange{"PrefabInsideALevelEdited",
                     [](CheckRecordTest& t) {
                         cs::test::writeFile(t.folder.path() / "prefabs" / "box.json",
                                             R"({"name": "Box", "components": [{"type": "Recorder", "number": 2}]})");
                     },
                     ""},
        RecordChange{"SceneEdited", [](CheckRecordTest& t) { t.writeScene(R"("GameData/Levels/L1/Spot")"); }, ""},
        RecordChange{"Truncated",
                     [](CheckRecordTest& t) {
                         static_cast<RecordNotTrustedTest&>(t).rewriteRecord(
                             [](const std::string& text) { return text.substr(0, text.size() / 2); });
                     },
                     "cannot be read"},
        RecordChange{"NotJson", [](CheckRecordTest& t) { cs::test::writeFile(t.recordFile(), "\x01\x02 garbage"); },
                     "cannot be read"},
        RecordChange{"FarTooLarge",
                     [](CheckRecordTest& t) {
                         static_cast<RecordNotTrustedTest&>(t).rewriteRecord(
                             [](const std::string& text) { return text + std::string(5u << 20, ' '); });
                     },
                     "larger than any record"},
        RecordChange{"DigestDamaged", overwriteValue("scene", "zz"), "is damaged"},
        RecordChange{"AnotherBuild", overwriteValue("build", "00000000"), "another build"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CheckRecordTest, ALevelThatFailsItsCheckIsNeverRecorded) {
    int made = 0;
    ASSERT_EQ(firstLoad(made), "");
    writeLevel("L1", R"(,{"name": "Bad", "components": [{"type": "Nope"}]})");
    for (int run = 0; run < 2; ++run)
        EXPECT_NE(firstLoad(made).find("assets/levels/L1.json: object 'GameData/Levels/L1/Bad': unknown component 'Nope'"),
                  std::string::npos)
            << "run " << run;
}

// Runs killed between writing a new record and renaming it in leave their
// temporary files: an old one goes at the next run's first load, a fresh one
// may be another run's being written and stays, and so does what is not ours.
TEST_F(CheckRecordTest, OldTemporaryRecordsOfKilledRunsAreRemoved) {
    struct Leftover {
        const char* name;
        std::chrono::hours age;
        bool stays;
    };
    const std::vector<Leftover> files = {{"load-checks.json.tmp4242", std::chrono::hours(2), false},
                                         {"load-checks.json.tmp4343", std::chrono::hours(0), true},
                                         {"other.json.tmp4444", std::chrono::hours(2), true}};
    for (const Leftover& f : files) {
        cs::test::writeFile(recordFile().parent_path() / f.name, "{\"format\": 1");
        fs::last_write_time(recordFile().parent_path() / f.name, fs::file_time_type::clock::now() - f.age);
    }
    int made = 0;
    ASSERT_EQ(firstLoad(made), "");
    for (const Leftover& f : files) EXPECT_EQ(fs::exists(recordFile().parent_path() / f.name), f.stays) << f.name;
    EXPECT_TRUE(fs::exists(recordFile()));
}

TEST_F(CheckRecordTest, AFolderThatCannotBeWrittenMeansNoRecordAndOneLine) {
    // A file where the record's folder would be: nothing can be made there.
    cs::test::writeFile(userData.path() / "curbside", "");
    cs::test::writeFile(folder.path() / "scenes" / "U.json", R"({"objects": [{"name": "Levels", "children": [{"prefab": "levels/L1"}]}]})");
    auto engine = makeEngine(true, folder.path(), recordFile());
    cs::takeLogLines();
    ASSERT_EQ(engine->loadSceneNow("T"), "");
    ASSERT_EQ(engine->loadSceneNow("U"), "");
    int lines = 0;
    for (const auto& line : cs::takeLogLines()) lines += line.find("cannot be written") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // Nothing was kept: the next run checks again.
    int first = 0, second = 0;
    ASSERT_EQ(firstLoad(first), "");
    ASSERT_EQ(firstLoad(second), "");
    EXPECT_EQ(first, second);
}

}  // namespace
