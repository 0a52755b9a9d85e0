#pragma once
// The rear mirror's sensor: shows the rear view while an obstacle is close
// behind.
#include "game/props/MirrorSensor.h"

class mirroractivatorscript : public MirrorSensor {
public:
    void declare(cs::Fields& f) override;
    cs::SceneObject* backmirror = nullptr;

protected:
    cs::SceneObject* mirrorView() const override { return backmirror; }
};
