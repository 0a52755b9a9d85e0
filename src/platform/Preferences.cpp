#include "platform/Preferences.h"

#include "platform/Log.h"
#include "platform/MemoryPreferences.h"

namespace cs {

const char* prefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Absent: return "absent";
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::Text: return "text";
    }
    return "?";
}

namespace {
Preferences* g_installed = nullptr;

// Used while nothing is installed (tests, tools, start-up order mistakes):
// the game keeps working, nothing is saved. Warned about once per process.
Preferences& fallbackStore() {
    static MemoryPreferences store;
    static const bool warned = [] {
        logWarning("preferences: no store installed; using a process-wide in-memory store "
                   "(nothing will be saved)");
        return true;
    }();
    (void)warned;
    return store;
}
}  // namespace

Preferences& preferences() {
    if (g_installed) return *g_installed;
    return fallbackStore();
}

void Preferences::install(Preferences* store) { g_installed = store; }

}  // namespace cs
