// Every screen's own controls stay clear of the corner banners that can be
// up while it shows, at every screen shape the game runs on: a banner over a
// button steals the tap (the ad takes the finger first) and hides the label.
#include <algorithm>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "ScreenViews.h"
#include "engine/ui/AdOverlay.h"
#include "engine/ui/UiLayout.h"
#include "platform/Vehicle.h"

namespace cs::test {
namespace {

// What a finger works: a button or a held driving control. Panels that carry
// a script of their own are pointer targets too, but only as a backdrop.
bool isControl(const SceneObject& o) { return o.get<Button>() || o.get<HoldButton>(); }

const char* const kCornerNames[] = {"top-left", "top-right", "bottom-left", "bottom-right"};

class BannerLayoutTest : public ScreenViewFixture {};

TEST_F(BannerLayoutTest, NoControlSitsUnderABannerThatCanBeUp) {
    forEveryView([&](const View& v, const Shape& s, const UiLayout& layout) {
        const AdScreen ads = AdOverlay::screen(engine->ads(), s.size);
        auto expectClear = [&](const UiNode& n) {
            for (unsigned corner = 0; corner < 4; ++corner) {
                if (!(v.corners & (1u << corner))) continue;
                EXPECT_FALSE(overlap(n.rect, ads.bannerRects[corner]))
                    << n.object->path() << " lies under the " << kCornerNames[corner] << " banner";
            }
        };
        std::size_t readoutsSeen = 0;
        for (const UiNode& n : layout.nodes()) {
            const std::string path = n.object->path();
            const bool readout = std::any_of(v.readouts.begin(), v.readouts.end(),
                                             [&](const char* r) { return path == r; });
            readoutsSeen += readout ? 1 : 0;
            // A control under an open panel is out of a finger's reach anyway.
            const Vec2 centre{n.rect.x + n.rect.z * 0.5f, n.rect.y + n.rect.w * 0.5f};
            const bool reachable = isControl(*n.object) && layout.controlAt(centre) == n.object;
            if (reachable || readout) expectClear(n);
        }
        EXPECT_EQ(readoutsSeen, v.readouts.size()) << "a readout of this view is not on screen";
    });
}

}  // namespace
}  // namespace cs::test
