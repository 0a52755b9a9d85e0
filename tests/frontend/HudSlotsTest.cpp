// The driving screen's notices each have a place of their own: a restart's
// countdown, a checkpoint banner passed a moment before, "please wait" while
// an ad is due and the always-on level and tries boxes can all be up at once
// (a crash right after a checkpoint, a pause during the countdown) and must
// never be drawn over one another, at any screen shape.
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "engine/ui/UiLayout.h"

namespace cs::test {
namespace {

struct Shape {
    const char* name;
    Vec2 size;
};
const Shape kShapes[] = {
    {"16:9", {1280, 720}}, {"4:3", {1024, 768}}, {"20:9", {1600, 720}}, {"9:16 portrait", {720, 1280}}};

bool overlap(const Vec4& a, const Vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

class HudSlotsTest : public FrontendFixture {};

TEST_F(HudSlotsTest, CountdownCheckpointNoticePleaseWaitAndHudNeverOverlap) {
    prefs().setInt("CurrentLevel", 2);  // a level with checkpoints
    load("GamePlay");
    std::vector<std::string> slots = {"Panels/Countdown", "Panels/AdLoading/Text", "TopHUD/LevelBox",
                                      "TopHUD/TriesBox"};
    engine->forEachObject([&](SceneObject& o) {
        if (o.name() == "CheckpointText" && o.parent() && o.parent()->activeInHierarchy()) {
            o.setActive(true);
            slots.push_back(o.path() + "/Banner");
        }
    });
    ASSERT_GT(slots.size(), 4u) << "level 2 shows no checkpoint";
    object("Panels/Countdown").setActive(true);
    object("Panels/AdLoading").setActive(true);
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
        constexpr std::size_t kFirstCheckpoint = 4;
        for (std::size_t a = 0; a < slots.size(); ++a)
            for (std::size_t b = a + 1; b < slots.size(); ++b)
                if (a < kFirstCheckpoint) {
                    EXPECT_FALSE(overlap(rects[a], rects[b])) << slots[a] << " overlaps " << slots[b];
                }
    }
}

}  // namespace
}  // namespace cs::test
