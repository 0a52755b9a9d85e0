// Every screen, with each of its panels open, laid out at every screen shape:
// nothing leaves the screen and, held in landscape, every control is big
// enough for a finger.
#include "FrontendFixture.h"
#include "ScreenViews.h"
#include "engine/ui/UiLayout.h"

namespace cs::test {
namespace {

class MenuLayoutTest : public ScreenViewFixture {};

TEST_F(MenuLayoutTest, EveryScreenFitsAndEveryControlIsFingerSized) {
    forEveryView([&](const View&, const Shape& s, const UiLayout& layout) {
        for (const UiNode& n : layout.nodes()) {
            const Vec4& r = n.rect;
            const std::string what = n.object->path();
            EXPECT_GE(r.x, -0.5f) << what;
            EXPECT_GE(r.y, -0.5f) << what;
            EXPECT_LE(r.x + r.z, s.size.x + 0.5f) << what;
            EXPECT_LE(r.y + r.w, s.size.y + 0.5f) << what;
            if (n.control && !s.portrait) {
                EXPECT_GE(r.z, kMinHitSize) << what;
                EXPECT_GE(r.w, kMinHitSize) << what;
            }
        }
    });
}

}  // namespace
}  // namespace cs::test
