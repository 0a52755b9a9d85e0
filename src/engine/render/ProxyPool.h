#pragma once
// Slots for one kind of render proxy. A freed slot is taken again by the next
// proxy, so what stays shown keeps its place and the renderer's cached draw
// lists need no rebuild when something else comes and goes.
#include <cstdint>
#include <optional>
#include <vector>

namespace cs {

template <class T>
class ProxyPool {
public:
    std::uint32_t add(T value) {
        ++count_;
        if (!free_.empty()) {
            const std::uint32_t slot = free_.back();
            free_.pop_back();
            slots_[slot].emplace(std::move(value));
            return slot;
        }
        slots_.emplace_back(std::move(value));
        return static_cast<std::uint32_t>(slots_.size() - 1);
    }
    void remove(std::uint32_t slot) {
        if (slot >= slots_.size() || !slots_[slot]) return;
        slots_[slot].reset();
        free_.push_back(slot);
        --count_;
    }
    T* find(std::uint32_t slot) { return slot < slots_.size() && slots_[slot] ? &*slots_[slot] : nullptr; }
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const std::optional<T>& s : slots_)
            if (s) visit(*s);
    }
    std::size_t size() const { return count_; }

private:
    std::vector<std::optional<T>> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t count_ = 0;
};

}  // namespace cs
