// Text widths from the label font. One face per weight is resized for each
// request and widths are kept between frames, so a width must not depend on
// what was measured before it; and a missing font is reported, not fatal.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/window/TextCache.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace cs::test {
namespace {

const std::filesystem::path kFonts = std::filesystem::path(CURBSIDE_ASSET_DIR) / "fonts";

struct Request {
    const char* text;
    int pixelSize;
    bool bold;
};

// Sizes and weights alternate, as labels of a screen ask for them.
const Request kRequests[] = {
    {"LEVEL", 20, false}, {"LEVEL", 44, true},  {"TAP TO CHANGE GEAR", 16, true}, {"LEVEL", 20, true},
    {"17", 56, true},     {"LEVEL", 150, true}, {"km/h", 20, false},            {"17", 4, true},
    {"LEVEL", 44, true},  {"km/h", 400, false}, {"\u25C0", 64, true},            {"LEVEL", 20, false},
};

TEST(TextCacheTest, AWidthIsTheSameWhateverWasMeasuredBefore) {
    TextCache interleaved({kFonts});
    ASSERT_TRUE(interleaved.fontAvailable());
    for (int frame = 0; frame < 2; ++frame) {  // the second round comes from the kept widths
        for (const Request& r : kRequests) {
            TextCache fresh({kFonts});
            const int expected = fresh.measure(r.text, r.pixelSize, r.bold);
            EXPECT_GT(expected, 0) << r.text;
            EXPECT_EQ(interleaved.measure(r.text, r.pixelSize, r.bold), expected)
                << "'" << r.text << "' at " << r.pixelSize << " px" << (r.bold ? " bold" : "") << ", round " << frame;
        }
        interleaved.endFrame();
    }
}

TEST(TextCacheTest, WidthsFollowSizeAndWeight) {
    TextCache fonts({kFonts});
    const int small = fonts.measure("CONTROLS", 20, false);
    EXPECT_GT(fonts.measure("CONTROLS", 40, false), small * 3 / 2);
    EXPECT_GT(fonts.measure("CONTROLS", 20, true), small);
    EXPECT_EQ(fonts.measure("CONTROLS", 20, false), small);
}

TEST(TextCacheTest, AMissingFontIsReportedOnceAndMeasuresNothing) {
    TempDir empty;
    takeLogLines();
    setLogEcho(false);
    TextCache fonts({empty.path()});
    EXPECT_EQ(fonts.measure("LEVEL", 20, false), 0);
    EXPECT_EQ(fonts.measure("LEVEL", 30, true), 0);
    setLogEcho(true);
    EXPECT_FALSE(fonts.fontAvailable());
    const std::vector<std::string> errors = takeLogLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("DejaVuSans.ttf is missing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(empty.path().string()), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace cs::test
