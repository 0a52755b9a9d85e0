#include "platform/MemoryPreferences.h"

namespace cs {

PrefType prefTypeOf(const PrefValue& value) {
    switch (value.index()) {
        case 0: return PrefType::Int;
        case 1: return PrefType::Float;
        case 2: return PrefType::Text;
    }
    return PrefType::Absent;
}

}  // namespace cs
