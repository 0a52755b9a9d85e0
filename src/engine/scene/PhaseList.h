#pragma once
// The components one frame hook runs on, in the order they woke. The scene
// graph adds a component once it has started and is enabled in an active
// object, and takes it out when it is disabled or removed, so a frame visits
// only what runs instead of every component of the scene.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cs {

class Component;

class PhaseList {
public:
    // Both keep the wake order; adding one already in, or removing one not
    // in, changes nothing.
    void add(Component& component, std::uint64_t wakeOrder);
    void remove(Component& component, std::uint64_t wakeOrder);
    bool contains(const Component& component, std::uint64_t wakeOrder) const;
    std::size_t size() const { return entries_.size(); }
    void clear();

    // Visits each member once in wake order. A visit may add or remove
    // members: the walk carries on after the one it visited, so one enabled
    // later in the order runs this time and one removed does not.
    template <class Visit>
    void forEach(Visit&& visit) {
        std::size_t i = 0;
        while (i < entries_.size()) {
            const Entry entry = entries_[i];
            const std::uint64_t seen = changes_;
            visit(*entry.component);
            i = changes_ == seen ? i + 1 : after(entry.order);
        }
    }

private:
    struct Entry {
        std::uint64_t order;
        Component* component;
    };
    std::vector<Entry>::const_iterator lowerBound(std::uint64_t order) const;
    std::size_t after(std::uint64_t order) const;

    std::vector<Entry> entries_;  // ascending order
    std::uint64_t changes_ = 0;
};

}  // namespace cs
