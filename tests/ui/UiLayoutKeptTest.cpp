// The layout walks the UI trees again only when the scene's structure has
// changed: between walks it must still follow moved rectangles, and every
// kind of structural change must show in the next layout.
#include <functional>
#include <string>

#include "engine/ui/UiLayout.h"
#include "ui/UiTestSupport.h"

namespace {

using cs::SceneObject;
using cs::Vec2;

// Checks that a layout kept between calls still shows the current scene. Every test first lays out
// a button inside a panel, so that there is an earlier walk to go stale, then changes the scene
// and looks the object up again. Plain rectangle edits are tested directly, while changes to the
// tree or to what is enabled run from a table whose rows state whether the button is still placed
// and still takes the pointer.
class UiLayoutKeptTest : public ui_test::UiFixture {
public:
    // Public because the lambdas in the change table are not members of the fixture.
    void runFrame() { engine->runFrame(); }

protected:
    void SetUp() override {
        UiFixture::SetUp();
        panel = &rect("Panel", {0, 0}, {0, 0}, {0, 0}, {400, 400});
        // Sits 10 units from the panel's left and bottom edges, which the expected positions below
        // build on.
        button = &rect("Button", {0, 0}, {0, 0}, {10, 10}, {110, 60}, panel);
        button->add<cs::Button>();
    }
    const cs::UiNode* node(const SceneObject& o) {
        // Requests a layout on every call. The result points into the layout's own node list, so
        // read it before the next call.
        for (const cs::UiNode& n : ui->layoutNow(*engine).nodes())
            if (n.object == &o) return &n;
        return nullptr;
    }
    SceneObject* panel = nullptr;
    SceneObject* button = nullptr;
};

TEST_F(UiLayoutKeptTest, MovedRectanglesArePlacedAnewWithoutAStructuralChange) {
    ASSERT_NE(node(*button), nullptr);
    panel->get<cs::UiRect>()->offsetMin = {100, 0};
    panel->get<cs::UiRect>()->offsetMax = {500, 400};
    // The panel now starts at 100 and the button 10 further in, which gives 110. Halving the
    // reference size then doubles the scale, and 110 becomes 220.
    EXPECT_FLOAT_EQ(node(*button)->rect.x, 110.0f);
    canvas->referenceSize = {640, 360};  // twice the scale on the 1280x720 screen
    EXPECT_FLOAT_EQ(node(*button)->rect.x, 220.0f);
}

struct Change {
    const char* name;
    std::function<void(UiLayoutKeptTest&, SceneObject& panel, SceneObject& button)> apply;
    bool buttonLaidOut;
    // Matters only when the button is laid out; otherwise there is no node to compare it with.
    bool buttonTakesPointer;
};

class StructuralChangeTest : public UiLayoutKeptTest, public ::testing::WithParamInterface<Change> {};

TEST_P(StructuralChangeTest, ShowsInTheNextLayout) {
    const cs::UiNode* before = node(*button);
    ASSERT_NE(before, nullptr);
    // Confirms the button took the pointer before the change, so a false afterwards is the
    // change's doing.
    ASSERT_TRUE(before->control);
    GetParam().apply(*this, *panel, *button);
    const cs::UiNode* after = node(*button);
    EXPECT_EQ(after != nullptr, GetParam().buttonLaidOut);
    if (after) EXPECT_EQ(after->control, GetParam().buttonTakesPointer);
}

// Each row's name becomes part of its test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Changes, StructuralChangeTest,
    ::testing::Values(
        Change{"HiddenButton", [](auto&, SceneObject&, SceneObject& b) { b.setActive(false); }, false, false},
        Change{"HiddenPanel", [](auto&, SceneObject& p, SceneObject&) { p.setActive(false); }, false, false},
        Change{"DisabledButtonComponent",
               [](auto&, SceneObject&, SceneObject& b) { b.get<cs::Button>()->setEnabled(false); }, true, false},
        Change{"DestroyedButton",
               [](UiLayoutKeptTest& t, SceneObject&, SceneObject& b) {
                   b.destroy();
                   t.runFrame();
               },
               false, false},
        Change{"MovedOutOfTheCanvas", [](auto&, SceneObject&, SceneObject& b) { b.setParent(nullptr); }, false,
               false},
        Change{"MovedToAnotherPanel",
               [](UiLayoutKeptTest& t, SceneObject&, SceneObject& b) {
                   b.setParent(&t.rect("Other", {0, 0}, {1, 1}, {0, 0}, {0, 0}));
               },
               true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiLayoutKeptTest, AnObjectAddedUnderAShownPanelIsLaidOut) {
    ASSERT_NE(node(*button), nullptr);
    SceneObject& label = rect("Added", {0, 0}, {0, 0}, {0, 0}, {50, 50}, panel);
    const cs::UiNode* added = node(label);
    ASSERT_NE(added, nullptr);
    // It has a rectangle but no button, so it is placed without becoming a control.
    EXPECT_FALSE(added->control);
}

}  // namespace
