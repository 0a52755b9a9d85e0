// The splash: consent held on the first run, the intro timeline, the ad
// set-up that runs on it.
#include "FrontendFixture.h"
#include "platform/Animation.h"
#include "platform/App.h"

namespace cs::test {
namespace {

// Steps the splash scene through simulated time and checks the consent panel, the banners, the
// saved values and the moment the menu opens. A saved "permission" of 1 lets the timeline start on
// loading; with the value absent or 2 the scene waits, and in the first-run test the timeline
// counts from the press on Accept. The ad tests read the calls the engine recorded.
class SplashTest : public FrontendFixture {};

const char* kPanel = "Canvas/PolicyPanel";

TEST_F(SplashTest, FirstRunHoldsTheConsentPanelUntilAccepted) {
    load("Splash");
    seconds(10.0);
    EXPECT_EQ(scene(), "Splash");
    EXPECT_TRUE(shown(kPanel));
    EXPECT_FALSE(banner(BannerCorner::TopLeft));

    ASSERT_TRUE(press("Canvas/PolicyPanel/Card/ViewPolicy"));
    ASSERT_EQ(engine->app().openedLinks().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // link's prefix.
    EXPECT_EQ(engine->app().openedLinks()[0].rfind("https://", 0), 0u);
    EXPECT_TRUE(shown(kPanel));
    // Reading the policy is not consent: the key must still be absent, which getInt alone could
    // not tell from a saved 0.
    EXPECT_EQ(prefs().typeOf("permission"), PrefType::Absent);

    ASSERT_TRUE(press("Canvas/PolicyPanel/Card/Accept"));
    EXPECT_EQ(prefs().getInt("permission"), 1);
    EXPECT_FALSE(shown(kPanel));
    // After Accept the banners are up at once, without a frame in between; on a later run they
    // appear about half a second in.
    EXPECT_TRUE(banner(BannerCorner::TopLeft));
    EXPECT_TRUE(banner(BannerCorner::TopRight));
    EXPECT_TRUE(banner(BannerCorner::BottomLeft));
    // The two waits bracket the change between 5.05 and 5.15 s after Accept, although the scene
    // had already been open for 10 s.
    seconds(5.05);
    EXPECT_EQ(scene(), "Splash");
    seconds(0.1);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(SplashTest, LaterRunGoesStraightToTheIntroAndTheMenuAtFivePointOneSeconds) {
    prefs().setInt("permission", 1);
    load("Splash");
    EXPECT_FALSE(shown(kPanel));
    Animator* intro = object("IntroCar").get<Animator>();
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->enabled());
    seconds(0.12);
    EXPECT_TRUE(intro->enabled());
    EXPECT_EQ(intro->currentState(), "intro");
    seconds(0.3);  // 0.42 s
    EXPECT_FALSE(banner(BannerCorner::TopLeft));
    seconds(0.1);  // 0.52 s
    EXPECT_TRUE(banner(BannerCorner::TopLeft));
    EXPECT_TRUE(banner(BannerCorner::TopRight));
    EXPECT_TRUE(banner(BannerCorner::BottomLeft));
    EXPECT_FALSE(banner(BannerCorner::BottomRight));
    seconds(4.53);  // 5.05 s
    EXPECT_EQ(scene(), "Splash");
    seconds(0.1);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(SplashTest, ConsentOtherThanOneStillAsks) {
    prefs().setInt("permission", 2);
    load("Splash");
    // Six seconds is past the 5.1 s at which a consented run would have reached the menu.
    seconds(6.0);
    EXPECT_EQ(scene(), "Splash");
    EXPECT_TRUE(shown(kPanel));
}

TEST_F(SplashTest, AdSetUpWritesRemoveAdsAndLeavesNoBannerShowing) {
    load("Splash");
    EXPECT_EQ(prefs().typeOf("RemoveAds"), PrefType::Int);
    EXPECT_EQ(prefs().getInt("RemoveAds"), 0);
    EXPECT_TRUE(engine->ads().initialised());
    const auto& calls = engine->ads().calls();
    // The whole list is compared, so an extra or reordered call fails too. The one banner shown is
    // hidden again by the calls that follow it.
    const std::vector<std::string> expected{"configure",           "initialise",           "show banner top-left",
                                            "hide banner top-left", "hide banner top-right", "hide banner bottom-left",
                                            "hide banner bottom-right"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SplashTest, RemovedAdsSkipTheSetUpAndTheBannersButNotTheTimeline) {
    prefs().setInt("RemoveAds", 1);
    prefs().setInt("permission", 1);
    load("Splash");
    EXPECT_FALSE(engine->ads().initialised());
    seconds(1.0);
    EXPECT_FALSE(banner(BannerCorner::TopLeft));
    seconds(4.15);
    EXPECT_EQ(scene(), "MainMenu");
}

}  // namespace
}  // namespace cs::test
