#include "game/frontend/PanelSwitch.h"

#include "game/frontend/MenuHelpers.h"
#include "platform/Fields.h"

void PanelSwitch::declare(cs::Fields& f) {
    f.field("show", show);
    f.field("hide", hide);
    f.handler("Switch", this, &PanelSwitch::Switch);
}

// Hides first, so an object in both lists ends shown.
void PanelSwitch::Switch() {
    for (cs::SceneObject* o : hide) menu::show(o, false);
    for (cs::SceneObject* o : show) menu::show(o, true);
}
