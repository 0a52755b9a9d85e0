/*
 * Keeps the members in a vector sorted by wake order, so that finding one is a binary search. Each
 * real edit raises changes_, which tells a running forEach that its index may no longer fit and
 * must be worked out again through after().
 */
#include "engine/scene/PhaseList.h"

#include <algorithm>

namespace cs {

std::vector<PhaseList::Entry>::const_iterator PhaseList::lowerBound(std::uint64_t order) const {
    return std::lower_bound(entries_.begin(), entries_.end(), order,
                            [](const Entry& e, std::uint64_t o) { return e.order < o; });
}

// Works whether or not an entry with that order is still there. With orders 3, 5, 8, after(5) is
// 2; once 5 is removed it is 1, and both lead to 8.
std::size_t PhaseList::after(std::uint64_t order) const {
    const auto it = std::upper_bound(entries_.begin(), entries_.end(), order,
                                     [](std::uint64_t o, const Entry& e) { return o < e.order; });
    return static_cast<std::size_t>(it - entries_.begin());
}

bool PhaseList::contains(const Component& component, std::uint64_t wakeOrder) const {
    const auto it = lowerBound(wakeOrder);
    // The component must match too, or remove() could take out another one that holds this order.
    return it != entries_.end() && it->order == wakeOrder && it->component == &component;
}

void PhaseList::add(Component& component, std::uint64_t wakeOrder) {
    const auto it = lowerBound(wakeOrder);
    if (it != entries_.end() && it->order == wakeOrder) return;
    entries_.insert(it, Entry{wakeOrder, &component});
    ++changes_;
}

void PhaseList::remove(Component& component, std::uint64_t wakeOrder) {
    if (!contains(component, wakeOrder)) return;
    entries_.erase(lowerBound(wakeOrder));
    ++changes_;
}

void PhaseList::clear() {
    entries_.clear();
    ++changes_;
}

}  // namespace cs
