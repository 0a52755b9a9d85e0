#pragma once
// The five promoted games behind a play mode's promotion buttons: the store's
// details page and one game per button, set in the scene from the link
// settings. Opening one freezes the game until the player comes back (the
// resume handler lets it run again).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cs {
class Fields;
class Runtime;
}  // namespace cs

struct PromotedGames {
    static constexpr std::size_t kSlots = 5;

    std::string storePage = "https://play.google.com/store/apps/details";
    std::array<std::string, kSlots> packages;  // the game of each button, A to E

    // The scene fields "promoStorePage" and "promoPackageA" to "promoPackageE".
    void declare(cs::Fields& f);
    // Opens button `slot`'s store page; a button without a game is logged as
    // a fault of `owner`'s scene data, and a refused address leaves the game
    // running.
    void open(cs::Runtime& runtime, std::size_t slot, std::string_view owner) const;
};
