#pragma once
// How many levels each driving mode has, read from assets/settings/levels.json:
// the one file that the controllers, the level list and the level generators
// all take the counts from, so adding a level is one edit.
//
// A missing or unreadable file, or a count that is absent, not a whole
// number or out of range, is logged naming the file and the key, and that
// mode keeps its built-in count: the game still plays the levels it ships.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cs {
class Runtime;
}

struct LevelCounts {
    static constexpr std::string_view kFile = "settings/levels.json";
    // Keys of the file: the scene name of each mode.
    static constexpr std::string_view kParkingKey = "GamePlay";
    static constexpr std::string_view kModeTwoKey = "ModeTwo";
    static constexpr std::string_view kRouteKey = "GamePlayNewP";
    // A count outside this range is a typo, not a level list: above it the
    // level list alone would look up thousands of records on every opening.
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 999;

    int parking = 20;
    int modeTwo = 20;
    int route = 30;

    // The counts of the running game; problems are logged.
    static LevelCounts load(const cs::Runtime& runtime);
    // The counts in a file; problems are logged.
    static LevelCounts loadFile(const std::filesystem::path& file);
    // The counts in settings text; each problem is appended to errors as
    // "<label>: ..."; a key with a problem keeps its built-in count.
    static LevelCounts parse(const std::string& text, const std::string& label, std::vector<std::string>& errors);
};
