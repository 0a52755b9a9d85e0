#pragma once
// The front mirror's sensor: shows the front view while an obstacle is close
// ahead.
#include "game/props/MirrorSensor.h"

class frontmirrorscript : public MirrorSensor {
public:
    void declare(cs::Fields& f) override;
    cs::SceneObject* frontmirror = nullptr;

protected:
    cs::SceneObject* mirrorView() const override { return frontmirror; }
};
