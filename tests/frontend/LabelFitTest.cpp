// Every label on every screen fits its box with the longest text it can be
// given (a full purse of 2147483647, level 30, the longest car name, the
// longest reward line), measured with the game's own font at every screen
// shape: a label that does not fit wraps onto a second line and spills out.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "ScreenViews.h"
#include "engine/ui/UiLayout.h"
#include "engine/window/TextCache.h"

namespace cs::test {
namespace {

// The longest text each changing label can show.
const struct {
    const char* path;
    const char* text;
} kLongest[] = {
    {"TopHUD/LevelBox/Number", "30"},
    {"HUD/LevelBox/Number", "30"},
    {"Canvas/DailyPanel/Card/Countdown", "23:59:59"},
    {"Canvas/DailyPanel/Card/Claimed", "DAY 6: +7900 CASH ADDED"},
    {"Canvas/Name", "HATCHBACK"},
    {"Canvas/PriceBox/Price", "UnLocked"},
    {"Panels/CompletePanel/Card/Time", "TIME 99:59:59"},
    {"Canvas/ParkingList/Level20/Stars", "\u2605\u2605\u2605"},
};

// The line height of the bundled font, in ems.
constexpr float kLineHeight = 1.17f;

class LabelFitTest : public ScreenViewFixture {
protected:
    void SetUp() override {
        ScreenViewFixture::SetUp();
        fonts = std::make_unique<TextCache>(std::vector<std::filesystem::path>{engine->assetDir() / "fonts"});
    }
    std::unique_ptr<TextCache> fonts;
};

TEST_F(LabelFitTest, EveryLabelFitsItsBoxWithItsLongestText) {
    const auto opened = [&](const View&, bool beforeLoad) {
        if (beforeLoad) {
            prefs().setInt("Total_Cash", 2147483647);
            prefs().setInt("CurrentLevel", 20);
            return;
        }
        frames(1);
        for (const auto& l : kLongest)
            if (SceneObject* o = engine->find(l.path)) o->get<Label>()->setText(l.text);
    };
    forEveryView(opened, [&](const View&, const Shape&, const UiLayout& layout) {
        for (const UiNode& n : layout.nodes()) {
            const Label* label = n.object->get<Label>();
            if (!label || !label->enabled() || label->text().empty()) continue;
            const int pixels = std::max(4, static_cast<int>(std::lround(label->fontSize * n.scale)));
            const int width = fonts->measure(label->text(), pixels, label->bold);
            ASSERT_GT(width, 0) << "the font did not measure '" << label->text() << "'";
            EXPECT_LE(static_cast<float>(width), n.rect.z + 1.0f)
                << n.object->path() << " '" << label->text() << "' is " << width << " px wide in " << n.rect.z;
            EXPECT_LE(static_cast<float>(pixels) * kLineHeight, n.rect.w + 2.0f)
                << n.object->path() << " '" << label->text() << "' is " << pixels << " px high in " << n.rect.w;
        }
    });
}

}  // namespace
}  // namespace cs::test
