/*
 * Reads the number of levels per mode from settings text, starting from built-in counts and
 * replacing each one only with a valid value. load resolves the asset path and loadFile passes it
 * to the shared settings loader, while parse works on plain text and collects its problems in a
 * list. One bad count does not affect the other two.
 */
#include "game/core/LevelCounts.h"

#include "game/core/SettingsFile.h"
#include "platform/Fields.h"
#include "platform/Runtime.h"

namespace {

// Reads one count into `out`, which keeps its built-in value on a problem.
void readCount(const cs::Json& root, std::string_view key, int& out, const std::string& label,
               std::vector<std::string>& errors) {
    const std::string name(key);
    // Built while out still holds the built-in value, so the message names the number that stays
    // in use.
    const std::string fallback = "; using the built-in " + std::to_string(out);
    const auto it = root.find(name);
    if (it == root.end()) {
        errors.push_back(label + ": '" + name + "' is missing" + fallback);
        return;
    }
    // A whole number only: 20.5 or "20" is a slip of the pen, not a count.
    const bool whole = it->is_number_integer();
    // The number is extracted only once it is known to be an integer, and in a wide type, so that
    // 5000000000 fails the range test instead of being cut to fit an int first.
    const long long value = whole ? it->get<long long>() : 0;
    if (!whole || value < LevelCounts::kMinCount || value > LevelCounts::kMaxCount) {
        errors.push_back(label + ": '" + name + "' must be a whole number from " +
                         std::to_string(LevelCounts::kMinCount) + " to " + std::to_string(LevelCounts::kMaxCount) +
                         ", not " + it->dump() + fallback);
        return;
    }
    out = static_cast<int>(value);
}

}  // namespace

LevelCounts LevelCounts::parse(const std::string& text, const std::string& label, std::vector<std::string>& errors) {
    LevelCounts counts;
    // Text that yields no object leaves all three counts at their built-in values.
    const auto root = settings::parseObject(text, label, errors, "; using the built-in level counts");
    if (!root) return counts;
    readCount(*root, kParkingKey, counts.parking, label, errors);
    readCount(*root, kModeTwoKey, counts.modeTwo, label, errors);
    readCount(*root, kRouteKey, counts.route, label, errors);
    return counts;
}

LevelCounts LevelCounts::loadFile(const std::filesystem::path& file) {
    return settings::load<LevelCounts>(file, "level counts", "using the built-in level counts");
}

LevelCounts LevelCounts::load(const cs::Runtime& runtime) { return loadFile(runtime.assetPath(kFile)); }
