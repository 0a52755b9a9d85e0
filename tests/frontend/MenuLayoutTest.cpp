// Every menu screen, with each of its panels open, laid out on a 16:9, a
// 4:3 and a 20:9 screen: nothing leaves the screen and every control is big
// enough for a finger.
#include "FrontendFixture.h"
#include "engine/ui/UiLayout.h"

namespace cs::test {
namespace {

struct Screen {
    const char* name;
    Vec2 size;
};
const Screen kScreens[] = {{"16:9", {1280, 720}}, {"4:3", {1024, 768}}, {"20:9", {1600, 720}}};

struct View {
    const char* scene;
    std::vector<const char*> show;  // panels opened for this view
};
const View kViews[] = {
    {"Splash", {}},
    {"MainMenu", {}},
    {"MainMenu", {"Canvas/SettingsPanel"}},
    {"MainMenu", {"Canvas/ExitPanel"}},
    {"MainMenu", {"Canvas/FreeMoneyPanel"}},
    {"MainMenu", {"Canvas/DailyPanel", "Canvas/DailyPanel/Card/Day1"}},
    {"MainMenu", {"Canvas/ModePanel"}},
    {"carselection", {"Canvas/Buy"}},
    {"carselection", {"Canvas/NoCashPanel"}},
    {"LevelSelection", {}},
    {"LevelSelection", {"Canvas/RouteList"}},
    {"LevelSelection", {"Canvas/ModeTwoList"}},
};

class MenuLayoutTest : public FrontendFixture {};

TEST_F(MenuLayoutTest, EveryScreenFitsAndEveryControlIsFingerSized) {
    for (const View& v : kViews) {
        load(v.scene);
        for (const char* path : v.show) object(path).setActive(true);
        for (const Screen& s : kScreens) {
            SCOPED_TRACE(std::string(v.scene) + (v.show.empty() ? "" : std::string(" + ") + v.show[0]) + " at " + s.name);
            UiLayout layout;
            layout.layout(*engine, s.size);
            for (const UiNode& n : layout.nodes()) {
                const Vec4& r = n.rect;
                const std::string what = n.object->path();
                EXPECT_GE(r.x, -0.5f) << what;
                EXPECT_GE(r.y, -0.5f) << what;
                EXPECT_LE(r.x + r.z, s.size.x + 0.5f) << what;
                EXPECT_LE(r.y + r.w, s.size.y + 0.5f) << what;
                if (n.control) {
                    EXPECT_GE(r.z, kMinHitSize) << what;
                    EXPECT_GE(r.w, kMinHitSize) << what;
                }
            }
        }
    }
}

}  // namespace
}  // namespace cs::test
