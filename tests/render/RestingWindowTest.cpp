// A window whose picture has not changed is left as it is instead of being
// drawn again. What it shows must still follow every change: read here from
// the display's own memory (Xvfb's frame buffer file), not from a screenshot,
// which always draws its frame in full.

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/window/ImageFiles.h"

#include "support/ChildProcess.h"
#include "support/StillRenderScene.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Rgb {
    int r, g, b;
};

// The screen as the display holds it: an XWD image of 32-bit pixels.
class Screen {
public:
    explicit Screen(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() < 100) return;
        auto header = [&](int i) {
            const unsigned char* p = &bytes[static_cast<std::size_t>(i) * 4];
            return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
        };
        width_ = static_cast<int>(header(4));
        height_ = static_cast<int>(header(5));
        stride_ = header(12);
        const std::size_t start = header(0) + static_cast<std::size_t>(header(19)) * 12;
        if (header(11) != 32 || bytes.size() < start + stride_ * static_cast<std::size_t>(height_)) return;
        pixels_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
    }
    bool loaded() const { return !pixels_.empty(); }
    bool same(const Screen& other) const { return pixels_ == other.pixels_; }
    Rgb at(int x, int y) const {
        const unsigned char* p = &pixels_[static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x) * 4];
        return {p[2], p[1], p[0]};
    }
    int count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }

private:
    int width_ = 0, height_ = 0;
    std::uint32_t stride_ = 0;
    std::vector<unsigned char> pixels_;
};

bool red(Rgb c) { return c.r > 200 && c.g < 40 && c.b < 40; }
bool cyan(Rgb c) { return c.r < 40 && c.g > 200 && c.b > 200; }
bool yellow(Rgb c) { return c.r > 200 && c.g > 170 && c.b < 120; }
bool green(Rgb c) { return c.g > c.r + 50 && c.g > c.b + 30; }

class RestingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cs::test::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed: no display to draw on";
        fs::create_directories(temp_.path() / "scenes");
        json scene = cs::test::stillRenderScene();
        // A cyan square over where the red box goes when it is moved to
        // (4, 1, 0): x 400 to 460, y 380 to 420.
        for (json& o : scene["objects"])
            if (o["name"] == "HUD")
                o["children"].push_back({{"name", "Marker"},
                                         {"components",
                                          {{{"type", "UiRect"}, {"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}},
                                            {"offsetMin", {-240, -60}}, {"offsetMax", {-180, -20}}},
                                           {{"type", "Image"}, {"color", {0, 1, 1, 1}}}}}});
        std::ofstream(temp_.path() / "scenes" / "Still.json") << scene.dump();
    }
    // The game in a window on a display of its own, on the given scene of
    // this test's assets or of the game's.
    void start(const std::string& scene, bool testAssets = true) {
        // A display folder of each run's own: a display that is closing
        // removes its screen file, which must not be the next one's.
        display_ = temp_.path() / ("display-" + scene);
        fs::create_directories(display_);
        game_.reset();
        server_ = std::make_unique<cs::test::VirtualDisplay>(std::vector<std::string>{"-fbdir", display_.string()});
        ASSERT_TRUE(server_->ready()) << server_->error();
        std::vector<std::string> program{
            CURBSIDE_BINARY, "--automate", "--prefs", (temp_.path() / "prefs.db").string(), "--scene", scene};
        if (testAssets) program.insert(program.end(), {"--assets", temp_.path().string()});
        game_ = std::make_unique<cs::test::ChildProcess>(server_->command({}, program));
    }
    void TearDown() override {
        if (!game_) return;
        game_->command({{"cmd", "quit"}});
        EXPECT_EQ(game_->wait(), 0);
    }
    // Runs frames until the display shows what `wanted` looks for (the
    // server may take a moment to take the last picture in).
    bool framesUntil(const std::function<bool(const Screen&)>& wanted) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (game_->command({{"cmd", "frames"}, {"n", 3}})["ok"] != true) return false;
            const Screen screen(display_ / "Xvfb_screen0");
            if (screen.loaded() && wanted(screen)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    cs::test::TempDir temp_;
    fs::path display_;
    // Declared before the game, so that the game ends first.
    std::unique_ptr<cs::test::VirtualDisplay> server_;
    std::unique_ptr<cs::test::ChildProcess> game_;
};

TEST_F(RestingWindowTest, WhatTheWindowShowsFollowsChangesAfterRest) {
    start("Still");
    ASSERT_TRUE(game_->running());
    auto boxShown = [](const Screen& s) { return s.count(600, 400, 680, 460, red) > 1000; };
    ASSERT_TRUE(framesUntil(boxShown)) << "the red box in front of the camera";
    ASSERT_EQ(game_->command({{"cmd", "frames"}, {"n", 30}})["ok"], true);  // at rest now

    // A change in the 3D view.
    ASSERT_EQ(game_->command({{"cmd", "move"}, {"path", "RedBox"}, {"position", {0, 1, -40}}})["ok"], true);
    EXPECT_TRUE(framesUntil([&](const Screen& s) { return !boxShown(s); })) << "the box moved away";
    ASSERT_EQ(game_->command({{"cmd", "frames"}, {"n", 30}})["ok"], true);

    // A change in the UI over a still view: the banners show.
    ASSERT_EQ(game_->command({{"cmd", "call"}, {"component", "splashcontroller"}, {"method", "ShowAd"}})["ok"], true);
    EXPECT_TRUE(framesUntil([](const Screen& s) { return s.count(0, 672, 320, 718, green) > 320 * 46 / 2; }))
        << "the bottom-left banner";
}

// When one thing moves in a still view only the part of the window around
// where it was and where it went is drawn again, over the frame before:
// the thing must leave its old place, show at its new one, under the UI
// that lies over it, and the rest must stay as it was.
TEST_F(RestingWindowTest, AMoveInAStillViewRedrawsItsPartWithTheUiOverIt) {
    start("Still");
    ASSERT_TRUE(game_->running());
    auto atStart = [](const Screen& s) { return s.count(600, 400, 680, 460, red) > 1000; };
    ASSERT_TRUE(framesUntil(atStart)) << "the red box in front of the camera";
    ASSERT_EQ(game_->command({{"cmd", "frames"}, {"n", 30}})["ok"], true);  // at rest now

    ASSERT_EQ(game_->command({{"cmd", "move"}, {"path", "RedBox"}, {"position", {4, 1, 0}}})["ok"], true);
    auto moved = [&](const Screen& s) { return !atStart(s) && s.count(370, 345, 395, 455, red) > 1500; };
    ASSERT_TRUE(framesUntil(moved)) << "the box left its place and shows at the new one";
    const Screen screen(display_ / "Xvfb_screen0");
    ASSERT_TRUE(screen.loaded());
    EXPECT_EQ(screen.count(405, 385, 455, 415, cyan), 50 * 30) << "the UI over the box is drawn over it";
    EXPECT_GT(screen.count(410, 70, 870, 150, yellow), 800) << "the title away from the box";
    EXPECT_LT(screen.count(600, 400, 680, 460, red), 50) << "no trace of the box where it was";
}

// The main menu and the garage redraw and put on screen only the parts
// round their turning car and, as the sky turns, the sky's rows. Stopped
// after a while of that, the screen must hold exactly what a frame drawn
// whole shows (a screenshot, read back from the drawing itself): no trail
// of the car, no seam at a part's edge, no part put in the wrong place.
TEST_F(RestingWindowTest, AMenuPutOnScreenInPartsShowsWhatAWholeFrameDraws) {
    for (const std::string scene : {"MainMenu", "carselection"}) {
        SCOPED_TRACE(scene);
        start(scene, false);
        ASSERT_TRUE(game_->running());
        ASSERT_EQ(game_->command({{"cmd", "frames"}, {"n", 90}})["ok"], true);  // a second and a half of turning
        ASSERT_EQ(game_->command({{"cmd", "timescale"}, {"value", 0}})["ok"], true);
        // The frames after the stop change nothing, so the window is left as
        // the parts made it. The display is read once it has taken in the
        // last of them (two reads alike).
        ASSERT_EQ(game_->command({{"cmd", "frames"}, {"n", 3}})["ok"], true);
        const fs::path file = display_ / "Xvfb_screen0";
        std::unique_ptr<Screen> shown;
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            auto now = std::make_unique<Screen>(file);
            const bool settled = shown && now->loaded() && now->same(*shown);
            shown = std::move(now);
            if (settled) break;
        }
        ASSERT_TRUE(shown && shown->loaded());
        // The screenshot's frame is drawn whole.
        const fs::path shot = temp_.path() / (scene + ".png");
        ASSERT_EQ(game_->command({{"cmd", "screenshot"}, {"path", shot.string()}})["ok"], true);
        cs::ImagePixels whole;
        std::string error;
        ASSERT_TRUE(cs::readImageFile(shot, 3, whole, error)) << error;
        int differing = 0;
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x) {
                const unsigned char* p = &whole.data[(static_cast<std::size_t>(y) * whole.width + x) * 3];
                const Rgb c = shown->at(x, y);
                differing += std::abs(c.r - p[0]) + std::abs(c.g - p[1]) + std::abs(c.b - p[2]) > 3 ? 1 : 0;
            }
        EXPECT_EQ(differing, 0) << "pixels on screen unlike the whole frame's";
        game_->command({{"cmd", "quit"}});
        EXPECT_EQ(game_->wait(), 0);
        game_.reset();
    }
}

}  // namespace
