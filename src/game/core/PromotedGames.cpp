/*
 * Holds the scene fields for the promotion buttons and opens the store page belonging to one of
 * them.
 */
#include "game/core/PromotedGames.h"

#include "platform/App.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

void PromotedGames::declare(cs::Fields& f) {
    f.field("promoStorePage", storePage);
    // The order of the names fixes the slots: slot 0 is promoPackageA, slot 4 promoPackageE.
    const char* names[kSlots] = {"promoPackageA", "promoPackageB", "promoPackageC", "promoPackageD", "promoPackageE"};
    for (std::size_t k = 0; k < kSlots; ++k) f.field(names[k], packages[k]);
}

void PromotedGames::open(cs::Runtime& runtime, std::size_t slot, std::string_view owner) const {
    // The range test comes first because the second test indexes the array.
    if (slot >= kSlots || packages[slot].empty()) {
        cs::logWarning(std::string(owner) + ": this promotion button has no game set");
        return;
    }
    // The clock stops only if the link was accepted; otherwise no resume would follow to start it
    // again.
    if (runtime.app().openLink(storePage + "?id=" + packages[slot] + "&hl=en")) runtime.setTimeScale(0.0f);
}
