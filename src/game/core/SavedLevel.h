#pragma once
// The level a driving scene plays: the number saved under the mode's key when
// the scene has a level of that number, else level 1. A damaged or stale save
// (a number past the last level, 0, negative) must not index past the scene's
// per-level arrays; it is logged once per bad number and the game plays on.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace cs {
class Preferences;
}

class SavedLevel {
public:
    // owner names the component in log lines; key is the saved level's key.
    SavedLevel(std::string_view owner, std::string_view key) : owner_(owner), key_(key) {}

    // The saved level when 1 <= level <= count and every per-level array
    // (their sizes, each counting the unused entry 0) holds it; else 1.
    int inForce(const cs::Preferences& prefs, int count, std::initializer_list<std::size_t> arraySizes) const;

private:
    std::string owner_;
    std::string key_;
    mutable std::optional<int> reported_;
};
