// The level counts of the three modes from settings/levels.json: a problem
// names the file and the key and leaves that mode at its built-in count.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/LevelCounts.h"
#include "platform/Log.h"
#include "support/QuietLog.h"

namespace {

// Checks that LevelCounts takes three level counts from JSON text or a file, and that a bad entry
// costs its own mode alone. The first test feeds a table of texts to parse and reads the problems
// from an error list. The other two go through loadFile, which has no such list, so they read the
// log instead. The default-constructed kBuiltIn supplies the fallback values in these checks.
constexpr LevelCounts kBuiltIn{};

bool anyLine(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

struct CountsCase {
    const char* name;
    const char* text;
    int parking, modeTwo, route;
    // Compared with the errors one to one by position, so the order counts. An empty list demands
    // that parse reports nothing.
    std::vector<std::string> problems;  // parts of the expected messages, in order
};

TEST(LevelCounts, ReadsEachModeAndFallsBackPerKey) {
    // Expected fallbacks come from the defaults, but two rows below spell out "built-in 20" and
    // "built-in 30", so a changed default needs those texts changed too.
    const int P = kBuiltIn.parking, M = kBuiltIn.modeTwo, R = kBuiltIn.route;
    // The range includes both ends: 1 and 999 pass, 0 and 1000 fall back. 18446744073709551615 is
    // 2^64 - 1, which would turn into -1 in a signed 64-bit integer; the message must still show
    // the number as written.
    const CountsCase cases[] = {
        {"all three", R"({"GamePlay": 25, "ModeTwo": 12, "GamePlayNewP": 40, "comment": "x"})", 25, 12, 40, {}},
        {"the limits", R"({"GamePlay": 1, "ModeTwo": 999, "GamePlayNewP": 30})", 1, 999, 30, {}},
        {"broken JSON", R"({"GamePlay": 25,)", P, M, R, {"levels.json: not a JSON object"}},
        {"not an object", "[20, 20, 30]", P, M, R, {"levels.json: not a JSON object"}},
        {"an empty file", "", P, M, R, {"levels.json: not a JSON object"}},
        {"a missing key", R"({"GamePlay": 25, "ModeTwo": 12})", 25, 12, R,
         {"levels.json: 'GamePlayNewP' is missing; using the built-in 30"}},
        {"zero", R"({"GamePlay": 0, "ModeTwo": 12, "GamePlayNewP": 40})", P, 12, 40,
         {"levels.json: 'GamePlay' must be a whole number from 1 to 999, not 0; using the built-in 20"}},
        {"negative and too many", R"({"GamePlay": -3, "ModeTwo": 1000, "GamePlayNewP": 40})", P, M, 40,
         {"'GamePlay' must be a whole number from 1 to 999, not -3", "'ModeTwo' must be a whole number from 1 to 999, not 1000"}},
        {"beyond 64 bits", R"({"GamePlay": 18446744073709551615, "ModeTwo": 12, "GamePlayNewP": 40})", P, 12, 40,
         {"'GamePlay' must be a whole number from 1 to 999, not 18446744073709551615"}},
        {"a fraction, a text and a flag", R"({"GamePlay": 20.5, "ModeTwo": "12", "GamePlayNewP": true})", P, M, R,
         {"'GamePlay' must be a whole number", "'ModeTwo' must be a whole number", "'GamePlayNewP' must be a whole number"}},
    };
    for (const CountsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each row, because the number of errors is compared exactly.
        std::vector<std::string> errors;
        const LevelCounts counts = LevelCounts::parse(c.text, "assets/settings/levels.json", errors);
        EXPECT_EQ(counts.parking, c.parking);
        EXPECT_EQ(counts.modeTwo, c.modeTwo);
        EXPECT_EQ(counts.route, c.route);
        // A fatal check, since the loop below indexes c.problems by the size of errors and would
        // otherwise run past its end.
        ASSERT_EQ(errors.size(), c.problems.size());
        for (std::size_t k = 0; k < errors.size(); ++k)
            EXPECT_NE(errors[k].find(c.problems[k]), std::string::npos) << errors[k];
    }
}

TEST(LevelCounts, AMissingFileIsLoggedWithItsPathAndTheBuiltInCountsHold) {
    const cs::test::QuietLog quiet;
    const std::string path = std::string(CURBSIDE_TEST_DATA) + "/no-such-folder/settings/levels.json";
    const LevelCounts counts = LevelCounts::loadFile(path);
    EXPECT_EQ(counts.parking, kBuiltIn.parking);
    EXPECT_EQ(counts.modeTwo, kBuiltIn.modeTwo);
    EXPECT_EQ(counts.route, kBuiltIn.route);
    // The message must hold the path exactly as it was passed in, not just the file name.
    EXPECT_TRUE(anyLine(cs::takeLogLines(), "level counts: cannot read " + path));
}

// The shipped file must parse cleanly: a slip there would quietly fall back.
TEST(LevelCounts, TheGamesOwnFileHasNoProblem) {
    const cs::test::QuietLog quiet;
    const LevelCounts counts = LevelCounts::loadFile(std::string(CURBSIDE_ASSET_DIR) + "/settings/levels.json");
    EXPECT_TRUE(cs::takeLogLines().empty());
    // An empty log alone would not show that a usable number came back, so the parking count is
    // held against the lower limit too.
    EXPECT_GE(counts.parking, LevelCounts::kMinCount);
}

}  // namespace
