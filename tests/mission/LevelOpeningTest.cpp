// Opening a level: the countdown timeline, the settings applied, and the
// fallback for saved numbers that do not fit the scene.
#include "MissionFixture.h"

#include "platform/Ads.h"
#include "platform/Vehicle.h"

namespace mission::test {
namespace {

using Opening = MissionFixture;

// Plays level 3 with vehicle 1, a pair away from the defaults, so that neither the level label nor
// the start marker can come out right by falling back to level 1 and vehicle 0.
TEST_F(Opening, FreshLevelCountsDownAndReleasesTheVehicleOnItsStartMarker) {
    openLevel(3, 1);
    EXPECT_EQ(text("UI/Accident"), "X3");
    EXPECT_EQ(text("UI/LevelNo"), "3");
    EXPECT_TRUE(shown("Levels/L3"));
    EXPECT_FALSE(shown("Levels/L1"));
    EXPECT_TRUE(shown("GameData"));
    EXPECT_TRUE(shown("UI/Chance"));
    EXPECT_EQ(skyName(), "SkyDrive");

    // The release is due 4 s in. Looking at 3.95 and again at 4.05 pins it between the two samples
    // without depending on the exact frame.
    runUntil(3.95);
    EXPECT_FALSE(shown("Vehicles/Car1"));
    EXPECT_TRUE(shown("UI/Chance"));
    EXPECT_TRUE(shown("UI/Chance/Go"));
    EXPECT_FALSE(shown("UI/Hud"));

    runUntil(4.05);
    // The sizes are asserted first because the lines after them index into the lists. The first
    // count is due exactly at time 0; the later sounds fall on whichever frame passes the second,
    // hence the 0.02 s of slack.
    ASSERT_EQ(plays("Count").size(), 3u);
    EXPECT_NEAR(plays("Count")[0], 0.0, 1e-9);
    EXPECT_NEAR(plays("Count")[1], 1.0, 0.02);
    EXPECT_NEAR(plays("Count")[2], 2.0, 0.02);
    ASSERT_EQ(plays("Go").size(), 1u);
    EXPECT_NEAR(plays("Go")[0], 3.0, 0.02);

    EXPECT_TRUE(shown("Vehicles/Car1"));
    EXPECT_FALSE(frozen(1));
    EXPECT_FALSE(shown("Vehicles/Car0"));
    expectOn(car(1), "Starts/S3");
    EXPECT_FALSE(shown("UI/Chance"));
    EXPECT_FALSE(shown("UI/Chance/Go"));
    // Text3 counts as shown while its parent UI/Chance is hidden, so this looks at the label's own
    // state: the countdown has put its first label back.
    EXPECT_TRUE(shown("UI/Chance/Text3"));
    EXPECT_TRUE(shown("UI/Hud"));
}

TEST_F(Opening, CountdownLabelsChangeOncePerSecond) {
    openLevel(1);
    const struct { double time; const char* showing; } steps[] = {
        {0.5, "Text3"}, {1.5, "Text2"}, {2.5, "Text1"}, {3.5, "Go"}};
    // The times are absolute and must rise, as one opened level runs through all four steps.
    for (const auto& step : steps) {
        runUntil(step.time);
        // Every label is checked at every step, so an old label left on beside the new one fails
        // as well.
        for (const char* label : {"Text3", "Text2", "Text1", "Go"})
            EXPECT_EQ(shown(std::string("UI/Chance/") + label), std::string(label) == step.showing)
                << label << " at " << step.time << " s";
    }
}

TEST_F(Opening, TheDrivingSkyTurnsWithTime) {
    openLevel(1);
    runUntil(2.5);
    const cs::Material* sky = engine->render().sky();
    ASSERT_NE(sky, nullptr);
    // The angle grows by one per second: 2.5 s gives about 2.5.
    EXPECT_NEAR(sky->getFloat("_Rotation"), 2.5f, 0.05f);
}

TEST_F(Opening, AppliesMusicSoundAndControlSettings) {
    // The stored music and sound values work backwards: 0 means on and 1 means off. Music that is
    // on plays at 0.2, not at full volume.
    const struct {
        const char* name;
        float music, sound;
        int control;
        float musicVolume, collisionVolume;
        cs::ControlType type;
    } cases[] = {
        {"nothing stored", 0, 0, 0, 0.2f, 1.0f, cs::ControlType::TouchButtons},
        {"music off", 1, 0, 0, 0.0f, 1.0f, cs::ControlType::TouchButtons},
        {"sound off", 0, 1, 0, 0.2f, 0.0f, cs::ControlType::TouchButtons},
        {"steering wheel", 0, 0, 1, 0.2f, 1.0f, cs::ControlType::SteeringWheel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->prefs().setFloat("music", c.music);
        engine->prefs().setFloat("sound", c.sound);
        engine->prefs().setInt("control", c.control);
        // Starts from the opposite layout, so the expected one can only come from opening the
        // level and not from the case before.
        engine->drivingControls().setControlType(c.type == cs::ControlType::TouchButtons
                                                     ? cs::ControlType::SteeringWheel
                                                     : cs::ControlType::TouchButtons);
        openLevel(1);
        EXPECT_FLOAT_EQ(volume("Music"), c.musicVolume);
        EXPECT_FLOAT_EQ(volume("Sounds/Collision"), c.collisionVolume);
        EXPECT_EQ(engine->drivingControls().controlType(), c.type);
        // Compares addresses: the manager must hold the Music object of the scene just opened, not
        // one from an earlier case.
        EXPECT_EQ(gm().bgmusicsource, &at("Music"));
    }
}

TEST_F(Opening, HidesTheBottomBanners) {
    // Both banners are put up first, otherwise finding them hidden would prove nothing.
    engine->ads().showBanner(cs::BannerCorner::BottomLeft);
    engine->ads().showBanner(cs::BannerCorner::BottomRight);
    openLevel(1);
    EXPECT_FALSE(engine->ads().bannerVisible(cs::BannerCorner::BottomLeft));
    EXPECT_FALSE(engine->ads().bannerVisible(cs::BannerCorner::BottomRight));
}

TEST_F(Opening, SavedNumbersThatDoNotFitFallBackToLevelOneAndVehicleZero) {
    // Level and vehicle fall back separately: saved level 2 with vehicle 6 keeps level 2 and only
    // swaps the vehicle for 0.
    const struct { int savedLevel, savedVehicle, level, vehicle; const char* reported; } cases[] = {
        {0, 0, 1, 0, "CurrentLevel 0"},
        {21, 1, 1, 1, "CurrentLevel 21"},
        {-4, 1, 1, 1, "CurrentLevel -4"},
        {2, 6, 2, 0, "vehicle 6"},
        {1, -1, 1, 0, "vehicle -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        // Empties the log before opening, so the count below covers this case alone.
        cs::takeLogLines();
        openLevel(c.savedLevel, c.savedVehicle);
        // The vehicle is not shown until the countdown ends at 4 s.
        runFor(4.1);
        const int level = c.level;
        const int vehicle = c.vehicle;
        EXPECT_EQ(text("UI/LevelNo"), std::to_string(level));
        EXPECT_TRUE(shown("Levels/L" + std::to_string(level)));
        EXPECT_TRUE(shown("Vehicles/Car" + std::to_string(vehicle)));
        expectOn(car(vehicle), "Starts/S" + std::to_string(level));
        const auto lines = cs::takeLogLines();
        const auto reports = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(c.reported) != std::string::npos;
        });
        EXPECT_EQ(reports, 1) << "one log line naming the bad value";
    }
}

}  // namespace
}  // namespace mission::test
