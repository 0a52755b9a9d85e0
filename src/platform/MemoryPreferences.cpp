/*
 * Tells a stored value's type and finds or creates the slot that writes go to.
 */
#include "platform/MemoryPreferences.h"

namespace cs {

PrefType prefTypeOf(const PrefValue& value) {
    // The case numbers follow the order of alternatives in PrefValue; change both together.
    switch (value.index()) {
        case 0: return PrefType::Int;
        case 1: return PrefType::Float;
        case 2: return PrefType::Text;
    }
    return PrefType::Absent;
}

PrefValue& PrefCache::slot(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) return it->second;
    // A new slot holds int 0 until the caller assigns its value.
    return values_.emplace(std::string(key), PrefValue{}).first->second;
}

void PrefCache::setText(std::string_view key, std::string_view value) {
    PrefValue& s = slot(key);
    if (std::string* text = std::get_if<std::string>(&s)) {
        text->assign(value.data(), value.size());  // reuse the buffer
    } else {
        s = std::string(value);
    }
}

}  // namespace cs
