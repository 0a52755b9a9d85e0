#pragma once
// Every screen of the game as a player meets it, each with the panels it can
// open, and the screen shapes it runs on: shared by the layout checks. The
// driving screens open their first level.
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "engine/ui/UiLayout.h"
#include "platform/Math.h"

namespace cs::test {

struct Shape {
    const char* name;
    Vec2 size;
    // The game is made for landscape; held upright the whole UI shrinks to
    // the width, and taps still land because hit areas grow to a finger.
    bool portrait = false;
};
inline const Shape kShapes[] = {
    {"16:9", {1280, 720}}, {"4:3", {1024, 768}}, {"20:9", {1600, 720}}, {"9:16 portrait", {720, 1280}, true}};

enum Corners : unsigned { kTop = 1 | 2, kAll = 1 | 2 | 4 | 8 };

struct View {
    const char* scene;
    std::vector<const char*> show;  // panels and parts opened for this view
    // The corners whose banner can be up on this view (bits in BannerCorner
    // order). Menus keep clear of all four: which ones are up there depends
    // on the road the player took. While driving the bottom two are always
    // down (the level's opening and resume hide them), and the thumbs need
    // the bottom corners.
    unsigned corners;
    // What the player reads all the time on this view and must not lose
    // under a banner either.
    std::vector<const char*> readouts = {};
};

inline const View kViews[] = {
    {"Splash", {}, kAll},
    {"MainMenu", {}, kAll},
    {"MainMenu", {"Canvas/SettingsPanel"}, kAll},
    {"MainMenu", {"Canvas/ExitPanel"}, kAll},
    {"MainMenu", {"Canvas/FreeMoneyPanel"}, kAll},
    {"MainMenu", {"Canvas/DailyPanel", "Canvas/DailyPanel/Card/Day1"}, kAll},
    {"MainMenu", {"Canvas/ModePanel"}, kAll},
    {"carselection", {"Canvas/Buy"}, kAll},
    {"carselection", {"Canvas/NoCashPanel"}, kAll},
    {"LevelSelection", {}, kAll},
    {"LevelSelection", {"Canvas/RouteList"}, kAll},
    {"LevelSelection", {"Canvas/ModeTwoList"}, kAll},
    {"GamePlay", {"DrivingUI", "DrivingUI/ReplayButton"}, kTop, {"TopHUD/LevelBox", "TopHUD/TriesBox"}},
    {"GamePlay", {"DrivingUI", "DrivingUI/Controls/SteeringLayout"}, kTop, {"TopHUD/LevelBox", "TopHUD/TriesBox"}},
    {"GamePlay", {"Panels/PausePanel"}, kAll},
    {"GamePlay", {"Panels/FailPanel"}, kAll},
    {"GamePlay", {"Panels/CompletePanel"}, kAll},
    {"ModeTwo", {"DrivingUI", "DrivingUI/Controls/SteeringLayout", "HUD/RearView"}, kTop, {"HUD/LevelBox", "HUD/ChanceBox"}},
    {"ModeTwo", {"Panels/PausePanel"}, kAll},
    {"ModeTwo", {"Panels/FailPanel"}, kAll},
    {"ModeTwo", {"Panels/CompletePanel"}, kAll},
    {"GamePlayNewP", {"DrivingUI", "DrivingUI/Controls/SteeringLayout"}, kTop,
     {"RouteHUD/ChanceBox", "GameData/Levels/Route01/Title/Box"}},
    {"GamePlayNewP", {"Panels/StartPanel"}, kTop},
    {"GamePlayNewP", {"Panels/RouteComplete"}, kTop},
    {"GamePlayNewP", {"Panels/RouteFailed"}, kTop},
    {"GamePlayNewP", {"Panels/PausePanel"}, kAll},
    {"GamePlayNewP", {"Panels/LevelCompletePanel"}, kAll},
    {"GamePlayNewP", {"Panels/LevelFailPanel"}, kAll},
};

// Opens every view in turn on a fresh run (the driving screens on their
// first level) and lays it out at every shape.
class ScreenViewFixture : public FrontendFixture {
protected:
    // `opened()` runs once a view is open, `check(view, shape, layout)` at
    // each shape under a trace that names both.
    template <class Opened, class Check>
    void forEveryView(Opened&& opened, Check&& check) {
        for (const View& v : kViews) {
            restart();
            prefs().setInt("CurrentLevelP", 1);
            prefs().setInt("ModeTwoLevel", 1);
            opened(v, true);
            load(v.scene);
            for (const char* path : v.show) object(path).setActive(true);
            opened(v, false);
            for (const Shape& s : kShapes) {
                SCOPED_TRACE(std::string(v.scene) + (v.show.empty() ? "" : std::string(" + ") + v.show.back()) +
                             " at " + s.name);
                UiLayout layout;
                layout.layout(*engine, s.size);
                check(v, s, layout);
            }
        }
    }
    template <class Check>
    void forEveryView(Check&& check) {
        forEveryView([](const View&, bool) {}, check);
    }
};

// Whether two window-pixel rectangles (x, y, w, h) share any area.
inline bool overlap(const Vec4& a, const Vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

}  // namespace cs::test
