#pragma once
// The camera button of a driving screen: each press switches between the
// first two camera objects of its list (the driving camera and a second
// view). A longer list changes nothing: only a scene that starts on a later
// entry ever shows it, until the first press.
#include <vector>

#include "platform/Component.h"

class camerascript : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;

    void camerabtn();

    std::vector<cs::SceneObject*> Allcameras;
    int i = 0;  // the camera object shown

private:
    void showCamera(bool visible) const;
};
