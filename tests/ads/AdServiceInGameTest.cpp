// The ad service inside a running headless game: it outlives scene loads,
// its full-screen ads send the pause and resume notifications, and the
// automation can see its calls and end a rewarded video.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/RegisterEngine.h"
#include "support/EngineFixture.h"
#include "engine/ads/LocalAdService.h"
#include "engine/automation/Automation.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace {

// Each test drives a headless engine and looks at its ads from three sides: the service itself,
// the JSON answers of an automation server on the same engine, and the pause notifications
// gathered in this list. The fixture empties the list, adds the listener and sets up the ads
// before the test body starts. Notifications come with a frame and not from inside the call, so
// the tests run frames between showing or ending an ad and checking the list.
std::vector<bool> gNotifications;

// Hears the application going to the background and coming back.
class PauseListener : public cs::Component {
public:
    void onApplicationPause(bool paused) override { gNotifications.push_back(paused); }
};

using json = nlohmann::json;
using cs::test::runSeconds;

class AdServiceInGame : public ::testing::Test {
protected:
    AdServiceInGame() : engine(cs::test::headlessOptions(scenes.path())), server(engine) {
        cs::installCoreSystems(engine);
        EXPECT_EQ(engine.loadSceneNow("Menu"), "");
        gNotifications.clear();
        // The list is global and outlives each fixture, so it is emptied first; otherwise the
        // entries of an earlier test would be counted in this one.
        listener().add<PauseListener>();
        engine.runFrame();
        engine.ads().setRewardHandler([this] { ++rewards; });
        // The service's call record begins here: the banner test expects "configure" and
        // "initialise" as its first two entries and none for the reward handler.
        engine.ads().configure({});
        engine.ads().initialise();
    }
    // Makes a new root object at each call, so the constructor calls it once. Keeping the object
    // across loads lets it go on hearing notifications in a later scene.
    cs::SceneObject& listener() {
        auto& o = engine.graph().createRoot("Listener");
        o.keepAcrossLoads();
        return o;
    }
    // An answer that is not JSON makes the parse throw, which fails the test. The quit flag is
    // dropped.
    json command(const std::string& line) {
        bool quit = false;
        return json::parse(server.handleLine(line, quit));
    }
    // A cast to a reference throws std::bad_cast if the engine holds another kind of service, so
    // no null check is needed.
    cs::LocalAdService& local() { return dynamic_cast<cs::LocalAdService&>(engine.ads()); }

    // The order of these members matters: the engine is built from the folder's path and the
    // server from the engine. They are destroyed in reverse, so the folder goes last.
    cs::test::SceneFolder scenes{"Menu", "Level"};
    cs::Engine engine;
    cs::AutomationServer server;
    int rewards = 0;
};

TEST_F(AdServiceInGame, BannersStayAsTheyWereAcrossASceneLoad) {
    engine.ads().showBanner(cs::BannerCorner::TopLeft);
    engine.ads().showBanner(cs::BannerCorner::TopRight);
    engine.ads().hideBanner(cs::BannerCorner::TopRight);
    engine.ads().showBanner(cs::BannerCorner::BottomLeft);
    const cs::AdService* before = &engine.ads();
    EXPECT_EQ(command(R"({"cmd":"load","scene":"Level"})")["ok"], true);
    EXPECT_EQ(&engine.ads(), before);
    const json answer = command(R"({"cmd":"ads"})");
    // The top-right banner was shown and then hidden, so it is missing here, while the call record
    // below keeps both of its calls.
    EXPECT_EQ(answer["visible"], (json{"top-left", "bottom-left"}));
    EXPECT_EQ(answer["calls"], (json{"configure", "initialise", "show banner top-left", "show banner top-right",
                                     "hide banner top-right", "show banner bottom-left"}));
}

// Headless, nobody presses close: the interstitial closes after 2 s of real
// time even while the game clock is stopped. The game hears a pause when it
// shows and a resume when it closes, at the frame's edge.
TEST_F(AdServiceInGame, AnInterstitialPausesTheGameAndClosesItselfAfterTwoSeconds) {
    engine.setTimeScale(0.0f);
    engine.ads().showInterstitial();
    EXPECT_TRUE(gNotifications.empty()) << "not from inside the call";
    engine.runFrame();
    EXPECT_EQ(gNotifications, std::vector<bool>{true});
    EXPECT_EQ(command(R"({"cmd":"ads"})")["interstitial"], true);
    // Checks both sides of the limit: still open after 1.9 s, closed once another 0.1 s has run.
    runSeconds(engine, 1.9);
    EXPECT_TRUE(local().interstitialShowing());
    runSeconds(engine, 0.1);
    EXPECT_FALSE(local().interstitialShowing());
    EXPECT_EQ(gNotifications, (std::vector<bool>{true, false}));
}

TEST_F(AdServiceInGame, ARewardedVideoWaitsForTheRewardCommand) {
    EXPECT_EQ(command(R"({"cmd":"reward","outcome":"finished"})")["error"], "no rewarded video is showing");
    engine.ads().showRewardedVideo("rewardedVideo");
    runSeconds(engine, 10.0);
    EXPECT_EQ(gNotifications, std::vector<bool>{true});
    EXPECT_EQ(command(R"({"cmd":"ads"})")["rewarded"], true);

    // No outcome, an unknown word and a number instead of a text. Each must be refused without
    // ending the video, since the valid command after the loop still finds it showing.
    for (const char* bad : {R"({"cmd":"reward"})", R"({"cmd":"reward","outcome":"watched"})",
                            R"({"cmd":"reward","outcome":1})"}) {
        const json answer = command(bad);
        EXPECT_EQ(answer["ok"], false) << bad;
        EXPECT_NE(answer["error"].get<std::string>().find("outcome"), std::string::npos) << bad;
    }
    EXPECT_EQ(command(R"({"cmd":"reward","outcome":"finished"})")["ok"], true);
    // The reward is paid inside the command, before another frame runs; the resume notification is
    // checked only after the next frame.
    EXPECT_EQ(rewards, 1);
    engine.runFrame();
    EXPECT_EQ(gNotifications, (std::vector<bool>{true, false}));
    // The video is over, so a second "finished" is refused and the count stays at 1: one video
    // pays once.
    EXPECT_EQ(command(R"({"cmd":"reward","outcome":"finished"})")["ok"], false);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdServiceInGame, ASkippedOrFailedVideoPaysNothing) {
    for (const char* outcome : {"skipped", "failed"}) {
        engine.ads().showRewardedVideo("rewardedVideo");
        // This frame delivers the pause before the video ends, and the one after the command
        // delivers the resume, giving one true and one false per outcome.
        engine.runFrame();
        EXPECT_EQ(command(std::string(R"({"cmd":"reward","outcome":")") + outcome + "\"}")["ok"], true);
        engine.runFrame();
    }
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(gNotifications, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
