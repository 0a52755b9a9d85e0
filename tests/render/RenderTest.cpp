// The real game binary draws a small scene in a window under Xvfb (Mesa's
// software renderer); its screenshots are checked by pixel: the sky and its
// turning, an object of known colour, a label's text and a corner banner.
#include <stdlib.h>

#include <algorithm>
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
using nlohmann::json;

using cs::test::Picture;
using cs::test::Rgb;

double meanDifference(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    double total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return total / ((x1 - x0) * (y1 - y0) * 3.0);
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cs::test::VirtualDisplay::available())
            GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb): no display to draw on";
        display_ = std::make_unique<cs::test::VirtualDisplay>();
        ASSERT_TRUE(display_->ready()) << display_->error();
        dir_ = temp_.path();
        fs::create_directories(dir_ / "scenes");
        std::ifstream in(fs::path(CURBSIDE_TEST_DATA) / "render" / "scenes" / "RenderTest.json");
        json scene = json::parse(in);
        // A magenta bar 240 by 16 centred at (1100, 420), rolled by -45
        // degrees: on screen it runs from top left to bottom right.
        for (json& o : scene["objects"])
            if (o["name"] == "HUD")
                o["children"].push_back({{"name", "TurnedBar"},
                                         {"rotation", {0, 0, -45}},
                                         {"components",
                                          {{{"type", "UiRect"}, {"anchorMin", {1, 1}}, {"anchorMax", {1, 1}},
                                            {"offsetMin", {-300, -428}}, {"offsetMax", {-60, -412}}},
                                           {{"type", "Image"}, {"color", {1, 0, 1, 1}}}}}});
        // The same scene twice: the second with its sky turned by 90 degrees.
        std::ofstream(dir_ / "scenes" / "RenderTest.json") << scene.dump();
        json turned = scene;
        turned["materials"]["Sky"]["floats"]["_Rotation"] = 90;
        std::ofstream(dir_ / "scenes" / "RenderTestTurned.json") << turned.dump();
        // Without what changes by itself from frame to frame (the mirror's
        // camera, the confetti), so that the UI over it stays the same.
        json still = scene;
        json kept = json::array();
        for (const json& o : still["objects"])
            if (o["name"] != "Mirror Camera" && o["name"] != "Confetti") kept.push_back(o);
        still["objects"] = kept;
        std::ofstream(dir_ / "scenes" / "RenderTestStill.json") << still.dump();
    }
    std::unique_ptr<cs::test::ChildProcess> startGame(const std::string& scene = "RenderTest",
                                                      const std::string& setting = "CURBSIDE_EDGE_SMOOTHING=0") {
        return std::make_unique<cs::test::ChildProcess>(
            display_->command({setting}, {CURBSIDE_BINARY, "--automate", "--prefs", (dir_ / "prefs.db").string(),
                                          "--assets", dir_.string(), "--scene", scene}));
    }
    // A screenshot of the scene after a few frames on the software profile
    // (shots[0]) and on the full one (shots[1]).
    void shootOnBothProfiles(const std::string& scene, std::vector<Picture>& shots) {
        for (const std::string profile : {"CURBSIDE_SOFTWARE_PROFILE=1", "CURBSIDE_SOFTWARE_PROFILE=0"}) {
            auto game = startGame(scene, profile);
            ASSERT_TRUE(game->running());
            ASSERT_EQ(game->command({{"cmd", "frames"}, {"n", 5}})["ok"], true);
            const fs::path path = dir_ / (scene + (profile.back() == '1' ? "-software.png" : "-full.png"));
            ASSERT_EQ(game->command({{"cmd", "screenshot"}, {"path", path.string()}})["ok"], true);
            game->command({{"cmd", "quit"}});
            EXPECT_EQ(game->wait(), 0);
            shots.emplace_back(path);
            ASSERT_TRUE(shots.back().loaded());
        }
    }
    // Each row (give or take half rows) is green ground, of the same shade
    // on both profiles.
    static void expectGreenGroundAlike(const std::vector<Picture>& shots, const std::vector<int>& rows, int half) {
        for (const int y : rows) {
            const Rgb soft = shots[0].mean(440, y - half, 840, y + half), full = shots[1].mean(440, y - half, 840, y + half);
            EXPECT_GT(full.g, full.r + 20) << "row " << y << " is not the green ground";
            EXPECT_NEAR(soft.r, full.r, 4) << "row " << y;
            EXPECT_NEAR(soft.g, full.g, 4) << "row " << y;
            EXPECT_NEAR(soft.b, full.b, 4) << "row " << y;
        }
    }
    cs::test::TempDir temp_;
    fs::path dir_;
    std::unique_ptr<cs::test::VirtualDisplay> display_;
};

TEST_F(RenderTest, SceneSkyLabelAndBannerAreDrawn) {
    auto game = startGame();
    ASSERT_TRUE(game->running());
    ASSERT_EQ(game->command({{"cmd", "frames"}, {"n", 10}})["ok"], true);
    ASSERT_EQ(game->command({{"cmd", "call"}, {"component", "splashcontroller"}, {"method", "ShowAd"}})["ok"], true);
    const json shot = game->command({{"cmd", "screenshot"}, {"path", (dir_ / "first.png").string()}});
    ASSERT_EQ(shot["ok"], true) << shot.dump();
    EXPECT_EQ(shot["width"], 1280);
    EXPECT_EQ(shot["height"], 720);
    ASSERT_EQ(game->command({{"cmd", "load"}, {"scene", "RenderTestTurned"}})["ok"], true);
    ASSERT_EQ(game->command({{"cmd", "screenshot"}, {"path", (dir_ / "turned.png").string()}})["ok"], true);
    game->command({{"cmd", "quit"}});
    EXPECT_EQ(game->wait(), 0);

    const Picture first(dir_ / "first.png"), turned(dir_ / "turned.png");
    ASSERT_TRUE(first.loaded());
    ASSERT_TRUE(turned.loaded());

    // Sky: the band between the title panel and the horizon is sky blue,
    // and it is not the same once the sky has turned.
    const Rgb sky = first.mean(330, 160, 950, 200);
    EXPECT_GT(sky.b, sky.r + 25) << "sky " << sky.r << "," << sky.g << "," << sky.b;
    EXPECT_GT(sky.b, 150);
    EXPECT_GT(meanDifference(first, turned, 0, 160, 1280, 205), 2.0) << "the sky did not turn with _Rotation";

    // The unlit red box in front of the camera.
    for (auto [x, y] : {std::pair{640, 420}, std::pair{610, 450}}) {
        const Rgb c = first.at(x, y);
        EXPECT_GT(c.r, 230) << x << "," << y;
        EXPECT_LT(c.g, 30) << x << "," << y;
        EXPECT_LT(c.b, 30) << x << "," << y;
    }

    // "PARK HERE" in yellow on its dark panel.
    const int yellow = first.count(410, 70, 870, 150, [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 120; });
    EXPECT_GT(yellow, 800) << "label text pixels";
    const Rgb panel = first.at(420, 80);
    EXPECT_LT(panel.r + panel.g + panel.b, 200) << "the panel behind the label";

    // Banners were shown top-left, top-right and bottom-left: the bottom-left
    // corner carries the green house ad, the bottom-right one only the road.
    const int green = first.count(0, 672, 320, 718, [](Rgb c) { return c.g > c.r + 50 && c.g > c.b + 30; });
    EXPECT_GT(green, 320 * 46 / 2) << "bottom-left banner";
    const int greenRight = first.count(960, 672, 1280, 718, [](Rgb c) { return c.g > c.r + 50 && c.g > c.b + 30; });
    EXPECT_EQ(greenRight, 0) << "nothing is shown bottom-right";

    // The turned bar: along the down-right diagonal, not along the other.
    auto magenta = [](Rgb c) { return c.r > 200 && c.b > 200 && c.g < 60; };
    for (int d : {-60, -30, 0, 30, 60}) EXPECT_TRUE(magenta(first.at(1100 + d, 420 + d))) << "on the bar at " << d;
    for (int d : {-60, 60}) EXPECT_FALSE(magenta(first.at(1100 + d, 420 - d))) << "off the bar at " << d;
    EXPECT_FALSE(magenta(first.at(1100 + 100, 420))) << "the bar is not drawn unturned";
}

// The view is drawn straight into the window, or through a target of its
// own that one pass puts on the window (smoothed, or stretched from a
// smaller size): the UI over it is drawn straight into the window in every
// case and must come out the same, and the scene under it alike but for
// the smoothing or the stretch along its edges.
TEST_F(RenderTest, EveryWayOfPuttingTheViewOnTheWindowShowsTheSamePicture) {
    struct Way {
        std::string setting, file;
        double sceneDifference;  // mean over the view, in levels of 255
    };
    const std::vector<Way> ways = {
        {"CURBSIDE_EDGE_SMOOTHING=0", "straight.png", 0.0},
        {"CURBSIDE_EDGE_SMOOTHING=1", "smoothed.png", 1.0},
        {"CURBSIDE_RENDER_SCALE=0.5", "stretched.png", 1.5},
    };
    for (const Way& way : ways) {
        auto game = startGame("RenderTestStill", way.setting);
        ASSERT_TRUE(game->running());
        ASSERT_EQ(game->command({{"cmd", "frames"}, {"n", 10}})["ok"], true);
        ASSERT_EQ(game->command({{"cmd", "call"}, {"component", "splashcontroller"}, {"method", "ShowAd"}})["ok"], true);
        ASSERT_EQ(game->command({{"cmd", "screenshot"}, {"path", (dir_ / way.file).string()}})["ok"], true);
        game->command({{"cmd", "quit"}});
        EXPECT_EQ(game->wait(), 0);
    }
    const Picture straight(dir_ / ways[0].file);
    ASSERT_TRUE(straight.loaded());
    // The yellow title over its dark panel and the bottom-left banner.
    EXPECT_GT(straight.count(410, 70, 870, 150, [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 120; }), 800);
    EXPECT_GT(straight.count(0, 672, 320, 718, [](Rgb c) { return c.g > c.r + 50 && c.g > c.b + 30; }), 320 * 46 / 2);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.setting);
        const Picture other(dir_ / way.file);
        ASSERT_TRUE(other.loaded());
        // The title panel and the banner are opaque UI: pixel for pixel.
        EXPECT_LT(meanDifference(straight, other, 410, 70, 870, 150), 0.2) << "the title";
        EXPECT_LT(meanDifference(straight, other, 0, 672, 320, 718), 0.2) << "the banner";
        // The sky band and the red box in front of the camera.
        EXPECT_LE(meanDifference(straight, other, 0, 160, 1280, 660), way.sceneDifference + 0.2) << "the scene";
        const Rgb box = other.at(640, 420);
        EXPECT_TRUE(box.r > 230 && box.g < 30 && box.b < 30) << box.r << "," << box.g << "," << box.b;
    }
}

// A car has a shadow on the ground beside it, away from the sun: from the
// shadow map on the full profile, a soft dark patch on the software one.
TEST_F(RenderTest, CarsCastAShadowOnBothProfiles) {
    const json car = {{"name", "Car"},
                      {"position", {0, 0, 0}},
                      {"components",
                       {{{"type", "RigidBody"}, {"mass", 1200}},
                        {{"type", "CarController"}},
                        {{"type", "BlobShadow"}, {"size", {2.5, 4.7}}}}},
                      {"children",
                       {{{"name", "Body"},
                         {"components",
                          {{{"type", "BoxCollider"}, {"size", {1.7, 1.0, 4.0}}, {"center", {0, 0.85, 0}}},
                           {{"type", "MeshRenderer"}, {"mesh", "box"}, {"size", {1.7, 1.0, 4.0}}, {"offset", {0, 0.85, 0}},
                            {"color", {0.9, 0.15, 0.15, 1}}}}}}}}};
    const json scene = {
        {"objects",
         {{{"name", "Sun"}, {"rotation", {60, 90, 0}}, {"components", {{{"type", "Light"}}}}},
          {{"name", "Camera"}, {"position", {0, 14, 0}}, {"rotation", {90, 0, 0}},
           {"components", {{{"type", "Camera"}, {"fieldOfView", 60}}}}},
          {{"name", "Ground"},
           {"components",
            {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"size", {80, 1, 80}}, {"color", {0.4, 0.4, 0.4, 1}}},
             {{"type", "BoxCollider"}, {"size", {80, 0.2, 80}}, {"center", {0, -0.1, 0}}}}}},
          car}}};
    std::ofstream(dir_ / "scenes" / "BlobShadow.json") << scene.dump();
    for (const std::string profile : {"CURBSIDE_SOFTWARE_PROFILE=1", "CURBSIDE_SOFTWARE_PROFILE=0"}) {
        SCOPED_TRACE(profile);
        auto game = startGame("BlobShadow", profile);
        ASSERT_TRUE(game->running());
        ASSERT_EQ(game->command({{"cmd", "frames"}, {"n", 30}})["ok"], true);
        ASSERT_EQ(game->command({{"cmd", "screenshot"}, {"path", (dir_ / "blob.png").string()}})["ok"], true);
        game->command({{"cmd", "quit"}});
        EXPECT_EQ(game->wait(), 0);
        const Picture shot(dir_ / "blob.png");
        ASSERT_TRUE(shot.loaded());
        // Looking straight down with +Z up the screen; the sun shines toward
        // +X, which is to the left: the shadow falls left of the car.
        const auto brightness = [&](int x, int y) {
            const Rgb c = shot.mean(x - 6, y - 6, x + 6, y + 6);
            return c.r + c.g + c.b;
        };
        // The car's roof is about 85 pixels wide in the middle of the screen.
        const int body = 640, beside = 640 + 56, open = 640 + 400, shadowSide = 640 - 56;
        EXPECT_LT(brightness(shadowSide, 360), brightness(open, 360) - 60) << "no shadow beside the car, away from the sun";
        EXPECT_LT(brightness(shadowSide, 360), brightness(beside, 360)) << "the shadow falls away from the sun";
        const Rgb roof = shot.at(body, 360);
        EXPECT_GT(roof.r, roof.g + 60) << "the car's roof is drawn over its shadow";
        if (HasFailure()) fs::copy_file(dir_ / "blob.png", fs::temp_directory_path() / "curbside-blob-shadow-failed.png",
                                        fs::copy_options::overwrite_existing);
    }
}

// Fog starts some way out, so a ground reaching far past it is unfogged at
// the camera's feet: the software profile, which fogs most surfaces once
// per vertex, must not spread its far corners' fog over the near ground.
TEST_F(RenderTest, AFarReachingGroundIsFoggedAsFarAsItIsOnBothProfiles) {
    const json scene = {
        {"objects",
         {{{"name", "Sun"}, {"rotation", {50, 30, 0}}, {"components", {{{"type", "Light"}}}}},
          {{"name", "Camera"}, {"position", {0, 1.5, 0}}, {"rotation", {6, 0, 0}},
           {"components", {{{"type", "Camera"}, {"fieldOfView", 60}, {"far", 3000}}}}},
          {{"name", "Ground"},
           {"components",
            {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"size", {2000, 1, 2000}}, {"color", {0.3, 0.5, 0.3, 1}}}}}}}}};
    std::ofstream(dir_ / "scenes" / "FarGround.json") << scene.dump();
    std::vector<Picture> shots;
    shootOnBothProfiles("FarGround", shots);
    if (HasFatalFailure()) return;
    // Rows of ground a few metres out, and a hundred or so.
    expectGreenGroundAlike(shots, {690, 420}, 8);
}

TEST_F(RenderTest, ATexturedGroundCutWhereTheFogBeginsShowsNoSeamAndIsFoggedAsOnTheFullProfile) {
    // A plain white texture laid on a far-reaching ground: on the software
    // profile it is drawn as a part nearer than the fog, without it, and a
    // part beyond, fogged per pixel; the full profile draws it whole.
    fs::create_directories(dir_ / "textures");
    const cs::ImagePixels white{2, 2, 3, std::vector<unsigned char>(12, 255)};
    std::string error;
    ASSERT_TRUE(cs::writePngFile(dir_ / "textures" / "white.png", white, error)) << error;
    const json scene = {
        {"materials",
         {{"Laid", {{"shader", "unlit"}, {"texture", "textures/white.png"}, {"floats", {{"_GroundTile", 2}}}}}}},
        {"objects",
         {{{"name", "Camera"}, {"position", {0, 1.5, 0}}, {"rotation", {6, 0, 0}},
           {"components", {{{"type", "Camera"}, {"fieldOfView", 60}, {"far", 3000}}}}},
          {{"name", "Ground"},
           {"components",
            {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"size", {2000, 1, 2000}}, {"material", "Laid"},
              {"color", {0.3, 0.5, 0.3, 1}}}}}}}}};
    std::ofstream(dir_ / "scenes" / "LaidGround.json") << scene.dump();
    std::vector<Picture> shots;
    shootOnBothProfiles("LaidGround", shots);
    if (HasFatalFailure()) return;
    const Picture& soft = shots[0];
    // Rows a few metres out, about where the fog begins (40 m along the
    // view, near row 314), and a hundred or so metres out.
    expectGreenGroundAlike(shots, {690, 330, 314, 300, 270}, 4);
    // Not one pixel of the sky or the clear colour between the two parts:
    // along each row the ground is all one shade.
    for (int y = 290; y < 340; ++y) {
        const Rgb row = soft.mean(0, y, 1280, y + 1);
        const int off = soft.count(0, y, 1280, y + 1, [&](const Rgb& c) {
            return std::abs(c.r - row.r) + std::abs(c.g - row.g) + std::abs(c.b - row.b) > 12;
        });
        EXPECT_EQ(off, 0) << "row " << y;
    }
    if (HasFailure()) fs::copy_file(dir_ / "LaidGround-software.png", fs::temp_directory_path() / "curbside-laid-failed.png",
                                    fs::copy_options::overwrite_existing);
}

TEST_F(RenderTest, ScreenshotRefusesABadPathAndHeadlessRunsHaveNone) {
    auto game = startGame();
    ASSERT_TRUE(game->running());
    for (const std::string bad : {"", "shot.bmp", "/no/such/folder/shot.png"}) {
        const json answer = game->command({{"cmd", "screenshot"}, {"path", bad}});
        EXPECT_EQ(answer["ok"], false) << bad;
        EXPECT_FALSE(answer.value("error", "").empty()) << bad;
    }
    game->command({{"cmd", "quit"}});
    EXPECT_EQ(game->wait(), 0);

    cs::test::ChildProcess headless({CURBSIDE_BINARY, "--headless", "--automate", "--prefs", (dir_ / "h.db").string(),
                                     "--assets", dir_.string(), "--scene", "RenderTest"});
    const json answer = headless.command({{"cmd", "screenshot"}, {"path", (dir_ / "h.png").string()}});
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer.value("error", "").find("headless"), std::string::npos) << answer.dump();
    headless.command({{"cmd", "quit"}});
    headless.wait();
}

// With no display to reach, SDL would fall back to drawing where nobody
// sees it; a windowed run says it has no window and ends instead.
TEST_F(RenderTest, AWindowedRunWithNoDisplayEndsInsteadOfDrawingUnseen) {
    cs::test::ChildProcess game({"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "DISPLAY=",
                                 "LIBGL_ALWAYS_SOFTWARE=1", CURBSIDE_BINARY, "--automate", "--prefs",
                                 (dir_ / "prefs.db").string(), "--assets", dir_.string(), "--scene", "RenderTest"});
    ASSERT_TRUE(game.running());
    EXPECT_EQ(game.request(R"({"cmd":"frames","n":1})"), "");
    EXPECT_EQ(game.wait(), 1);
}

}  // namespace

// A car from a model file, seen from straight above: its roof in the
// object's paint, its windscreen in the file's dark glass; a reference to a
// model file that is not there leaves the game running and says which file.
TEST_F(RenderTest, ModelsAreDrawnInTheirPaintAndAMissingOneIsNamed) {
    fs::create_directories(dir_ / "models");
    fs::copy_file(fs::path(CURBSIDE_ASSET_DIR) / "models" / "sedan.glb", dir_ / "models" / "sedan.glb");
    auto model = [](const char* name, const char* mesh, json position) {
        return json{{"name", name},
                    {"position", position},
                    {"components", {{{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", {0.1, 0.8, 0.1, 1}}}}}};
    };
    const json scene = {
        {"objects",
         {{{"name", "Sun"}, {"rotation", {70, 20, 0}}, {"components", {{{"type", "Light"}}}}},
          {{"name", "Camera"}, {"position", {0, 14, 0}}, {"rotation", {90, 0, 0}},
           {"components", {{{"type", "Camera"}, {"fieldOfView", 60}}}}},
          {{"name", "Ground"},
           {"components", {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"size", {80, 1, 80}}, {"color", {0.4, 0.4, 0.4, 1}}}}}},
          model("Car", "models/sedan.glb", {0, 0, 0}), model("Lost", "models/lost.glb#Body", {8, 0, 0})}}};
    std::ofstream(dir_ / "scenes" / "Model.json") << scene.dump();
    auto game = startGame("Model");
    ASSERT_TRUE(game->running());
    ASSERT_EQ(game->command({{"cmd", "frames"}, {"n", 10}})["ok"], true);
    ASSERT_EQ(game->command({{"cmd", "screenshot"}, {"path", (dir_ / "model.png").string()}})["ok"], true);
    const json log = game->command({{"cmd", "log"}});
    game->command({{"cmd", "quit"}});
    EXPECT_EQ(game->wait(), 0);
    EXPECT_NE(log.dump().find("lost.glb: no such model file"), std::string::npos) << log.dump();
    const Picture shot(dir_ / "model.png");
    ASSERT_TRUE(shot.loaded());
    // About 49 pixels a metre at the roof's height, +Z up the screen: the
    // roof spans z -0.9 to 0.35, the windscreen 0.35 to 1.
    const Rgb roof = shot.mean(630, 365, 650, 385), screen = shot.mean(630, 318, 650, 332);
    EXPECT_GT(roof.g, roof.r + 40) << "roof " << roof.r << "," << roof.g << "," << roof.b;
    EXPECT_GT(roof.g, roof.b + 40);
    EXPECT_LT(screen.r + screen.g + screen.b, roof.r + roof.g + roof.b - 60) << "the windscreen is dark glass";
    if (HasFailure()) fs::copy_file(dir_ / "model.png", fs::temp_directory_path() / "curbside-model-failed.png",
                                    fs::copy_options::overwrite_existing);
}

namespace {

// The mean x of the red box's pixels along the band it stands in, or -1
// when none are red.
double redCentreX(const Picture& p) {
    long sum = 0, n = 0;
    for (int y = 380; y < 470; ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Rgb c = p.at(x, y);
            if (c.r > 200 && c.g < 60 && c.b < 60) sum += x, ++n;
        }
    return n ? static_cast<double>(sum) / n : -1.0;
}

}  // namespace

// Moving one object of a still scene only places that object's vertices
// again: the box must show where it went, not where it was, and the others
// stay put (the first frame after the move and a later one alike).
TEST_F(RenderTest, AMovedObjectIsDrawnWhereItWentAndNotWhereItWas) {
    auto game = startGame("RenderTestStill");
    ASSERT_TRUE(game->running());
    ASSERT_EQ(game->command({{"cmd", "frames"}, {"n", 10}})["ok"], true);
    ASSERT_EQ(game->command({{"cmd", "screenshot"}, {"path", (dir_ / "before.png").string()}})["ok"], true);
    ASSERT_EQ(game->command({{"cmd", "move"}, {"path", "RedBox"}, {"position", {4, 1, 0}}})["ok"], true);
    ASSERT_EQ(game->command({{"cmd", "screenshot"}, {"path", (dir_ / "moved.png").string()}})["ok"], true);
    ASSERT_EQ(game->command({{"cmd", "frames"}, {"n", 5}})["ok"], true);
    ASSERT_EQ(game->command({{"cmd", "screenshot"}, {"path", (dir_ / "later.png").string()}})["ok"], true);
    game->command({{"cmd", "quit"}});
    EXPECT_EQ(game->wait(), 0);

    const Picture before(dir_ / "before.png");
    ASSERT_TRUE(before.loaded());
    const double was = redCentreX(before);
    ASSERT_GT(was, 0.0) << "the box is on screen to begin with";
    for (const char* name : {"moved.png", "later.png"}) {
        const Picture after(dir_ / name);
        ASSERT_TRUE(after.loaded()) << name;
        const double now = redCentreX(after);
        ASSERT_GT(now, 0.0) << name << ": the box is still on screen";
        EXPECT_GT(std::abs(now - was), 80.0) << name << ": the box did not move on screen";
        const Rgb old = after.at(static_cast<int>(was), 420);
        EXPECT_FALSE(old.r > 200 && old.g < 60 && old.b < 60) << name << ": the box is still drawn where it was";
        // The sky above the line of boxes is untouched by the move.
        EXPECT_LT(meanDifference(before, after, 0, 160, 1280, 200), 1.0) << name;
    }
}

// Ground textures repeat with the world, not with each piece: two pieces of
// road side by side carry one unbroken pattern. A texture that cannot be read
// is named once and its surfaces keep their flat colour.
TEST_F(RenderTest, GroundTexturesRepeatWithTheWorldAndAMissingOneLeavesTheColour) {
    // A 2 by 2 checker laid with one repeat every 2 m: squares of 1 m.
    fs::create_directories(dir_ / "textures");
    cs::ImagePixels checker{2, 2, 3, {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255}};
    std::string error;
    ASSERT_TRUE(cs::writePngFile(dir_ / "textures" / "checker.png", checker, error)) << error;
    auto ground = [](const char* texture) {
        return json{{"shader", "unlit"}, {"texture", texture}, {"floats", {{"_GroundTile", 2}}}};
    };
    auto piece = [](const char* name, const char* material, json position, json color) {
        return json{{"name", name},
                    {"position", position},
                    {"components",
                     {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"size", {4, 1, 4}}, {"material", material},
                       {"color", color}}}}};
    };
    const json blue = {0.2, 0.6, 0.9, 1}, white = {1, 1, 1, 1};
    // Seen from 14 m straight above: about 44.5 pixels a metre, +Z up the screen.
    const json scene = {
        {"materials", {{"Checker", ground("textures/checker.png")}, {"Lost", ground("textures/lost.png")}}},
        {"objects",
         {{{"name", "Camera"}, {"position", {0, 14, 0}}, {"rotation", {90, 0, 0}},
           {"components", {{{"type", "Camera"}, {"fieldOfView", 60}}}}},
          piece("Near", "Checker", {0, 0, -2}, white), piece("Far", "Checker", {0, 0, 2}, white),
          piece("LostLeft", "Lost", {-5, 0, 0}, blue), piece("LostRight", "Lost", {5, 0, 0}, blue)}}};
    std::ofstream(dir_ / "scenes" / "Ground.json") << scene.dump();
    auto game = startGame("Ground");
    ASSERT_TRUE(game->running());
    ASSERT_EQ(game->command({{"cmd", "frames"}, {"n", 10}})["ok"], true);
    ASSERT_EQ(game->command({{"cmd", "screenshot"}, {"path", (dir_ / "ground.png").string()}})["ok"], true);
    const std::string log = game->command({{"cmd", "log"}}).dump();
    game->command({{"cmd", "quit"}});
    EXPECT_EQ(game->wait(), 0);

    const std::string named = "texture 'textures/lost.png' not drawn";
    const std::size_t first = log.find(named);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(named, first + 1), std::string::npos) << "named more than once: " << log;
    const Picture shot(dir_ / "ground.png");
    ASSERT_TRUE(shot.loaded());
    auto brightness = [&](double z) {
        const int y = static_cast<int>(360.0 - z * 44.5);
        const Rgb c = shot.mean(656, y - 3, 668, y + 3);  // half a metre off x = 0
        return (c.r + c.g + c.b) / 3;
    };
    // The middles of the squares along a line beside x = 0, across the join of
    // the two pieces at z = 0: light and dark in turn, every metre.
    for (double z : {-3.5, -2.5, -1.5, -0.5, 0.5, 1.5, 2.5}) {
        const int here = brightness(z), next = brightness(z + 1.0);
        EXPECT_GT(std::abs(here - next), 150) << "squares at z " << z << " and " << z + 1.0 << ": " << here << ", " << next;
    }
    for (int x : {418, 862}) {
        const Rgb c = shot.mean(x - 4, 356, x + 4, 364);
        EXPECT_NEAR(c.r, 51, 6) << x;
        EXPECT_NEAR(c.g, 153, 6) << x;
        EXPECT_NEAR(c.b, 230, 6) << x;
    }
    if (HasFailure()) fs::copy_file(dir_ / "ground.png", fs::temp_directory_path() / "curbside-ground-failed.png",
                                    fs::copy_options::overwrite_existing);
}
