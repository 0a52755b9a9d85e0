/*
 * Follows the garage's selection by polling it each frame, so Gun_Selection needs no knowledge of
 * this card. The name and bars are rewritten only when the index changes, while the owned tag and
 * price box are set every frame because a purchase changes them without a change of index.
 */
#include "game/frontend/GarageCard.h"

#include <algorithm>
#include <cmath>

#include "game/frontend/Gun_Selection.h"
#include "game/frontend/MenuHelpers.h"
#include "platform/Fields.h"
#include "platform/Ui.h"

void GarageCard::declare(cs::Fields& f) {
    f.field("selection", selection);
    f.field("names", names);
    f.field("topspeed", topspeed);
    f.field("acceleration", acceleration);
    f.field("turning", turning);
    f.field("namelabel", namelabel);
    f.field("ownedtag", ownedtag);
    f.field("pricebox", pricebox);
    f.field("speedbar", speedbar);
    f.field("accelbar", accelbar);
    f.field("handlingbar", handlingbar);
}

void GarageCard::update() {
    if (!selection) return;
    const int index = selection->gun_index;
    const bool owned = selection->owned(index);
    // A negative index is raised to 0 before the cast, which would otherwise turn it into a huge
    // position.
    const auto i = static_cast<std::size_t>(std::max(index, 0));
    if (index != shown_) {
        shown_ = index;
        // Ownership is remembered as it was on arrival; a later difference is what reveals a
        // purchase made while the vehicle is on show.
        ownedWhenShown_ = owned;
        menu::setText(namelabel, i < names.size() ? names[i] : "VEHICLE " + std::to_string(index + 1));
        showBars(i);
    }
    // A car bought while on show keeps its price box, which then reads the
    // purchase ("UnLocked"); browsing back to it later says "OWNED".
    const bool justBought = owned && !ownedWhenShown_;
    menu::show(ownedtag, owned && !justBought);
    menu::show(pricebox, !owned || justBought);
}

void GarageCard::showBars(std::size_t i) {
    const std::pair<cs::UiRect*, float> bars[] = {{speedbar, share(topspeed, i, false)},
                                                  {accelbar, share(acceleration, i, false)},
                                                  {handlingbar, share(turning, i, true)}};
    // The fill grows from its left edge: with that edge at 0.2 and a share of 0.5, the right edge
    // goes to 0.2 + 0.5 * 0.8 = 0.6.
    for (const auto& [bar, fraction] : bars)
        if (bar) bar->anchorMax.x = bar->anchorMin.x + fraction * (1.0f - bar->anchorMin.x);
}

float GarageCard::share(const std::vector<float>& figures, std::size_t i, bool lowerIsBetter) {
    auto usable = [](float v) { return std::isfinite(v) && v > 0.0f; };
    // Only positive, finite figures get past this test, so neither division below can be by zero.
    if (i >= figures.size() || !usable(figures[i])) return 0.0f;
    float best = figures[i];
    for (const float v : figures)
        if (usable(v)) best = lowerIsBetter ? std::min(best, v) : std::max(best, v);
    // For speeds 120, 180 and 240 the second gets 180 / 240 = 0.75; for turning circles 10 and 12
    // the second gets 10 / 12, about 0.83.
    return lowerIsBetter ? best / figures[i] : figures[i] / best;
}
