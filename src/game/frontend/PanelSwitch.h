#pragma once
// A menu button's way between panels: shows some objects and hides others
// (open the daily reward, switch level list tabs, close a dialog).
#include <vector>

#include "platform/Component.h"

class PanelSwitch : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void Switch();

    std::vector<cs::SceneObject*> show;
    std::vector<cs::SceneObject*> hide;
};
