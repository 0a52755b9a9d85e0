#pragma once
// The route mode's controller. For now it carries only its class-wide
// values: the live instance and the rewarded-video signal of the route copy.
#include "platform/Component.h"

class GameManager1 : public cs::Component {
public:
    void declare(cs::Fields& f) override;

    // A rewarded video finished and is not yet credited (route copy).
    static inline bool Claimdouble = false;
    // The live route controller.
    static inline GameManager1* Instance = nullptr;
};
