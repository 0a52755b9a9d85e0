#pragma once
// The background-music object: the first one created in a run keeps playing
// across every scene load; copies placed in later scenes remove themselves.
#include "platform/Component.h"

class ausiosoundscript : public cs::Component {
public:
    void awake() override;
};
