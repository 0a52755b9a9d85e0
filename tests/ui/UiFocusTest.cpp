// Keyboard and gamepad focus in menus: where a step lands, which buttons can
// take the focus, and what pressing and the way back do.
#include <string>
#include <vector>

#include "engine/ui/UiFocus.h"
#include "platform/ComponentRegistry.h"
#include "platform/Fields.h"
#include "ui/UiTestSupport.h"

namespace {

using cs::FocusStep;
using cs::Vec2;
using cs::Vec4;

// A menu's buttons, window pixels at 1280x720.
enum { Play, Settings, Shop, Back, Exit };
const std::vector<Vec4> kMenu = {
    {540, 300, 200, 100},  // Play, in the middle
    {200, 300, 100, 100},  // Settings, left of it
    {980, 300, 100, 100},  // Shop, right of it
    {40, 600, 120, 80},    // Back, bottom left
    {1180, 20, 80, 80},    // Exit, top right
};

TEST(FocusGeometry, ReadingOrderGoesByRowsThenLeftToRight) {
    EXPECT_EQ(cs::readingOrder(kMenu), (std::vector<int>{Exit, Settings, Play, Shop, Back}));
    // Buttons of one row that are not quite level still share it.
    const std::vector<Vec4> ragged = {{600, 108, 100, 60}, {100, 100, 100, 60}, {300, 300, 100, 60}};
    EXPECT_EQ(cs::readingOrder(ragged), (std::vector<int>{1, 0, 2}));
}

TEST(FocusGeometry, StepsLandOnTheNearestButtonThatWay) {
    struct Case {
        const char* name;
        int from;
        FocusStep step;
        int to;
    };
    const std::vector<Case> cases = {
        {"right of the middle", Play, FocusStep::Right, Shop},
        {"left of the middle", Play, FocusStep::Left, Settings},
        {"down from the middle to the only button below", Play, FocusStep::Down, Back},
        {"up from the middle", Play, FocusStep::Up, Exit},
        {"the next one in the row, not the far corner", Settings, FocusStep::Right, Play},
        {"nothing in line that way: the nearest off to that side", Settings, FocusStep::Left, Back},
        {"nothing further left: the focus stays", Back, FocusStep::Left, Back},
        {"nothing below the bottom: the focus stays", Back, FocusStep::Down, Back},
        {"Tab takes the next in reading order", Settings, FocusStep::Next, Play},
        {"Tab wraps from the last to the first", Back, FocusStep::Next, Exit},
        {"Shift-Tab wraps from the first to the last", Exit, FocusStep::Previous, Back},
        {"the first step shows the first button", -1, FocusStep::Down, Exit},
        {"the first Shift-Tab shows the last button", -1, FocusStep::Previous, Back},
    };
    for (const Case& c : cases) EXPECT_EQ(cs::stepFocus(kMenu, c.from, c.step), c.to) << c.name;

    // A button level with the focus beats a nearer one off to the side, and
    // one in line beats a nearer one further off.
    const std::vector<Vec4> row = {{0, 0, 100, 100}, {300, 0, 100, 100}, {150, 200, 100, 100}};
    EXPECT_EQ(cs::stepFocus(row, 0, FocusStep::Right), 1);
    const std::vector<Vec4> fan = {{0, 0, 100, 100}, {60, 100, 100, 100}, {400, 300, 100, 100}};
    EXPECT_EQ(cs::stepFocus(fan, 0, FocusStep::Right), 2);
    EXPECT_EQ(cs::stepFocus({}, -1, FocusStep::Next), -1);
}

int clicks = 0;
std::string lastClicked;

class FocusProbe : public cs::Component {
public:
    void declare(cs::Fields& f) override { f.handler("clicked", this, &FocusProbe::clicked); }
    void clicked() {
        ++clicks;
        lastClicked = object().name();
    }
};

class UiFocusTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        cs::ComponentRegistry::process().add<FocusProbe>("FocusProbe");
        UiFixture::SetUp();
        clicks = 0;
        lastClicked.clear();
    }

public:
    // A 200x100 button with its top-left corner at (x, y) in window pixels.
    cs::SceneObject& button(const std::string& name, float x, float y, cs::SceneObject* parent = nullptr) {
        cs::SceneObject& o = rect(name, {0, 1}, {0, 1}, {x, -(y + 100)}, {x + 200, -y}, parent);
        o.add<cs::Image>();
        auto& b = o.add<cs::Button>();
        o.addComponent("FocusProbe");
        b.onClick.push_back({&o, "FocusProbe", "clicked", {}});
        return o;
    }
    std::vector<std::string> targetNames() {
        std::vector<std::string> names;
        for (const auto& t : cs::focusTargets(ui->layoutNow(*engine))) names.push_back(t.object->name());
        return names;
    }
};

TEST_F(UiFocusTest, OnlyReachableButtonsOfTheTopCanvasTakeTheFocus) {
    button("Play", 100, 100);
    button("Locked", 400, 100).get<cs::Button>()->setInteractable(false);
    button("Hidden", 700, 100).setActive(false);
    EXPECT_EQ(targetNames(), (std::vector<std::string>{"Play"}));

    // A panel drawn over part of the canvas hides the buttons under it.
    button("Shop", 700, 400);
    auto& panel = rect("Panel", {0, 0}, {0, 1}, {0, 0}, {350, 0});
    panel.add<cs::Image>();
    button("Close", 50, 600, &panel);
    EXPECT_EQ(targetNames(), (std::vector<std::string>{"Shop", "Close"}));

    // A later canvas with buttons of its own is the one that has the focus.
    auto& top = engine->graph().createRoot("Dialog");
    top.add<cs::Canvas>().order = 3;
    auto& ok = top.addChild("Ok");
    auto& r = ok.add<cs::UiRect>();
    r.offsetMin = {-100, -40};
    r.offsetMax = {100, 40};
    ok.add<cs::Image>();
    ok.add<cs::Button>();
    EXPECT_EQ(targetNames(), (std::vector<std::string>{"Ok"}));
}

TEST_F(UiFocusTest, StepsMoveTheFocusAndPressClicksIt) {
    button("Left", 100, 300);
    button("Right", 700, 300);
    EXPECT_EQ(ui->focused(), nullptr) << "no focus until a key asks for it";
    EXPECT_FALSE(ui->focusPress(*engine)) << "the first press only shows the focus";
    EXPECT_EQ(clicks, 0);
    ASSERT_NE(ui->focused(), nullptr);
    EXPECT_EQ(ui->focused()->name(), "Left");
    ui->focusStep(*engine, FocusStep::Right);
    EXPECT_EQ(ui->focused()->name(), "Right");
    ASSERT_TRUE(ui->focusRect().has_value());
    EXPECT_EQ(*ui->focusRect(), (Vec4{700, 300, 200, 100}));
    EXPECT_TRUE(ui->focusPress(*engine));
    EXPECT_EQ(lastClicked, "Right");
    ui->pointerDown(*engine, 1, {10, 10});
    EXPECT_EQ(ui->focused(), nullptr) << "a finger hides the focus";
}

TEST_F(UiFocusTest, TheWayBackPressesTheCancelButton) {
    button("Play", 100, 300);
    EXPECT_FALSE(ui->focusCancel(*engine)) << "a screen without a way back ignores it";
    button("Home", 700, 300).get<cs::Button>()->cancel = true;
    EXPECT_TRUE(ui->focusCancel(*engine));
    EXPECT_EQ(lastClicked, "Home");
}

TEST_F(UiFocusTest, AnOpenedPanelTakesTheFocusAndGivesItBack) {
    button("Settings", 100, 300);
    button("Play", 700, 300);
    auto& panel = rect("Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel.add<cs::Image>();
    button("Close", 500, 500, &panel);
    panel.setActive(false);
    ui->focusStep(*engine, FocusStep::Next);
    ui->focusStep(*engine, FocusStep::Right);
    ASSERT_EQ(ui->focused()->name(), "Play");
    panel.setActive(true);
    engine->runFrame();
    ASSERT_NE(ui->focused(), nullptr);
    EXPECT_EQ(ui->focused()->name(), "Close");
    panel.setActive(false);
    engine->runFrame();
    ASSERT_NE(ui->focused(), nullptr);
    EXPECT_EQ(ui->focused()->name(), "Settings");
}

}  // namespace
