#pragma once
// Restarts the game clock when the application comes back to the
// foreground: buttons that open an external page freeze the game first.
#include "platform/Component.h"

class ANRScript : public cs::Component {
public:
    void onApplicationPause(bool paused) override;
};
