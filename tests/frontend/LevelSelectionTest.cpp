// The level lists: marks from the completion keys, the unlock counters and
// the loading pauses of the three kinds of level.
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>

#include "FrontendFixture.h"
#include "game/frontend/LevelController.h"

namespace cs::test {
namespace {

// Drives the level selection scene through its buttons and saved values. Most tests write
// preferences first, load the scene, and then compare buttons as Look values or step time to see
// when the overlay, the banner and the next scene appear. Preferences have to be set before the
// load for the marks to follow them. The static flag LevelController::Mode2 is shared by all
// tests, so the fixture clears it after each one. One test runs on a copy of the asset folder that
// lacks the level scenes.
const std::string UI = "Canvas/";

// The look of one level button.
struct Look {
    std::string label;
    bool lock;
    bool mark;
    bool interactable;
    bool operator==(const Look&) const = default;
};
// Lets GoogleTest print a readable Look when a comparison fails. It has to stay in the namespace
// of Look to be found.
std::ostream& operator<<(std::ostream& os, const Look& l) {
    return os << "{" << l.label << ", lock " << l.lock << ", mark " << l.mark << ", interactable " << l.interactable << "}";
}
// The values follow the field order: label, lock, mark, interactable.
const Look kOpenFirst{"Let's Play", false, true, true};
const Look kLocked{"Locked", true, false, false};
// A completed level stays playable but has handed its mark on to the next level.
const Look kCompleted{"Completed", false, false, true};
const Look kCompletedLast{"Completed", false, true, true};  // the last level has no successor to pass its mark to
// Has the same values as kOpenFirst, so a comparison cannot tell the two apart; the second name is
// for reading the tables.
const Look kNext{"Let's Play", false, true, true};

class LevelSelectionTest : public FrontendFixture {
protected:
    void TearDown() override {
        // Static, so it outlives the engine of a test and would leak into the next one in the same
        // process.
        LevelController::Mode2 = false;
        FrontendFixture::TearDown();
    }
    // Reads the parts of a button by child position: 1 is the lock, 2 the label, 3 the mark.
    // Reordering the children in the scene breaks this helper. activeSelf looks at the object's
    // own flag, so a level can be read while its list is hidden behind another tab.
    Look look(const std::string& list, int level) {
        SceneObject& b = object(UI + list + "/Level" + std::to_string(level));
        return {b.child(2)->get<Label>()->text(), b.child(1)->activeSelf(), b.child(3)->activeSelf(),
                b.get<Button>()->interactable()};
    }
};

// With nothing saved, loading the scene writes both counters as 1. The three lists then show level
// 1 open and the rest locked, up to level 20 for parking and mode two and level 30 for the route.
TEST_F(LevelSelectionTest, FirstRunCreatesTheUnlockCountersAndChangesNoMark) {
    load("LevelSelection");
    EXPECT_EQ(prefs().getInt("ModeOneLevelOpen"), 1);
    EXPECT_EQ(prefs().getInt("ModetwoLevelOpen"), 1);
    EXPECT_EQ(look("ParkingList", 1), kOpenFirst);
    for (int n = 2; n <= 20; ++n) EXPECT_EQ(look("ParkingList", n), kLocked) << n;
    EXPECT_EQ(look("RouteList", 1), kOpenFirst);
    for (int n = 2; n <= 30; ++n) EXPECT_EQ(look("RouteList", n), kLocked) << n;
    EXPECT_EQ(look("ModeTwoList", 1), kOpenFirst);
    for (int n = 2; n <= 20; ++n) EXPECT_EQ(look("ModeTwoList", n), kLocked) << n;
}

// Mode two has only its counter: levels below it are done, the level at it
// is next, the levels above it are locked. A damaged counter is clamped.
TEST_F(LevelSelectionTest, TheModeTwoCounterOpensTheModeTwoLevels) {
    struct Case {
        int saved;
        std::map<int, Look> expected;  // level -> look
        bool warns;
    };
    // With 5 saved, levels 1 to 4 are completed, 5 is next and 6 upwards are locked. 57 is treated
    // as 20, so 19 is completed and 20 is next; -3 is treated as 1, which looks like a first run.
    const Case cases[] = {
        {1, {{1, kOpenFirst}, {2, kLocked}, {20, kLocked}}, false},
        {5, {{1, kCompleted}, {4, kCompleted}, {5, kNext}, {6, kLocked}, {20, kLocked}}, false},
        {20, {{1, kCompleted}, {19, kCompleted}, {20, kNext}}, false},
        {57, {{19, kCompleted}, {20, kNext}}, true},
        {-3, {{1, kOpenFirst}, {2, kLocked}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Saved values do not survive restart, so it has to come before setInt, and setInt before
        // the load that reads the counter.
        restart();
        prefs().setInt("ModetwoLevelOpen", c.saved);
        load("LevelSelection");
        for (const auto& [level, expected] : c.expected) EXPECT_EQ(look("ModeTwoList", level), expected) << level;
        // Works both ways: a damaged counter must be logged and a good one must not be.
        EXPECT_EQ(logged("ModetwoLevelOpen " + std::to_string(c.saved)), c.warns);
        EXPECT_EQ(prefs().getInt("ModetwoLevelOpen"), c.saved) << "the saved counter is left as it was";
    }
    // The parking list does not follow the mode-two counter.
    EXPECT_EQ(look("ParkingList", 2), kLocked);
}

// The counterpart of the first run: counters that already exist must not be reset to 1 when the
// scene opens.
TEST_F(LevelSelectionTest, ExistingUnlockCountersAreKept) {
    prefs().setInt("ModeOneLevelOpen", 7);
    prefs().setInt("ModetwoLevelOpen", 3);
    load("LevelSelection");
    EXPECT_EQ(prefs().getInt("ModeOneLevelOpen"), 7);
    EXPECT_EQ(prefs().getInt("ModetwoLevelOpen"), 3);
}

TEST_F(LevelSelectionTest, CompletionKeysMarkLevels) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        // Levels that are not listed here are not checked.
        std::map<std::pair<std::string, int>, Look> expected;  // (list, level) -> look; others as in the scene
    };
    const std::string P = "ParkingList", R = "RouteList";
    // Parking level n uses the key "Lv" + n and route level n uses "Lv01" + n, so Lv11 is parking
    // 11 while Lv011 is route 1 and Lv0111 is route 11. A key sets its own level to "Completed"
    // and opens the one after it. It does not lift its own lock: with Lv3 alone, level 3 reads
    // "Completed" but stays locked, level 4 opens, and level 2 remains locked.
    const std::vector<Case> cases = {
        {"level 1", {"Lv1"}, {{{P, 1}, kCompleted}, {{P, 2}, kNext}, {{P, 3}, kLocked}}},
        {"levels 1 and 2", {"Lv1", "Lv2"}, {{{P, 1}, kCompleted}, {{P, 2}, kCompleted}, {{P, 3}, kNext}, {{P, 4}, kLocked}}},
        {"level 3 without level 2",
         {"Lv3"},
         {{{P, 1}, kOpenFirst}, {{P, 2}, kLocked}, {{P, 3}, {"Completed", true, false, false}}, {{P, 4}, kNext}, {{P, 5}, kLocked}}},
        {"level 20 only", {"Lv20", "Lv011"}, {{{P, 19}, kLocked}, {{P, 20}, {"Completed", true, false, false}}, {{R, 1}, kCompleted}, {{R, 2}, kNext}}},
        {"all 20 levels", {}, {{{P, 19}, kCompleted}, {{P, 20}, kCompletedLast}}},
        {"route 1 and 11 keys", {"Lv011", "Lv0111"},
         {{{R, 1}, kCompleted}, {{R, 2}, kNext}, {{R, 11}, {"Completed", true, false, false}}, {{R, 12}, kNext}, {{P, 1}, kOpenFirst}, {{P, 2}, kLocked}}},
        {"route 30", {"Lv0130"}, {{{R, 30}, {"Completed", true, false, false}}, {{R, 29}, kLocked}}},
        {"parking keys never open route levels", {"Lv1", "Lv11"}, {{{R, 2}, kLocked}, {{R, 12}, kLocked}}},
        {"a value other than 1 is not completion", {}, {{{P, 1}, kOpenFirst}, {{P, 2}, kLocked}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        for (const char* key : c.keys) prefs().setInt(key, 1);
        // This row gets its keys from a loop chosen by the row's name, as does the row with the
        // value 2 below. Renaming either row means changing the string here as well.
        if (std::string(c.name) == "all 20 levels")
            for (int n = 1; n <= 20; ++n) prefs().setInt("Lv" + std::to_string(n), 1);
        if (std::string(c.name) == "a value other than 1 is not completion") prefs().setInt("Lv1", 2);
        load("LevelSelection");
        for (const auto& [where, expected] : c.expected)
            EXPECT_EQ(look(where.first, where.second), expected) << where.first << " level " << where.second;
    }
}

TEST_F(LevelSelectionTest, AParkingLevelStoresItsNumberThenLoadsAfterTheBannerPause) {
    load("Splash");  // ads set up
    load("LevelSelection");
    ASSERT_TRUE(press(UI + "ParkingList/Level1"));
    EXPECT_EQ(prefs().getInt("CurrentLevel"), 1);
    EXPECT_TRUE(shown(UI + "LoadingPanel"));
    // The checks bracket the two pauses. The banner is absent at 0.15 s and present at 0.25 s; the
    // list is still there at 2.15 s and the level has loaded by 2.25 s.
    seconds(0.15);
    EXPECT_FALSE(banner(BannerCorner::BottomLeft));
    seconds(0.1);
    EXPECT_TRUE(banner(BannerCorner::BottomLeft));
    seconds(1.9);  // 2.15 s
    EXPECT_EQ(scene(), "LevelSelection");
    seconds(0.1);
    EXPECT_EQ(scene(), "GamePlay");
}

// The game's assets with some scenes left out: the rest are links to the real
// files, so the folder follows the game's own scenes as they change.
class AssetsWithout {
public:
    // Builds the folder in two steps. Top-level entries other than scenes become links, while
    // scenes is made as a real directory so that single files can be left out of it. Names are
    // compared whole and without extension, so leaving out GamePlay does not drop GamePlayNewP as
    // well.
    explicit AssetsWithout(std::initializer_list<std::string> missing) {
        namespace fs = std::filesystem;
        const fs::path assets = CURBSIDE_ASSET_DIR;
        const fs::path& root = dir_.path();
        for (const auto& entry : fs::directory_iterator(assets))
            if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        fs::create_directory(root / "scenes");
        for (const auto& entry : fs::directory_iterator(assets / "scenes")) {
            const std::string scene = entry.path().stem().string();
            if (std::find(missing.begin(), missing.end(), scene) == missing.end())
                fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
        }
    }
    // A reference into dir_, valid only as long as this object lives.
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

TEST_F(LevelSelectionTest, AMissingLevelSceneLeavesThePlayerOnTheListWithALogLine) {
    const AssetsWithout assets{"GamePlay", "GamePlayNewP", "ModeTwo"};
    EngineOptions options;
    options.assetDir = assets.path();
    startEngine(std::move(options));
    struct Case {
        const char* tab;
        const char* button;
        const char* sceneName;
        // Longer than the pause of that kind of level: 2.3 s against at most 2.25 s for parking,
        // 3.1 s against at most 3.05 s for mode two. A shorter wait would pass before the load was
        // even tried.
        double wait;
    };
    const Case cases[] = {{"ParkingTab", "ParkingList/Level1", "GamePlay", 2.3},
                          {"RouteTab", "RouteList/Level1", "GamePlayNewP", 2.3},
                          {"ModeTwoTab", "ModeTwoList/Level1", "ModeTwo", 3.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Guards the test itself: if the scene did exist, the checks below would be about a normal
        // load.
        ASSERT_FALSE(engine->sceneExists(c.sceneName));
        load("LevelSelection");
        ASSERT_TRUE(press(UI + c.tab));
        ASSERT_TRUE(press(UI + c.button));
        seconds(c.wait);
        EXPECT_EQ(scene(), "LevelSelection");
        // The overlay has to go away again, or it would stay over a list that the player still
        // needs.
        EXPECT_FALSE(shown(UI + "LoadingPanel"));
        EXPECT_TRUE(logged(std::string("scene '") + c.sceneName + "' is not in this build"));
        EXPECT_TRUE(press(UI + c.button)) << "the list still answers";
    }
}

TEST_F(LevelSelectionTest, ModeTwoShowsTheOverlayOnlyAfterOneSecond) {
    // Opens level 4, which would otherwise be locked and refuse the press.
    prefs().setInt("ModetwoLevelOpen", 4);
    load("LevelSelection");
    ASSERT_TRUE(press(UI + "ModeTwoTab"));
    ASSERT_TRUE(press(UI + "ModeTwoList/Level4"));
    EXPECT_EQ(prefs().getInt("ModeTwoLevel"), 4);
    EXPECT_FALSE(shown(UI + "LoadingPanel"));
    // The overlay is hidden at 0.95 s and shown at 1.05 s. The scene is unchanged at 2.95 s and
    // replaced by 3.05 s, so the whole wait is about three seconds, one of them without the
    // overlay.
    seconds(0.95);
    EXPECT_FALSE(shown(UI + "LoadingPanel"));
    seconds(0.1);
    EXPECT_TRUE(shown(UI + "LoadingPanel"));
    seconds(1.9);  // 2.95 s
    EXPECT_EQ(scene(), "LevelSelection");
    seconds(0.1);
    EXPECT_EQ(scene(), "ModeTwo");
}

TEST_F(LevelSelectionTest, ALockedModeTwoLevelCannotBePressed) {
    prefs().setInt("ModetwoLevelOpen", 2);
    load("LevelSelection");
    ASSERT_TRUE(press(UI + "ModeTwoTab"));
    EXPECT_FALSE(press(UI + "ModeTwoList/Level3"));
    // Asking for the type tells a key that was never written from one that holds 0.
    EXPECT_EQ(prefs().typeOf("ModeTwoLevel"), PrefType::Absent);
    EXPECT_TRUE(press(UI + "ModeTwoList/Level2"));
    EXPECT_EQ(prefs().getInt("ModeTwoLevel"), 2);
}

TEST_F(LevelSelectionTest, ARouteLevelAndContinueMarkTheRouteMode) {
    load("LevelSelection");
    EXPECT_FALSE(LevelController::Mode2);
    ASSERT_TRUE(press(UI + "RouteTab"));
    ASSERT_TRUE(press(UI + "RouteList/Level1"));
    EXPECT_EQ(prefs().getInt("CurrentLevelP"), 1);

    // Starts again without the CurrentLevelP stored by the first half, so that its absence below
    // shows that Continue writes no level number. Mode2 is checked for true only after Continue.
    restart();
    load("LevelSelection");
    ASSERT_TRUE(press(UI + "RouteTab"));
    ASSERT_TRUE(press(UI + "RouteList/Continue"));
    EXPECT_TRUE(LevelController::Mode2);
    EXPECT_EQ(prefs().typeOf("CurrentLevelP"), PrefType::Absent);
    EXPECT_TRUE(shown(UI + "LoadingPanel"));
}

// Sets up the opposite of each expected result before the scene opens: the flag is on, time stands
// still and both sounds are saved as off. A saved 1.0 means silent, hence the expected volume of
// 0.
TEST_F(LevelSelectionTest, OpeningClearsTheRouteFlagAppliesSettingsAndUnfreezes) {
    LevelController::Mode2 = true;
    prefs().setFloat("music", 1.0f);
    prefs().setFloat("sound", 1.0f);
    load("MainMenu");  // brings the music object along
    engine->setTimeScale(0.0f);
    load("LevelSelection");
    EXPECT_FALSE(LevelController::Mode2);
    EXPECT_FLOAT_EQ(engine->findWithTag("bgmusic")->get<AudioSource>()->volume(), 0.0f);
    EXPECT_FLOAT_EQ(volume("Click"), 0.0f);
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
}

TEST_F(LevelSelectionTest, TabsSwitchTheListsAndBackGoesToTheGarage) {
    load("LevelSelection");
    EXPECT_TRUE(shown(UI + "ParkingList"));
    ASSERT_TRUE(press(UI + "RouteTab"));
    EXPECT_TRUE(shown(UI + "RouteList"));
    EXPECT_FALSE(shown(UI + "ParkingList"));
    EXPECT_TRUE(shown(UI + "RouteTab/Selected"));
    EXPECT_FALSE(shown(UI + "ParkingTab/Selected"));
    ASSERT_TRUE(press(UI + "ModeTwoTab"));
    EXPECT_TRUE(shown(UI + "ModeTwoList"));
    EXPECT_FALSE(shown(UI + "RouteList"));
    ASSERT_TRUE(press(UI + "Back"));
    // The change of scene is not immediate; it shows after the next frame.
    frames(1);
    EXPECT_EQ(scene(), "carselection");
}

}  // namespace
}  // namespace cs::test
