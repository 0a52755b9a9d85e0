#pragma once
// An in-memory preference store, and the value cache every store keeps.
//
// PrefCache holds the values of a store in a hash map keyed by the key text,
// with heterogeneous lookup: reading with a std::string_view neither copies
// the key nor allocates. The store rules of Preferences.h live here once:
// a key holds the type of its last write; an absent key, or a key read with
// another type's accessor, yields 0, 0.0f or "".
//
// MemoryPreferences is PrefCache behind the Preferences interface. Nothing
// reaches a disk: it serves tests, and it is the fallback store when no store
// is installed or the persistent one cannot be opened.
//
// Neither is thread-safe: the game runs on one main thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/Preferences.h"

namespace cs {

// One stored value; the alternative held is the key's type.
using PrefValue = std::variant<std::int32_t, float, std::string>;

PrefType prefTypeOf(const PrefValue& value);

class PrefCache {
public:
    std::int32_t getInt(std::string_view key) const {
        const PrefValue* v = find(key);
        const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr;
        return i ? *i : 0;
    }
    float getFloat(std::string_view key) const {
        const PrefValue* v = find(key);
        const float* f = v ? std::get_if<float>(v) : nullptr;
        return f ? *f : 0.0f;
    }
    std::string getText(std::string_view key) const {
        const PrefValue* v = find(key);
        const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
        return s ? *s : std::string();
    }
    bool hasKey(std::string_view key) const { return find(key) != nullptr; }
    PrefType typeOf(std::string_view key) const {
        const PrefValue* v = find(key);
        return v ? prefTypeOf(*v) : PrefType::Absent;
    }

    void setInt(std::string_view key, std::int32_t value) { slot(key) = value; }
    void setFloat(std::string_view key, float value) { slot(key) = value; }
    void setText(std::string_view key, std::string_view value);
    void set(std::string_view key, PrefValue value) { slot(key) = std::move(value); }

    // nullptr when absent. Does not allocate.
    const PrefValue* find(std::string_view key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }
    std::size_t size() const { return values_.size(); }
    void clear() { values_.clear(); }

    template <typename F>
    void forEach(F&& f) const {
        for (const auto& [key, value] : values_) f(key, value);
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };

    PrefValue& slot(std::string_view key);

    std::unordered_map<std::string, PrefValue, Hash, std::equal_to<>> values_;
};

class MemoryPreferences final : public Preferences {
public:
    MemoryPreferences() = default;
    explicit MemoryPreferences(PrefCache initial) : cache_(std::move(initial)) {}

    std::int32_t getInt(std::string_view key) const override { return cache_.getInt(key); }
    float getFloat(std::string_view key) const override { return cache_.getFloat(key); }
    std::string getText(std::string_view key) const override { return cache_.getText(key); }
    bool hasKey(std::string_view key) const override { return cache_.hasKey(key); }
    PrefType typeOf(std::string_view key) const override { return cache_.typeOf(key); }

    void setInt(std::string_view key, std::int32_t value) override { cache_.setInt(key, value); }
    void setFloat(std::string_view key, float value) override { cache_.setFloat(key, value); }
    void setText(std::string_view key, std::string_view value) override { cache_.setText(key, value); }

    const PrefCache& cache() const { return cache_; }
    void clear() { cache_.clear(); }

private:
    PrefCache cache_;
};

}  // namespace cs
