#pragma once
// The three dots of a loading screen: each lights alone for 0.2 seconds, in
// order, over and over. Until the first 0.2 seconds are up the dots stay as
// the scene set them.
#include "platform/Component.h"
#include "platform/Sequence.h"

class dotscript : public cs::Component {
public:
    static constexpr double kDotSeconds = 0.2;

    void declare(cs::Fields& f) override;
    void start() override;

    cs::Sequence delaydot();

    cs::SceneObject* d1 = nullptr;
    cs::SceneObject* d2 = nullptr;
    cs::SceneObject* d3 = nullptr;

private:
    void light(const cs::SceneObject* lit) const;
};
