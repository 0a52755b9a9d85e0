// Fingers on buttons and held controls: what is pressed, in which order, and
// what a finger is refused by (a disabled button, an image on top, an ad).
#include <string>
#include <vector>

#include "engine/ads/LocalAdService.h"
#include "engine/automation/Automation.h"
#include "engine/ui/HouseAds.h"
#include "platform/ComponentRegistry.h"
#include "platform/Fields.h"
#include "platform/Vehicle.h"
#include "ui/UiTestSupport.h"

namespace {

using cs::Vec2;

// Drives the UI with simulated fingers and compares both the path each tap returns and what the
// touched objects heard. Test bodies build their controls in code, send taps or separate pointer
// downs, moves and ups through the UI system, then read the shared event list that the probes
// append to. That list is a function-local static, so it outlives a single test and has to be
// emptied during set-up. The advertisement tests use the same fixture with a local ad service on
// top, where a tap the overlay takes comes back as "ads" instead of an object path.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

// Records the press, release and click it hears, tagged with its object.
class UiProbe : public cs::Component {
public:
    // Publishes clicked under a name, because a button's onClick entry refers to its handler by
    // strings and not by pointer.
    void declare(cs::Fields& f) override { f.handler("clicked", this, &UiProbe::clicked); }
    void onPointerDown() override { events().push_back(object().name() + " down"); }
    void onPointerUp() override { events().push_back(object().name() + " up"); }
    // The number is the argument stored in the onClick entry, so seeing 7 in the event text shows
    // that it travelled from the button to the handler.
    void clicked(int n) { events().push_back(object().name() + " click " + std::to_string(n)); }
};

class UiInputTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        // Tests create the probe by name through addComponent, so its type has to be in the
        // process-wide registry before a test body runs.
        cs::ComponentRegistry::process().add<UiProbe>("UiProbe");
        UiFixture::SetUp();
        // Drops what an earlier test or table case recorded; otherwise the comparisons of the
        // whole list would see old entries.
        events().clear();
    }
public:
    // A 200x100 button at (x, y) (window pixels at 1280x720) that reports to its probe.
    cs::SceneObject& button(const std::string& name, float x, float y, float w = 200, float h = 100) {
        // Anchors at the top-left corner, where offsets count upwards, so window y is negated and
        // top and bottom swap. A button at (100, 100) gets offsets (100, -200) to (300, -100) and
        // covers x 100 to 300 and y 100 to 200 in the window.
        cs::SceneObject& o = rect(name, {0, 1}, {0, 1}, {x, -(y + h)}, {x + w, -y});
        o.add<cs::Image>();
        auto& b = o.add<cs::Button>();
        auto* probe = o.addComponent("UiProbe");
        // The two strings must match the registered component name and the name given in declare.
        b.onClick.push_back({&o, "UiProbe", "clicked", cs::HandlerArg::of(7)});
        (void)probe;
        return o;
    }
    // Returns the path of whatever took the finger, "ads" for the overlay, or an empty string when
    // nothing did.
    std::string tap(float x, float y) { return ui->tap(*engine, {x, y}); }
};

// Compares the whole list, so a missing, repeated or reordered event fails as well as a wrong one.
TEST_F(UiInputTest, ATapPressesReleasesThenClicks) {
    button("Play", 100, 100);
    EXPECT_EQ(tap(150, 150), "Canvas/Play");
    EXPECT_EQ(events(), (std::vector<std::string>{"Play down", "Play up", "Play click 7"}));
}

TEST_F(UiInputTest, WhatAFingerReaches) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and get the fixture as an
        // argument instead. They reach it through a base class reference, which is why button()
        // and rect() have to be public.
        void (*arrange)(UiInputTest&);
        std::string target;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"a button that is not interactable takes the finger and does nothing",
         [](UiInputTest& t) {
             // Both buttons cover the same area and the later one lies on top. The empty event
             // list shows that the disabled button also keeps the press from the one below.
             t.button("Under", 100, 100);
             t.button("Off", 100, 100).get<cs::Button>()->setInteractable(false);
         },
         "Canvas/Off", {}},
        {"a hidden button lets the finger through to the one beneath",
         [](UiInputTest& t) {
             t.button("Under", 100, 100);
             t.button("Hidden", 100, 100).setActive(false);
         },
         "Canvas/Under", {"Under down", "Under up", "Under click 7"}},
        {"an image drawn on top blocks the button beneath",
         [](UiInputTest& t) {
             t.button("Under", 100, 100);
             // Stretched over the whole canvas and added last, with no button or probe on it or
             // above it that could take the press, so the target is empty.
             t.rect("Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0}).add<cs::Image>();
         },
         "", {}},
        {"a label on a button passes the press to the button",
         [](UiInputTest& t) {
             auto& b = t.button("Labelled", 100, 100);
             // A child of the button that fills it, so the finger lands on the image first and the
             // press climbs to the parent.
             t.rect("Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}, &b).add<cs::Image>();
         },
         "Canvas/Labelled", {"Labelled down", "Labelled up", "Labelled click 7"}},
        {"the later of two overlapping buttons is on top",
         [](UiInputTest& t) {
             t.button("First", 100, 100);
             // Covers x 150 to 350 and y 120 to 220, so the tap at (150, 150) falls on its left
             // edge and inside both buttons.
             t.button("Second", 150, 120);
         },
         "Canvas/Second", {"Second down", "Second up", "Second click 7"}},
        {"a tiny button is hit inside a 48-pixel area around it",
         [](UiInputTest& t) { t.button("Tiny", 140, 140, 10, 10); },
         "Canvas/Tiny", {"Tiny down", "Tiny up", "Tiny click 7"}},
        {"controls spread over the screen without an image of their own leave the button beneath free",
         [](UiInputTest& t) {
             t.button("Pause", 100, 100);
             // Has a probe that listens for presses but no image, and lies above Pause. Without an
             // image there is nothing for the finger to hit.
             t.rect("Controls", {0, 0}, {1, 1}, {0, 0}, {0, 0}).addComponent("UiProbe");
         },
         "Canvas/Pause", {"Pause down", "Pause up", "Pause click 7"}},
        {"a child image of such controls passes the press up to them",
         [](UiInputTest& t) {
             auto& controls = t.rect("Controls", {0, 0}, {1, 1}, {0, 0}, {0, 0});
             controls.addComponent("UiProbe");
             // Occupies the same 100 to 300 by 100 to 200 area as the usual button. Controls has a
             // probe but no Button, so a press and a release are heard and no click follows.
             t.rect("Pedal", {0, 1}, {0, 1}, {100, -200}, {300, -100}, &controls).add<cs::Image>();
         },
         "Canvas/Controls", {"Controls down", "Controls up"}},
        {"empty screen takes nothing", [](UiInputTest&) {}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new canvas and an empty event list. The test framework has already
        // called SetUp once before the body and calls TearDown once more after it, so both must
        // bear repeated calls.
        SetUp();
        c.arrange(*this);
        EXPECT_EQ(tap(150, 150), c.target);
        EXPECT_EQ(events(), c.heard);
        TearDown();
    }
}

TEST_F(UiInputTest, ReleasingOffTheButtonLetsGoWithoutAClick) {
    button("Play", 100, 100);
    ui->pointerDown(*engine, 1, {150, 150});
    EXPECT_TRUE(engine->find("Canvas/Play")->get<cs::Button>()->pressed());
    // The release point lies far outside the button's 100 to 300 by 100 to 200 area. The button
    // still hears the release, which clears its pressed state, but gets no click.
    ui->pointerUp(*engine, 1, {900, 600});
    EXPECT_EQ(events(), (std::vector<std::string>{"Play down", "Play up"}));
    EXPECT_FALSE(engine->find("Canvas/Play")->get<cs::Button>()->pressed());
}

TEST_F(UiInputTest, HeldControlsStayHeldWhileTheirFingerIsDown) {
    // Anchored to the bottom-right corner, it covers x 1080 to 1260 and y 520 to 700 in the
    // window, around the first finger at (1180, 620). The brake mirrors it on the left, at x 20 to
    // 200.
    auto& gas = rect("Gas", {1, 0}, {1, 0}, {-200, 20}, {-20, 200});
    gas.add<cs::Image>();
    // The cast is unchecked, so the component name in the string must be the one that creates this
    // type.
    auto* hold = static_cast<cs::HoldButton*>(gas.addComponent("HoldButton"));
    ASSERT_NE(hold, nullptr);
    auto& brake = rect("Brake", {0, 0}, {0, 0}, {20, 20}, {200, 200});
    brake.add<cs::Image>();
    auto* brakeHold = static_cast<cs::HoldButton*>(brake.addComponent("HoldButton"));

    ui->pointerDown(*engine, 1, {1180, 620});
    // A different pointer id makes this a second finger, so that each control can be let go
    // separately.
    ui->pointerDown(*engine, 2, {100, 620});
    EXPECT_TRUE(hold->held);
    EXPECT_TRUE(brakeHold->held);
    ui->pointerUp(*engine, 1, {1180, 620});
    EXPECT_FALSE(hold->held);
    EXPECT_TRUE(brakeHold->held) << "the other finger still holds the brake";
    ui->cancelPointers(*engine);
    EXPECT_FALSE(brakeHold->held) << "losing focus lets every control go";
}

TEST_F(UiInputTest, AFingerOnAControlThatGoesAwayIsForgotten) {
    auto& b = button("Play", 100, 100);
    ui->pointerDown(*engine, 1, {150, 150});
    ui->pointerMove(*engine, 1, {160, 150});  // the finger has found its control
    b.destroy();
    engine->runFrame();
    ui->pointerMove(*engine, 1, {170, 150});  // and must not reach for it now
    // The release finds no target and adds no "up", so the list still ends at the press.
    EXPECT_EQ(ui->pointerUp(*engine, 1, {150, 150}), "");
    EXPECT_EQ(events(), (std::vector<std::string>{"Play down"}));
}

// Adds a ready ad service and a count of granted rewards to the button fixture.
class AdTapTest : public UiInputTest {
protected:
    // Casting a reference throws if the engine runs another ad service, so a wrong set-up fails at
    // once.
    cs::LocalAdService& ads() { return dynamic_cast<cs::LocalAdService&>(engine->ads()); }
    void SetUp() override {
        UiInputTest::SetUp();
        ads().initialise();
        ads().setRewardHandler([this] { ++rewards; });
    }
    int rewards = 0;
};

TEST_F(AdTapTest, ABannerTakesTheFingersOnItOnly) {
    // The button lies under both tap points, so only the banner can make their results differ.
    button("Corner", 0, 0, 400, 200);
    ads().showBanner(cs::BannerCorner::TopLeft);
    EXPECT_EQ(tap(20, 20), "ads");
    EXPECT_EQ(tap(380, 150), "Canvas/Corner") << "below the 50-pixel banner";
}

TEST_F(AdTapTest, RewardedVideoSkipsOnItsButtonAndTakesEveryOtherTap) {
    button("Play", 100, 100);
    ads().showRewardedVideo("rewardedVideo");
    engine->runFrame();
    const cs::AdScreen screen = cs::AdOverlay::screen(engine->ads(), ui->screenSize());
    ASSERT_TRUE(screen.buttonVisible);
    EXPECT_EQ(tap(150, 150), "ads");
    EXPECT_TRUE(events().empty()) << "the game beneath hears nothing";
    EXPECT_TRUE(ads().rewardedShowing());
    // Rectangles hold x, y, width and height in x, y, z and w, so adding half of z and w gives the
    // centre.
    const Vec2 skip{screen.buttonRect.x + screen.buttonRect.z / 2, screen.buttonRect.y + screen.buttonRect.w / 2};
    tap(skip.x, skip.y);
    EXPECT_FALSE(ads().rewardedShowing());
    EXPECT_EQ(rewards, 0) << "a skipped video rewards nothing";
}

// On screen the video's countdown ends it (headless runs wait for the
// automation instead, so the overlay's own step is run here as a window would).
TEST_F(AdTapTest, RewardedVideoThatRunsItsLengthRewards) {
    ads().showRewardedVideo("rewardedVideo");
    auto windowFrame = [&] {
        engine->runFrame();
        cs::AdOverlay::update(engine->ads());
    };
    // After 240 frames the video must still be showing, and after 62 more, 302 in all, it must be
    // over. The end may therefore fall anywhere between those two counts.
    for (int i = 0; i < 4 * 60; ++i) windowFrame();
    EXPECT_TRUE(ads().rewardedShowing());
    for (int i = 0; i < 62; ++i) windowFrame();
    EXPECT_FALSE(ads().rewardedShowing());
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdTapTest, InterstitialCloseButtonWorksOnlyOnceShown) {
    engine->runFrame();
    ads().setInterstitialClosesAfter(std::nullopt);  // as with a window: only the player closes it
    ads().showInterstitial();
    engine->runFrame();
    cs::AdScreen screen = cs::AdOverlay::screen(engine->ads(), ui->screenSize());
    ASSERT_EQ(screen.fullScreen, cs::FullScreenAd::Interstitial);
    EXPECT_FALSE(screen.buttonVisible);
    // The button's rectangle is filled in even while it is hidden, so the same point can be tapped
    // before and after it appears.
    const Vec2 close{screen.buttonRect.x + screen.buttonRect.z / 2, screen.buttonRect.y + screen.buttonRect.w / 2};
    tap(close.x, close.y);
    EXPECT_TRUE(ads().interstitialShowing()) << "the close button is not there yet";
    for (int i = 0; i < 2 * 60; ++i) engine->runFrame();
    // The screen description is a copy taken at one moment and has to be fetched again to see the
    // button appear.
    screen = cs::AdOverlay::screen(engine->ads(), ui->screenSize());
    ASSERT_TRUE(ads().interstitialShowing());
    ASSERT_TRUE(screen.buttonVisible);
    EXPECT_EQ(tap(640, 360), "ads");
    EXPECT_TRUE(ads().interstitialShowing()) << "a tap beside the close button does not close";
    tap(close.x, close.y);
    EXPECT_FALSE(ads().interstitialShowing());
}

TEST_F(AdTapTest, ABannerOrItsPlayButtonOpensTheAdvertisedGamesPage) {
    const auto& links = engine->app().openedLinks();
    for (std::size_t corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(corner);
        const auto c = static_cast<cs::BannerCorner>(corner);
        ads().showBanner(c);
        // One index selects the corner, its rectangle and its house ad, so the three must keep the
        // same order.
        const cs::Vec4 r = cs::AdOverlay::screen(engine->ads(), ui->screenSize()).bannerRects[corner];
        const std::string page = cs::houseAdPage(cs::kHouseAds[corner]);
        const Vec2 middle{r.x + r.z * 0.3f, r.y + r.w * 0.5f};
        // Thirty pixels in from the right edge, while the other point lies at 30 percent of the
        // width.
        const Vec2 play{r.x + r.z - 30.0f, r.y + r.w * 0.5f};
        for (const Vec2 at : {middle, play}) {
            // The list of links keeps growing over all corners, so each check compares with the
            // size just before the tap.
            const auto before = links.size();
            EXPECT_EQ(tap(at.x, at.y), "ads");
            ASSERT_EQ(links.size(), before + 1);
            EXPECT_EQ(links.back(), page);
        }
        // A finger that slides off the banner before lifting opens nothing.
        const auto before = links.size();
        ui->pointerDown(*engine, 7, middle);
        ui->pointerUp(*engine, 7, {640, 360});
        EXPECT_EQ(links.size(), before);
        ads().hideBanner(c);
        tap(middle.x, middle.y);
        EXPECT_EQ(links.size(), before) << "a hidden banner is not there to tap";
    }
    EXPECT_NE(cs::houseAdPage(cs::kHouseAds[0]).find("hl=en"), std::string::npos);
}

TEST_F(AdTapTest, TheInterstitialsInstallButtonOpensItsPage) {
    engine->runFrame();
    ads().setInterstitialClosesAfter(std::nullopt);
    ads().showInterstitial();
    engine->runFrame();
    const cs::AdScreen screen = cs::AdOverlay::screen(engine->ads(), ui->screenSize());
    const cs::Vec4& r = screen.installRect;
    const auto& links = engine->app().openedLinks();
    tap(r.x + r.z / 2, r.y + r.w / 2);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.back(), cs::houseAdPage(cs::kHouseAds[cs::kInterstitialAd]));
    // Forty pixels above the button's top edge; the count staying at one shows that the rest of
    // the ad opens no page.
    tap(r.x + r.z / 2, r.y - 40);
    EXPECT_EQ(links.size(), 1u) << "beside the button nothing opens";
}

TEST_F(UiInputTest, TapCommandAnswersWithWhatWasPressed) {
    button("Play", 100, 100);
    cs::AutomationServer server(*engine);
    bool quit = false;
    auto answer = nlohmann::json::parse(server.handleLine(R"({"cmd":"tap","x":150,"y":150})", quit));
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["target"], "Canvas/Play");
    EXPECT_EQ(events().back(), "Play click 7");
    // Valid x runs from 0 to 1279 on this screen, so 1280 is the first value past the edge. The
    // others try a negative number and a string.
    for (const char* bad : {R"({"cmd":"tap","x":1280,"y":10})", R"({"cmd":"tap","x":-1,"y":10})", R"({"cmd":"tap","x":"a","y":1})"}) {
        answer = nlohmann::json::parse(server.handleLine(bad, quit));
        EXPECT_EQ(answer["ok"], false) << bad;
        EXPECT_FALSE(answer.value("error", "").empty()) << bad;
    }
    answer = nlohmann::json::parse(server.handleLine(R"({"cmd":"tap","x":900,"y":500})", quit));
    // A tap on empty screen has a valid position but no target, which the command reports as null.
    EXPECT_TRUE(answer["target"].is_null());
}

}  // namespace
