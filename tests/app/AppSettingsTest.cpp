// The package identifier comes from assets/settings/app.json; any fault in
// that file is a warning naming the file, and the default stands in.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "engine/app/DesktopApp.h"
#include "platform/Log.h"

namespace {

// Checks how the package identifier is read, first from the shipped assets and then from a table
// of good and faulty files. The shipped value is asked for through both the settings reader and
// the app services, which must agree. Each table row is checked twice: by the identifier returned
// and by what was logged during that read.
TEST(AppSettings, TheShippedFileNamesTheGame) {
    EXPECT_EQ(cs::readAppSettings(cs::appSettingsPath(CURBSIDE_ASSET_DIR)).packageId, "com.curbside.parking");
    EXPECT_EQ(cs::makeAppServices(CURBSIDE_ASSET_DIR, true)->packageId(), "com.curbside.parking");
}

TEST(AppSettings, AFaultyFileFallsBackToTheDefaultWithAWarning) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        const char* packageId;
        const char* warning;  // "" : no warning expected
    };
    // The last column is a fragment of the warning. A package name needs at least two parts joined
    // by dots, none empty or starting with a digit: "org.x.y_z2" passes, while "curbside",
    // "com..x" and "com.1x" do not.
    const std::vector<Case> cases = {
        {"good", R"({"packageId": "com.example.other"})", "com.example.other", ""},
        {"extra keys are fine", R"({"packageId": "org.x.y_z2", "note": 1})", "org.x.y_z2", ""},
        {"missing", nullptr, cs::kDefaultPackageId, "cannot be read"},
        {"not json", "{packageId: com.x}", cs::kDefaultPackageId, "not valid JSON"},
        {"empty", "", cs::kDefaultPackageId, "not valid JSON"},
        {"array", R"(["com.x.y"])", cs::kDefaultPackageId, "not a JSON object"},
        {"no key", R"({"package": "com.x.y"})", cs::kDefaultPackageId, "no \"packageId\""},
        {"number", R"({"packageId": 42})", cs::kDefaultPackageId, "not a text"},
        {"one part", R"({"packageId": "curbside"})", cs::kDefaultPackageId, "not a package name"},
        {"digit first", R"({"packageId": "com.1x"})", cs::kDefaultPackageId, "not a package name"},
        {"shell text", R"({"packageId": "com.x;rm -rf"})", cs::kDefaultPackageId, "not a package name"},
        {"empty part", R"({"packageId": "com..x"})", cs::kDefaultPackageId, "not a package name"},
    };
    const cs::test::QuietLog quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row keeps an earlier row's file from being read by the "missing"
        // row, which writes none.
        cs::test::TempDir dir;
        const auto file = cs::appSettingsPath(dir.path());
        if (c.text) cs::test::writeFile(file, c.text);
        // Throws away earlier lines, so those taken after the read belong to this row alone.
        cs::takeLogLines();
        EXPECT_EQ(cs::readAppSettings(file).packageId, c.packageId);
        const auto lines = cs::takeLogLines();
        if (*c.warning == '\0') {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // Exactly one warning per fault. This has to be an ASSERT, because lines[0] below does not
        // exist when nothing was logged.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.warning), std::string::npos) << lines[0];
    }
}

}  // namespace
