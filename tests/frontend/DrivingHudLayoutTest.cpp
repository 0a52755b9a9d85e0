// The driving display as the thumbs meet it, on every driving screen with the
// wheel and with the arrows, at every screen shape: the controls never share
// a spot (a thumb on the edge of one would work the other), no caption or
// hint lies over a control it does not name, the controls used while driving
// stay where the thumbs rest and big enough for one, and the mirrors open in
// the upper corners, off the road ahead and clear of everything else.
#include <algorithm>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "ScreenViews.h"
#include "engine/ui/AdOverlay.h"
#include "engine/ui/UiLayout.h"
#include "platform/Ui.h"

namespace cs::test {
namespace {

struct DrivingScreen {
    const char* scene;
    const char* levelKey;
    std::vector<const char*> hudBoxes;  // the always-on readouts at the top
};
const DrivingScreen kScreens[] = {
    {"GamePlay", "CurrentLevel", {"TopHUD/LevelBox", "TopHUD/TriesBox", "Gauges"}},
    {"ModeTwo", "ModeTwoLevel", {"HUD/LevelBox", "HUD/ChanceBox", "HUD/CubeGuide"}},
    {"GamePlayNewP", "CurrentLevelP", {"RouteHUD/ChanceBox", "GameData/Levels/Route01/Title/Box", "Gauges"}},
};

// The controls a thumb works while the car moves, by object name.
const char* const kThumbControls[] = {"Left",   "Right",   "SteeringLayout", "Gas",         "Brake",
                                      "GearUp", "GearDown", "Nitro",         "BrakeAssist", "CameraButton"};
// The frames that show a view behind or ahead of the car.
const char* const kMirrorFrames[] = {"FrontMirror/Frame", "RearMirror/Frame", "HUD/RearView"};

// A thumb pad is about a centimetre across: a control this many window
// pixels on its short side takes it without the grown hit area.
constexpr float kThumbSide = 64.0f;
// Held in landscape, the thumbs rest over the bottom corners and reach up the
// sides: a driving control keeps to the outer share of the width on its side
// and below the top share of the height, where the header rows are.
constexpr float kSideShare = 0.40f;
constexpr float kHeaderShare = 0.25f;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool isAncestor(const SceneObject& a, const SceneObject* b) {
    for (; b; b = b->parent())
        if (b == &a) return true;
    return false;
}
bool drawn(const SceneObject& o) { return o.get<Image>() || o.get<Button>(); }
bool contains(const Vec4& outer, const Vec4& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.z <= outer.x + outer.z + 0.5f &&
           inner.y + inner.w <= outer.y + outer.w + 0.5f;
}
std::string pathOf(const UiNode& n) { return n.object->path(); }

class DrivingHudLayoutTest : public FrontendFixture {
protected:
    // Opens the screen's first level with the given steering shown, the
    // driving aids' frames (mirrors, rear view) all open, and lays it out.
    void open(const DrivingScreen& screen, bool wheel) {
        restart();
        prefs().setInt(screen.levelKey, 1);
        load(screen.scene);
        seconds(4.0);  // past the countdown: the chosen car is out on the road
        object("DrivingUI").setActive(true);
        object("DrivingUI/Controls/SteeringLayout").setActive(wheel);
        object("DrivingUI/Controls/TouchLayout").setActive(!wheel);
        engine->forEachObject([&](SceneObject& o) {
            const std::string path = o.path();
            if (o.parent() && o.parent()->activeInHierarchy() &&
                std::any_of(std::begin(kMirrorFrames), std::end(kMirrorFrames),
                            [&](const char* m) { return endsWith(path, m); }))
                o.setActive(true);
            if (o.parent() && o.parent()->activeInHierarchy() && (o.name() == "FrontMirror" || o.name() == "RearMirror"))
                o.setActive(true);
        });
        if (SceneObject* rear = engine->find("HUD/RearView")) rear->setActive(true);
    }
    // Lays out the open screen at every shape, with the interactable
    // controls (drawn and taking the finger there) and the shown labels.
    template <class Check>
    void forEveryLayout(Check&& check) {
        for (const DrivingScreen& screen : kScreens)
            for (const bool wheel : {false, true}) {
                open(screen, wheel);
                for (const Shape& s : kShapes) {
                    SCOPED_TRACE(std::string(screen.scene) + (wheel ? " with the wheel" : " with the arrows") +
                                 " at " + s.name);
                    UiLayout layout;
                    layout.layout(*engine, s.size);
                    std::vector<const UiNode*> controls, labels;
                    for (const UiNode& n : layout.nodes()) {
                        if (n.control && drawn(*n.object)) controls.push_back(&n);
                        const Label* l = n.object->get<Label>();
                        if (l && l->enabled() && !l->text().empty()) labels.push_back(&n);
                    }
                    check(screen, s, layout, controls, labels);
                }
            }
    }
};

TEST_F(DrivingHudLayoutTest, ControlsNeverShareASpot) {
    forEveryLayout([](const DrivingScreen&, const Shape&, const UiLayout&, const auto& controls, const auto&) {
        for (std::size_t a = 0; a < controls.size(); ++a)
            for (std::size_t b = a + 1; b < controls.size(); ++b) {
                const UiNode& x = *controls[a];
                const UiNode& y = *controls[b];
                if (isAncestor(*x.object, y.object) || isAncestor(*y.object, x.object)) continue;
                EXPECT_FALSE(overlap(x.rect, y.rect)) << pathOf(x) << " overlaps " << pathOf(y);
            }
    });
}

TEST_F(DrivingHudLayoutTest, NoLabelLiesOverAControlItDoesNotName) {
    forEveryLayout([](const DrivingScreen&, const Shape&, const UiLayout&, const auto& controls, const auto& labels) {
        for (const UiNode* l : labels)
            for (const UiNode* c : controls) {
                if (isAncestor(*c->object, l->object)) continue;  // its own caption or symbol
                EXPECT_FALSE(overlap(l->rect, c->rect)) << pathOf(*l) << " lies over " << pathOf(*c);
            }
    });
}

TEST_F(DrivingHudLayoutTest, DrivingControlsRestUnderTheThumbs) {
    forEveryLayout([](const DrivingScreen&, const Shape& s, const UiLayout&, const auto& controls, const auto&) {
        std::vector<std::string> seen;
        for (const UiNode* c : controls) {
            const std::string name = c->object->name();
            if (std::none_of(std::begin(kThumbControls), std::end(kThumbControls),
                             [&](const char* t) { return name == t; }))
                continue;
            seen.push_back(name);
            const Vec4& r = c->rect;
            const bool leftSide = r.x + r.z <= s.size.x * kSideShare;
            const bool rightSide = r.x >= s.size.x * (1.0f - kSideShare);
            EXPECT_TRUE(leftSide || rightSide) << pathOf(*c) << " reaches into the middle of the screen";
            EXPECT_GE(r.y, s.size.y * kHeaderShare) << pathOf(*c) << " sits up in the header rows";
            EXPECT_LE(r.y + r.w, s.size.y + 0.5f) << pathOf(*c) << " runs off the bottom";
            if (!s.portrait) {
                EXPECT_GE(std::min(r.z, r.w), kThumbSide) << pathOf(*c) << " is smaller than a thumb";
            }
        }
        for (const char* must : {"Gas", "Brake", "CameraButton"})
            EXPECT_NE(std::find(seen.begin(), seen.end(), must), seen.end()) << must << " is not on screen";
    });
}

TEST_F(DrivingHudLayoutTest, MirrorsKeepToTheUpperCornersClearOfEverythingElse) {
    forEveryLayout([&](const DrivingScreen& screen, const Shape& s, const UiLayout& layout, const auto& controls,
                       const auto&) {
        const AdScreen ads = AdOverlay::screen(engine->ads(), s.size);
        std::vector<const UiNode*> boxes;
        for (const UiNode& n : layout.nodes())
            for (const char* box : screen.hudBoxes)
                if (endsWith(pathOf(n), box)) boxes.push_back(&n);
        bool any = false;
        for (const UiNode& n : layout.nodes()) {
            const std::string path = pathOf(n);
            if (std::none_of(std::begin(kMirrorFrames), std::end(kMirrorFrames),
                             [&](const char* m) { return endsWith(path, m); }))
                continue;
            any = true;
            const Vec4& r = n.rect;
            // The road ahead runs up the middle of the screen to the horizon.
            const bool corner = r.x + r.z <= s.size.x * 0.3f || r.x >= s.size.x * 0.7f;
            EXPECT_TRUE(corner) << path << " covers the road ahead";
            EXPECT_LE(r.y + r.w, s.size.y * 0.5f) << path << " hangs below the upper half";
            for (unsigned top = 0; top < 2; ++top) {
                EXPECT_FALSE(overlap(r, ads.bannerRects[top])) << path << " lies under a top banner";
            }
            for (const UiNode* b : boxes) {
                EXPECT_FALSE(overlap(r, b->rect)) << path << " covers " << pathOf(*b);
            }
            for (const UiNode* c : controls) {
                if (contains(r, c->rect)) continue;  // a control of the mirror's own
                EXPECT_FALSE(overlap(r, c->rect)) << path << " covers " << pathOf(*c);
            }
        }
        EXPECT_TRUE(any) << "no mirror opened";
    });
}

}  // namespace
}  // namespace cs::test
