// The driving screens' notices each have a place of their own: a restart's
// countdown, a checkpoint banner passed a moment before, "please wait" while
// an ad is due, the parked badge and the always-on readouts can all be up at
// once (a crash right after a checkpoint, a pause during the countdown) and
// must never be drawn over one another, at any screen shape.
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "ScreenViews.h"
#include "engine/ui/UiLayout.h"

namespace cs::test {
namespace {

struct Screen {
    const char* scene;
    const char* levelKey;  // a level with checkpoints
    std::vector<std::string> slots;
};
const Screen kScreens[] = {
    {"GamePlay", "CurrentLevel",
     {"Panels/Countdown", "Panels/AdLoading/Text", "TopHUD/LevelBox", "TopHUD/TriesBox"}},
    {"ModeTwo", "ModeTwoLevel",
     {"Panels/AdLoading/Text", "HUD/LevelBox", "HUD/ChanceBox", "HUD/CubeGuide", "HUD/BayImage", "HUD/Parked",
      "HUD/Notice"}},
    {"GamePlayNewP", "CurrentLevelP",
     {"Panels/AdLoading/Text", "RouteHUD/ChanceBox", "RouteHUD/StopMessage", "GameData/Levels/Route02/Title/Box",
      "Panels/StartPanel", "Panels/RouteComplete"}},
};

class HudSlotsTest : public FrontendFixture {};

TEST_F(HudSlotsTest, NoticesAndReadoutsNeverOverlap) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.scene);
        restart();
        prefs().setInt(screen.levelKey, 2);
        load(screen.scene);
        std::vector<std::string> slots = screen.slots;
        const std::size_t ownSlots = slots.size();
        // The parking levels' checkpoints carry their banners with them.
        engine->forEachObject([&](SceneObject& o) {
            if (o.name() == "CheckpointText" && o.parent() && o.parent()->activeInHierarchy())
                slots.push_back(o.path() + "/Banner");
        });
        for (const std::string& path : slots) {
            const std::size_t cut = path.rfind('/');
            object(path).setActive(true);
            if (cut != std::string::npos) object(path.substr(0, cut)).setActive(true);
        }
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(s.name);
            UiLayout layout;
            layout.layout(*engine, s.size);
            std::vector<Vec4> rects;
            for (const std::string& path : slots) {
                const UiNode* node = nullptr;
                for (const UiNode& n : layout.nodes())
                    if (n.object->path() == path) node = &n;
                ASSERT_NE(node, nullptr) << path << " is not on screen";
                rects.push_back(node->rect);
            }
            // Checkpoint banners of one level share their place: only one is
            // ever up (each shows for a second when passed).
            for (std::size_t a = 0; a < slots.size(); ++a)
                for (std::size_t b = a + 1; b < slots.size(); ++b)
                    if (a < ownSlots) {
                        EXPECT_FALSE(overlap(rects[a], rects[b])) << slots[a] << " overlaps " << slots[b];
                    }
        }
    }
}

}  // namespace
}  // namespace cs::test
