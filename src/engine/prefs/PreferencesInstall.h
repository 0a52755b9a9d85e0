#pragma once
// Sets the store that preferences() answers with: the engine's at start-up,
// none at shutdown.
#include "platform/Preferences.h"

namespace cs {

class PreferencesInstall {
public:
    static void install(Preferences* store) { Preferences::install(store); }  // non-owning
    static void uninstall() { Preferences::install(nullptr); }
};

}  // namespace cs
