// The --prefs option refuses a path that cannot be the preferences file,
// before anything is opened, renamed or created.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "PrefsTestSupport.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// Starts the real program headless with a given --prefs value and checks the exit code: 2 for a
// path it refuses, 0 for one it can use. Standard input is closed before the wait, so a child that
// reads it meets end of input instead of blocking both processes.
int runWithPrefs(const std::string& prefs) {
    cs::test::ChildProcess child({CURBSIDE_BINARY, "--headless", "--automate", "--prefs", prefs, "--assets",
                                  std::string(CURBSIDE_TEST_DATA) + "/automation", "--scene", "Main"});
    child.closeInput();
    return child.wait();
}

TEST(PrefsOption, APathThatCannotBeTheFileIsRefusedWithExitCodeTwo) {
    prefs_test::TempDir dir;
    const fs::path folder = dir / "saves";
    fs::create_directories(folder / "inside");
    prefs_test::writeFile(folder / "inside" / "keep.txt", "mine");
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    for (const std::string& bad : {std::string(), folder.string(), fifo.string()}) EXPECT_EQ(runWithPrefs(bad), 2) << "'" << bad << "'";
    EXPECT_EQ(prefs_test::readFile(folder / "inside" / "keep.txt"), "mine");
    // The two entries are the saves folder and the pipe; they are counted before the good run
    // below, which may add files.
    EXPECT_EQ(prefs_test::filesIn(dir.path()).size(), 2u);  // nothing renamed, nothing created
    EXPECT_EQ(runWithPrefs((dir / "prefs.sqlite").string()), 0);
}

}  // namespace
