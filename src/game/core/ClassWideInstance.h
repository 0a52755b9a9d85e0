#pragma once
// A component that others reach through a class-wide reference (the live
// controller, a level's registered checkpoint). The first one created takes
// the reference; only that same component clears it when it goes, so a
// second copy that comes and goes leaves the reference to the first.
//
//   class FinishGameScript : public ClassWideInstance<FinishGameScript> {
//   public:
//       static FinishGameScript* finishGSinstance;
//       static FinishGameScript*& instanceSlot() { return finishGSinstance; }
//   };
//
// Base is the component class to build on, for components that share more
// than this.
#include "platform/Component.h"

template <typename Derived, typename Base = cs::Component>
class ClassWideInstance : public Base {
public:
    void awake() override {
        Base::awake();
        claimInstance();
    }
    void onDestroy() override {
        releaseInstance();
        Base::onDestroy();
    }

protected:
    // For a derived awake() or onDestroy() that does more than this.
    void claimInstance() {
        Derived*& slot = Derived::instanceSlot();
        if (!slot) slot = self();
    }
    void releaseInstance() {
        Derived*& slot = Derived::instanceSlot();
        if (slot == self()) slot = nullptr;
    }

private:
    Derived* self() { return static_cast<Derived*>(this); }
};
