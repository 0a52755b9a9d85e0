/*
 * Checks the saved level number afresh on each call and leaves a bad one in the save as it is.
 */
#include "game/core/SavedLevel.h"

#include "platform/Log.h"
#include "platform/Preferences.h"

int SavedLevel::inForce(const cs::Preferences& prefs, int count, std::initializer_list<std::size_t> arraySizes) const {
    const int saved = prefs.getInt(key_);
    bool fits = saved >= 1 && saved <= count;
    // Entry 0 counts towards the size, so an array of size 6 holds levels 1 to 5.
    for (const std::size_t size : arraySizes) fits = fits && static_cast<std::size_t>(saved) < size;
    if (fits) return saved;
    // An empty reported_ differs from every number, so the first bad one is logged.
    if (reported_ != saved) {
        reported_ = saved;
        cs::logWarning(owner_ + ": saved " + key_ + " " + std::to_string(saved) +
                       " is not a level of this scene; playing level 1");
    }
    return 1;
}
