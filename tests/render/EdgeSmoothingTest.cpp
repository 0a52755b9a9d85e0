// The edges of the 3D view smoothed in the window by the real game binary
// under Xvfb (Mesa's software renderer): a dark square turned by 30 degrees
// in front of a flat light wall, both unlit, so that every pixel is one of
// two colours unless something blended it.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "render/Picture.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using cs::test::Picture;
using cs::test::Rgb;
using nlohmann::json;

// An unlit colour of 0.8 reaches the screen as 0.8 * 255 = 204; the square's 0.1 gives 25.5, so 26
// here. Both must follow the materials in turnedSquareScene().
constexpr Rgb kWall{204, 204, 204};
constexpr Rgb kSquare{26, 26, 26};

// The roll turns the box about Z, the axis the camera looks along, so its front face stays flat to
// the screen and keeps its size.
json unlitBox(const std::string& name, const std::vector<double>& position, const std::vector<double>& size,
              double roll, const std::string& material) {
    return {{"name", name},
            {"position", position},
            {"rotation", {0, 0, roll}},
            {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}, {"size", size}, {"material", material}}}}};
}

json turnedSquareScene() {
    const json camera = {{"name", "Main Camera"},
                         {"position", {0, 0, -10}},
                         {"tag", "MainCamera"},
                         {"components", {{{"type", "Camera"}, {"fieldOfView", 50}, {"depth", 0}}}}};
    // The wall's near face is 29.5 units from the camera, where a 50 degree view is about 27.5
    // units high, so 200 units fill the picture and no sky adds a third colour.
    return {{"materials",
             {{"Sky", {{"shader", "sky"}, {"color", {0.2, 0.5, 0.9, 1}}}},
              {"Wall", {{"shader", "unlit"}, {"color", {0.8, 0.8, 0.8, 1}}}},
              {"Square", {{"shader", "unlit"}, {"color", {0.1, 0.1, 0.1, 1}}}}}},
            {"settings", {{"sky", "Sky"}}},
            {"objects",
             {camera, unlitBox("Wall", {0, 0, 20}, {200, 200, 1}, 0, "Wall"),
              unlitBox("Square", {0, 0, 0}, {4, 4, 1}, 30, "Square")}}};
}

// A tolerance of 3 per channel takes up rounding, such as that of 25.5.
bool near(Rgb c, Rgb want) { return std::abs(c.r - want.r) <= 3 && std::abs(c.g - want.g) <= 3 && std::abs(c.b - want.b) <= 3; }
// True for whatever is neither colour, so a stray third colour would count as well as a blend.
bool between(Rgb c) { return !near(c, kWall) && !near(c, kSquare); }

TEST(EdgeSmoothingTest, AHardEdgeGetsInBetweenShadesAndFlatAreasStayAsDrawn) {
    if (!cs::test::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed: no display to draw on";
    const cs::test::VirtualDisplay display;
    ASSERT_TRUE(display.ready()) << display.error();
    cs::test::TempDir temp;
    const fs::path dir = temp.path();
    fs::create_directories(dir / "scenes");
    // The temporary stream closes at the end of this statement, so the scene is complete on disk
    // before a game starts.
    std::ofstream(dir / "scenes" / "TurnedSquare.json") << turnedSquareScene().dump();
    struct Run {
        std::string setting, file;
    };
    const std::vector<Run> runs = {{"CURBSIDE_EDGE_SMOOTHING=0", "sharp.png"}, {"CURBSIDE_EDGE_SMOOTHING=1", "smoothed.png"}};
    for (const Run& run : runs) {
        // Each setting gets a fresh process; scene and prefs path are the same, so the pictures
        // can be compared pixel for pixel.
        cs::test::ChildProcess game(display.command({run.setting}, {CURBSIDE_BINARY, "--automate", "--prefs",
                                                                    (dir / "prefs.db").string(), "--assets",
                                                                    dir.string(), "--scene", "TurnedSquare"}));
        ASSERT_TRUE(game.running());
        ASSERT_EQ(game.command({{"cmd", "frames"}, {"n", 5}})["ok"], true);
        ASSERT_EQ(game.command({{"cmd", "screenshot"}, {"path", (dir / run.file).string()}})["ok"], true);
        game.command({{"cmd", "quit"}});
        EXPECT_EQ(game.wait(), 0);
    }
    const Picture sharp(dir / "sharp.png"), smoothed(dir / "smoothed.png");
    ASSERT_TRUE(sharp.loaded());
    ASSERT_TRUE(smoothed.loaded());
    // The square and the wall as drawn: two colours only.
    ASSERT_TRUE(near(sharp.at(640, 360), kSquare));
    // These two samples show that the scene was really drawn; on a blank picture the counts below
    // would mean nothing.
    ASSERT_TRUE(near(sharp.at(100, 100), kWall));
    // Round the square, where its edges run.
    const int x0 = 340, y0 = 60, x1 = 940, y1 = 660;
    EXPECT_LT(sharp.count(x0, y0, x1, y1, between), 20) << "the square is drawn with hard edges";
    // Each side of the square is about 325 pixels long, some 1300 in all, so 600 asks for blending
    // along a good part of the outline.
    EXPECT_GT(smoothed.count(x0, y0, x1, y1, between), 600) << "its edges got shades between the two colours";
    // Well inside the square and out on the wall: pixel for pixel as drawn.
    struct Area {
        const char* what;
        int x0, y0, x1, y1;
    };
    // The square's sides run about 160 pixels from the centre (640, 360) and its corners reach
    // about 220 pixels to each side, so all three areas lie well clear of an edge.
    for (const Area& a : {Area{"inside the square", 600, 320, 680, 400}, Area{"the wall, left", 20, 20, 300, 700},
                          Area{"the wall, right", 980, 20, 1260, 700}}) {
        int changed = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) {
                const Rgb p = sharp.at(x, y), q = smoothed.at(x, y);
                // Compared exactly, without the tolerance of near(): smoothing may not shift a
                // flat colour by even one step.
                changed += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
            }
        EXPECT_EQ(changed, 0) << a.what;
    }
}

}  // namespace
