// The class-wide reference of a registered component: the first one created
// holds it, and only that one clears it.
#include <gtest/gtest.h>

#include "game/core/ClassWideInstance.h"

namespace {

class Probe : public ClassWideInstance<Probe> {
public:
    static inline Probe* live = nullptr;
    static Probe*& instanceSlot() { return live; }
};

TEST(ClassWideInstance, TheFirstCreatedHoldsTheReferenceUntilItGoes) {
    Probe first, second, third;
    first.awake();
    EXPECT_EQ(Probe::live, &first);
    second.awake();
    EXPECT_EQ(Probe::live, &first) << "a second copy does not take over";
    second.onDestroy();
    EXPECT_EQ(Probe::live, &first) << "nor does its going clear the first";
    first.onDestroy();
    EXPECT_EQ(Probe::live, nullptr);
    third.awake();
    EXPECT_EQ(Probe::live, &third) << "the next one created takes the free reference";
    third.onDestroy();
}

}  // namespace
