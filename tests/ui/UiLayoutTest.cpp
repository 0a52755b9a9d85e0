// Layout of anchored rectangles at the screen shapes the game meets, from
// 4:3 tablets to 20:9 phones.
#include <string>
#include <vector>

#include "engine/ui/UiLayout.h"
#include "ui/UiTestSupport.h"

namespace {

using cs::Vec2;
using cs::Vec4;

// Checks where anchored rectangles land in screen pixels, for a 1280x720 design shown on screens
// of other sizes and shapes. The parameterised tests build rectangles, set the screen size, run a
// layout and only then read the results, since screenRect holds what the last layout worked out.
// Offsets count upwards from the anchors, while screen rectangles are x, y, width and height
// counted down from the top. Further tests cover nesting, hidden objects, canvas order and the two
// geometry helpers.
struct Shape {
    const char* name;
    Vec2 size;
};

const std::vector<Shape> kShapes = {
    {"4:3 tablet", {1024, 768}},    {"16:9 reference", {1280, 720}}, {"16:9 full HD", {1920, 1080}},
    {"20:9 phone", {2400, 1080}},   {"9:16 portrait", {720, 1280}},  {"small 16:9", {640, 360}},
};

class UiLayoutTest : public ui_test::UiFixture, public ::testing::WithParamInterface<Shape> {};

void expectNear(const Vec4& got, const Vec4& want, const std::string& what) {
    // Compares x, y, width and height in turn, with a small tolerance for rounding in the scaling.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.01f) << what << " component " << i;
}

TEST_P(UiLayoutTest, CornersStayInCornersAndStretchedPanelsFill) {
    const Vec2 screen = GetParam().size;
    // The smaller ratio wins so the whole design fits. On 1024x768 the ratios are 0.8 and about
    // 1.07, so s is 0.8 and the top-left box becomes 16, 16, 160, 80.
    const float s = std::min(screen.x / 1280.0f, screen.y / 720.0f);
    auto& topLeft = rect("TopLeft", {0, 1}, {0, 1}, {20, -120}, {220, -20});
    auto& bottomRight = rect("BottomRight", {1, 0}, {1, 0}, {-220, 20}, {-20, 120});
    auto& fill = rect("Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& topBar = rect("TopBar", {0, 1}, {1, 1}, {0, -80}, {0, 0});
    ui->setScreenSize(screen);
    ui->layoutNow(*engine);

    expectNear(topLeft.get<cs::UiRect>()->screenRect(), {20 * s, 20 * s, 200 * s, 100 * s}, "top-left");
    expectNear(bottomRight.get<cs::UiRect>()->screenRect(),
               {screen.x - 220 * s, screen.y - 120 * s, 200 * s, 100 * s}, "bottom-right");
    // Follows the real screen and not the scaled design, so it leaves no bars on shapes other than
    // 16:9.
    expectNear(fill.get<cs::UiRect>()->screenRect(), {0, 0, screen.x, screen.y}, "stretched panel");
    expectNear(topBar.get<cs::UiRect>()->screenRect(), {0, 0, screen.x, 80 * s}, "top bar");
}

TEST_P(UiLayoutTest, AReferenceSizedDesignStaysOnScreen) {
    const Vec2 screen = GetParam().size;
    // Panels placed anywhere inside the 1280x720 design, anchored to the
    // centre, as a dialog would be.
    std::vector<cs::SceneObject*> panels = {
        &rect("Dialog", {0.5f, 0.5f}, {0.5f, 0.5f}, {-640, -360}, {640, 360}),
        &rect("Left", {0.5f, 0.5f}, {0.5f, 0.5f}, {-640, -50}, {-540, 50}),
        &rect("Top", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, 260}, {50, 360}),
    };
    // Pinned to the dialog's top-right corner, so it would leave the screen if the parent's
    // placement were wrong.
    auto& child = rect("Nested", {1, 1}, {1, 1}, {-100, -100}, {0, 0}, panels[0]);
    panels.push_back(&child);
    ui->setScreenSize(screen);
    ui->layoutNow(*engine);
    for (cs::SceneObject* p : panels) {
        const Vec4 r = p->get<cs::UiRect>()->screenRect();
        EXPECT_GE(r.x, -0.01f) << p->name();
        EXPECT_GE(r.y, -0.01f) << p->name();
        EXPECT_LE(r.x + r.z, screen.x + 0.01f) << p->name();
        EXPECT_LE(r.y + r.w, screen.y + 0.01f) << p->name();
        // A rectangle collapsed to nothing would pass the four edge checks.
        EXPECT_GT(r.z, 0.0f) << p->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, UiLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Test names may not hold spaces or punctuation, so "4:3 tablet"
                             // becomes "4_3_tablet".
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

class UiTreeTest : public ui_test::UiFixture {};

TEST_F(UiTreeTest, ChildrenPlaceInsideTheirParentAndObjectsWithoutARectFillIt) {
    auto& panel = rect("Panel", {0, 0}, {0, 0}, {100, 100}, {500, 300});
    auto& plain = panel.addChild("Group");  // no UiRect: takes the panel's rectangle
    auto& inner = rect("Inner", {0.5f, 0.5f}, {1, 1}, {0, 0}, {-10, -10}, &plain);
    laidOut(panel, {1280, 720});
    // The panel spans x 100 to 500 and y 100 to 300 from the bottom. The anchors take its upper
    // right quarter, from (300, 200), and the offset pulls the far corner in to (490, 290).
    // Counted from the top, y is 720 - 290 = 430.
    expectNear(inner.get<cs::UiRect>()->screenRect(), {300, 430, 190, 90}, "inner");
}

TEST_F(UiTreeTest, HiddenObjectsAndCanvasesAreLeftOut) {
    auto& shown = rect("Shown", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& hidden = rect("Hidden", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    hidden.setActive(false);
    auto& other = engine->graph().createRoot("OtherCanvas");
    other.add<cs::Canvas>();
    other.setActive(false);
    // Active itself, but under an inactive canvas, so it must be missing from the list too.
    other.addChild("Under").add<cs::UiRect>();
    const auto& layout = ui->layoutNow(*engine);
    std::vector<std::string> names;
    for (const auto& n : layout.nodes()) names.push_back(n.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "Shown"}));
    (void)shown;
}

TEST_F(UiTreeTest, CanvasesDrawInTheirOrderWhateverTheSceneOrder) {
    canvas->order = 5;
    rect("Back", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& front = engine->graph().createRoot("Front");
    front.add<cs::Canvas>().order = 1;
    const auto& layout = ui->layoutNow(*engine);
    // Front, Canvas and Canvas's child Back. Front was created later but has the lower order, 1
    // against 5, so it comes first and is drawn beneath.
    ASSERT_EQ(layout.nodes().size(), 3u);
    EXPECT_EQ(layout.nodes()[0].object->name(), "Front");
    EXPECT_EQ(layout.nodes()[1].object->name(), "Canvas");
}

TEST(UiGeometry, ScaleFitsTheReferenceInsideTheScreen) {
    struct Case {
        Vec2 screen;
        float scale;
    };
    for (const Case& c : {Case{{1280, 720}, 1.0f}, Case{{1024, 768}, 0.8f}, Case{{2400, 1080}, 1.5f},
                          Case{{720, 1280}, 0.5625f}})
        EXPECT_FLOAT_EQ(cs::canvasScale({1280, 720}, c.screen), c.scale) << c.screen.x << "x" << c.screen.y;
    // A zero width would otherwise mean dividing by zero.
    EXPECT_FLOAT_EQ(cs::canvasScale({0, 720}, {1280, 720}), 1.0f) << "a bad reference size falls back to 1";
}

TEST(UiGeometry, SmallHitAreasGrowAboutTheirCentre) {
    // The centre is at x 110, so a width of 48 starts at 110 - 24 = 86. The height of 60 is
    // already enough and stays.
    expectNear(cs::grownToAtLeast({100, 100, 20, 60}, 48), {86, 100, 48, 60}, "narrow");
    expectNear(cs::grownToAtLeast({100, 100, 80, 80}, 48), {100, 100, 80, 80}, "large enough");
}

}  // namespace
