// Programs kept between runs: a second run draws from them what the first
// drew from source, and a kept program that was damaged on disk is named,
// built from source again and kept anew, with the same picture. Programs
// built after the driver was told to free its compiler draw the same too.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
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

class KeptPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cs::test::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed: no display to draw on";
        display_ = std::make_unique<cs::test::VirtualDisplay>();
        ASSERT_TRUE(display_->ready()) << display_->error();
        dir_ = temp_.path();
        fs::create_directories(dir_ / "scenes");
        json scene = cs::test::stillRenderScene();
        std::ofstream(dir_ / "scenes" / "Still.json") << scene.dump();
        scene["objects"] = json::array();
        std::ofstream(dir_ / "scenes" / "Bare.json") << scene.dump();
    }
    // One run's picture and what it logged. The programs are kept beside
    // the saved progress, in the folder named; a first scene other than
    // the still one draws a few frames before the still one is loaded.
    std::string run(const std::string& picture, const std::string& prefsFolder = ".",
                    const std::string& firstScene = "Still") {
        fs::create_directories(dir_ / prefsFolder);
        cs::test::ChildProcess game(display_->command(
            {}, {CURBSIDE_BINARY, "--automate", "--prefs", (dir_ / prefsFolder / "prefs.db").string(), "--assets",
                 dir_.string(), "--scene", firstScene}));
        EXPECT_TRUE(game.running());
        if (firstScene != "Still") {
            EXPECT_EQ(game.command({{"cmd", "frames"}, {"n", 3}})["ok"], true);
            EXPECT_EQ(game.command({{"cmd", "load"}, {"scene", "Still"}})["ok"], true);
        }
        EXPECT_EQ(game.command({{"cmd", "frames"}, {"n", 10}})["ok"], true);
        EXPECT_EQ(game.command({{"cmd", "screenshot"}, {"path", (dir_ / picture).string()}})["ok"], true);
        const std::string log = game.command({{"cmd", "log"}}).dump();
        game.command({{"cmd", "quit"}});
        EXPECT_EQ(game.wait(), 0);
        return log;
    }
    std::vector<fs::path> keptFiles() const {
        std::vector<fs::path> files;
        if (fs::is_directory(dir_ / "programs"))
            for (const auto& entry : fs::directory_iterator(dir_ / "programs")) files.push_back(entry.path());
        return files;
    }
    std::vector<unsigned char> pixels(const std::string& picture) const {
        cs::ImagePixels image;
        std::string error;
        EXPECT_TRUE(cs::readImageFile(dir_ / picture, 3, image, error)) << error;
        return image.data;
    }
    cs::test::TempDir temp_;
    fs::path dir_;
    std::unique_ptr<cs::test::VirtualDisplay> display_;
};

TEST_F(KeptPrograms, DrawTheSamePictureAndAreBuiltAgainWhenDamaged) {
    run("built.png");
    const std::vector<fs::path> files = keptFiles();
    ASSERT_FALSE(files.empty()) << "the first run kept no program";

    std::vector<fs::file_time_type> written;
    for (const fs::path& f : files) written.push_back(fs::last_write_time(f));
    const std::string keptLog = run("kept.png");
    EXPECT_EQ(keptLog.find("damaged"), std::string::npos) << keptLog;
    // A program the driver took back is not built, nor written, again.
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(fs::last_write_time(files[i]), written[i]) << files[i];
    EXPECT_EQ(pixels("kept.png"), pixels("built.png")) << "drawn from the kept programs";

    // One cut short, one overwritten in its middle, one with a foreign header.
    const std::vector<std::string> damage = {"cut", "scribbled", "foreign"};
    for (std::size_t i = 0; i < files.size() && i < damage.size(); ++i) {
        std::string bytes;
        {
            std::ifstream in(files[i], std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (damage[i] == "cut") bytes.resize(bytes.size() / 2);
        if (damage[i] == "scribbled") bytes.replace(bytes.size() / 2, 16, std::string(16, 'x'));
        if (damage[i] == "foreign") bytes = "some other program\n" + bytes;
        std::ofstream(files[i], std::ios::binary | std::ios::trunc) << bytes;
    }
    const std::string damagedLog = run("damaged.png");
    EXPECT_NE(damagedLog.find("damaged"), std::string::npos) << damagedLog;
    EXPECT_NE(damagedLog.find(files[0].filename().string()), std::string::npos) << "the file is named: " << damagedLog;
    EXPECT_EQ(pixels("damaged.png"), pixels("built.png"));

    // Kept anew: the next run finds nothing wrong.
    const std::string againLog = run("again.png");
    EXPECT_EQ(againLog.find("damaged"), std::string::npos) << againLog;
    EXPECT_EQ(pixels("again.png"), pixels("built.png"));

    // A pipe under a kept name, which no writer will ever fill: reading it
    // would wait for ever.
    fs::remove(files[0]);
    ASSERT_EQ(mkfifo(files[0].c_str(), 0600), 0);
    const std::string pipeLog = run("pipe.png");
    EXPECT_NE(pipeLog.find(files[0].filename().string() + " is damaged"), std::string::npos) << pipeLog;
    EXPECT_TRUE(fs::is_regular_file(files[0])) << "kept anew";
    EXPECT_EQ(pixels("pipe.png"), pixels("built.png"));
}

// The compiler is freed after the frames that built programs: the scene's
// programs, built only once a later scene shows it, are built by a
// compiler set up anew, and must draw what a run that started on it drew.
TEST_F(KeptPrograms, ThoseBuiltAfterTheCompilerWasFreedDrawTheSame) {
    run("first.png", "first");
    run("later.png", "later", "Bare");
    EXPECT_EQ(pixels("later.png"), pixels("first.png"));
}

TEST_F(KeptPrograms, OldOnesMakeWayPastSixtyFour) {
    // What older builds kept, never asked for again.
    fs::create_directories(dir_ / "programs");
    for (int i = 0; i < 80; ++i) {
        const fs::path stale = dir_ / "programs" / ("stale" + std::to_string(i) + ".bin");
        std::ofstream(stale) << "curbside program 1\n";
        fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(24 + i));
    }
    // Left by runs stopped mid-write: an old one goes, a fresh one may be
    // another run's and stays.
    const fs::path leftOver = dir_ / "programs" / "0123.bin.part77";
    const fs::path beingWritten = dir_ / "programs" / "4567.bin.part78";
    std::ofstream(leftOver) << "curbside program 1\n";
    std::ofstream(beingWritten) << "curbside program 1\n";
    fs::last_write_time(leftOver, fs::file_time_type::clock::now() - std::chrono::hours(2));
    run("built.png");
    run("kept.png");
    EXPECT_FALSE(fs::exists(leftOver));
    EXPECT_TRUE(fs::exists(beingWritten));
    std::size_t stale = 0;
    for (const fs::path& f : keptFiles()) stale += f.filename().string().starts_with("stale") ? 1 : 0;
    EXPECT_LE(keptFiles().size(), 64u + 16u + 1u) << "at most the limit, what one run adds and the fresh part";
    EXPECT_LT(stale, 64u);
    EXPECT_EQ(pixels("kept.png"), pixels("built.png"));
}

}  // namespace
