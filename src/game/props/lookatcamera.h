#pragma once
// Keeps its object (a sign, a billboard, a waving figure) turned to face the
// main camera.
#include "platform/Component.h"

class lookatcamera : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;
    void update() override;

    cs::SceneObject* cameraobject = nullptr;  // found by the tag "MainCamera"
};
