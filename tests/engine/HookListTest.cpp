// The frame hooks run on the components that are live now, in the order
// they woke, however earlier hooks of the same frame enable, disable, hide,
// destroy or move them; and what the scene keeps about activity and tags
// follows every change.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "support/QuietLog.h"

namespace {

using cs::SceneObject;

// One log for every probe, holding entries such as "a:update" in the order the hooks ran. It
// outlives the single test, so the fixture clears it before the next one starts.
std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}

// Records its hooks; a test hands it something to do in its update.
class Probe : public cs::Component {
public:
    void onEnable() override { calls().push_back(id + ":enable"); }
    void onDisable() override { calls().push_back(id + ":disable"); }
    void update() override {
        // Logged before the action runs, so a probe that disables or destroys itself still shows
        // up in the frame in which it did so.
        calls().push_back(id + ":update");
        // Calling an empty std::function throws, and most probes are given nothing to do.
        if (whenUpdating) whenUpdating();
    }
    void lateUpdate() override { calls().push_back(id + ":late"); }
    void fixedUpdate() override { calls().push_back(id + ":fixed"); }
    void onDestroy() override {
        calls().push_back(id + ":destroy");
        // Runs while the component is being destroyed, which lets a test try to bring it back at
        // that very moment.
        if (whenDestroyed) whenDestroyed();
    }
    std::string id;
    std::function<void()> whenUpdating;
    std::function<void()> whenDestroyed;
};

class OnlyLate : public cs::Component {
public:
    void lateUpdate() override { ++lateCalls; }
    int lateCalls = 0;
};

// Overrides update where the frame loop's check cannot see it.
class HiddenUpdate : public cs::Component {
public:
    int updates = 0;

private:
    // Private here, but still reached through the base class's virtual call. The assertion below
    // wants such a type counted as having an update, so that its hook is not lost.
    void update() override { ++updates; }
};

class NoHooks : public cs::Component {};

// Turns one hook into a mask with just that bit, to compare with what frameHooksOf returns.
constexpr cs::FrameHooks bit(cs::FrameHook h) { return static_cast<cs::FrameHooks>(h); }
// Checked while compiling: a type sorted under the wrong hooks breaks the build before any test
// runs. A type without hooks must come out as 0.
static_assert(cs::frameHooksOf<NoHooks>() == 0);
static_assert(cs::frameHooksOf<OnlyLate>() == bit(cs::FrameHook::LateUpdate));
static_assert(cs::frameHooksOf<HiddenUpdate>() == bit(cs::FrameHook::Update));
static_assert(cs::frameHooksOf<Probe>() == cs::kEveryFrameHook);

class HookListTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the clearing also removes what an earlier test's
    // teardown may have logged.
    HookListTest() { calls().clear(); }

    // A root with one probe per id, each on its own child, woken in order.
    Probe& probe(const std::string& id, SceneObject* parent = nullptr) {
        SceneObject& o = (parent ? *parent : root).addChild(id);
        Probe& p = o.add<Probe>();
        // Set only after add(), so a hook that ran inside add() would be logged with an empty id.
        p.id = id;
        return p;
    }
    // Called once the tree is built. The order in which the probes were added then becomes the
    // order of their updates.
    void wake() { engine.graph().wakeRoots({&root}); }

    // The update calls of one frame, in order.
    std::vector<std::string> updatesOfOneFrame() {
        calls().clear();
        engine.runFrame();
        std::vector<std::string> updates;
        // Keeps only updates, since the number of fixed steps in a frame can vary, and cuts the
        // entry at its first colon: "a:update" gives "a". An id must therefore not contain a
        // colon.
        for (const std::string& c : calls())
            if (c.ends_with(":update")) updates.push_back(c.substr(0, c.find(':')));
        return updates;
    }

    // The order of these members matters: the log guard is built before the engine and destroyed
    // after it, and root can only be created once the engine exists.
    cs::test::QuietLog quiet;
    cs::Engine engine;
    SceneObject& root = engine.graph().createRoot("Root");
};

using Ids = std::vector<std::string>;

TEST_F(HookListTest, ReEnabledComponentKeepsItsPlaceInTheOrder) {
    probe("a");
    Probe& b = probe("b");
    probe("c");
    wake();
    EXPECT_EQ(updatesOfOneFrame(), (Ids{"a", "b", "c"}));
    b.setEnabled(false);
    EXPECT_EQ(updatesOfOneFrame(), (Ids{"a", "c"}));
    b.setEnabled(true);
    EXPECT_EQ(updatesOfOneFrame(), (Ids{"a", "b", "c"}));
    // Hiding and showing the object goes through its activity instead of the component's own
    // switch, and must keep the place just the same.
    b.object().setActive(false);
    b.object().setActive(true);
    EXPECT_EQ(updatesOfOneFrame(), (Ids{"a", "b", "c"}));
}

// What an update does to the others, and what the rest of that frame and the
// next frame then run.
struct MidFrameCase {
    const char* name;
    std::function<void(Probe& a, Probe& b, Probe& c)> actionOfB;
    // Holds "b" in every row, because b has logged its update before its action starts.
    Ids thisFrame;
    Ids nextFrame;
};

class MidFrameTest : public HookListTest, public ::testing::WithParamInterface<MidFrameCase> {};

TEST_P(MidFrameTest, LaterHooksSeeTheChange) {
    Probe& a = probe("a");
    Probe& b = probe("b");
    Probe& c = probe("c");
    wake();
    // One plain frame first, so the change meets components that are already running.
    engine.runFrame();
    b.whenUpdating = [&] {
        GetParam().actionOfB(a, b, c);
        // Makes the action happen once, so the second frame shows only its lasting effect. It must
        // stay the last statement, as it throws away the closure being run. When b destroys
        // itself, this write relies on the component staying in memory until the frame ends.
        b.whenUpdating = nullptr;
    };
    EXPECT_EQ(updatesOfOneFrame(), GetParam().thisFrame);
    EXPECT_EQ(updatesOfOneFrame(), GetParam().nextFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MidFrameTest,
    ::testing::Values(
        MidFrameCase{"DisablingALaterOneSkipsIt", [](Probe&, Probe&, Probe& c) { c.setEnabled(false); },
                     {"a", "b"}, {"a", "b"}},
        MidFrameCase{"HidingALaterOneSkipsIt", [](Probe&, Probe&, Probe& c) { c.object().setActive(false); },
                     {"a", "b"}, {"a", "b"}},
        MidFrameCase{"DestroyingALaterOneSkipsIt", [](Probe&, Probe&, Probe& c) { c.object().destroy(); },
                     {"a", "b"}, {"a", "b"}},
        MidFrameCase{"DisablingItselfLetsTheNextRun", [](Probe&, Probe& b, Probe&) { b.setEnabled(false); },
                     {"a", "b", "c"}, {"a", "c"}},
        MidFrameCase{"DestroyingItselfLetsTheNextRun", [](Probe&, Probe& b, Probe&) { b.object().destroy(); },
                     {"a", "b", "c"}, {"a", "c"}},
        MidFrameCase{"AnEarlierOneReEnabledWaitsForTheNextFrame",
                     [](Probe& a, Probe&, Probe&) {
                         // a has already had its turn in this frame, so switching it back on must
                         // not give it a second one.
                         a.setEnabled(false);
                         a.setEnabled(true);
                     },
                     {"a", "b", "c"}, {"a", "b", "c"}},
        MidFrameCase{"ALaterOneReEnabledRunsThisFrame",
                     [](Probe&, Probe&, Probe& c) {
                         // c is still waiting for its turn. Off and on again before that leaves it
                         // running once, in its old place.
                         c.setEnabled(false);
                         c.setEnabled(true);
                     },
                     {"a", "b", "c"}, {"a", "b", "c"}},
        MidFrameCase{"MovingALaterOneUnderAHiddenParentSkipsIt",
                     [](Probe& a, Probe&, Probe& c) {
                         // a ran before it was hidden, so it still appears in this frame. c is
                         // switched on itself, but its new parent is hidden, which is enough to
                         // skip it; in the next frame only b is left.
                         a.object().setActive(false);
                         c.object().setParent(&a.object());
                     },
                     {"a", "b"}, {"b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HookListTest, AComponentAddedDuringAnUpdateStartsNextFrame) {
    Probe& a = probe("a");
    wake();
    engine.runFrame();
    // The new object joins a tree that is already awake, in the middle of the update pass. The
    // pass must not pick it up, and from the next frame it runs behind those that woke before it.
    a.whenUpdating = [&] {
        Probe& late = root.addChild("new").add<Probe>();
        late.id = "new";
        a.whenUpdating = nullptr;
    };
    EXPECT_EQ(updatesOfOneFrame(), (Ids{"a"}));
    EXPECT_EQ(updatesOfOneFrame(), (Ids{"a", "new"}));
}

TEST_F(HookListTest, MovingBetweenHiddenAndShownParentsDisablesAndEnables) {
    SceneObject& hidden = root.addChild("hidden");
    hidden.setActive(false);
    Probe& a = probe("a");
    wake();
    engine.runFrame();
    calls().clear();
    a.object().setParent(&hidden);
    EXPECT_FALSE(a.object().activeInHierarchy());
    // Compares the whole log, so the move must cause exactly one disable and nothing else; moving
    // back must likewise cause exactly one enable.
    EXPECT_EQ(calls(), (Ids{"a:disable"}));
    EXPECT_EQ(updatesOfOneFrame(), Ids{});
    calls().clear();
    a.object().setParent(&root);
    EXPECT_EQ(calls(), (Ids{"a:enable"}));
    EXPECT_EQ(updatesOfOneFrame(), (Ids{"a"}));
}

TEST_F(HookListTest, EachHookCallsOnlyTheTypesThatOverrideIt) {
    auto& late = root.addChild("late").add<OnlyLate>();
    auto& hidden = root.addChild("hidden").add<HiddenUpdate>();
    root.addChild("none").add<NoHooks>();
    Probe& p = probe("p");
    wake();
    calls().clear();
    engine.runFrame();
    engine.runFrame();
    // Exact counts over two frames: a type listed twice under its hook would give 4, one left out
    // would give 0.
    EXPECT_EQ(late.lateCalls, 2);
    EXPECT_EQ(hidden.updates, 2);
    // The probe's fixed step runs as often as physics steps: at least once
    // in two frames of 1/60 s.
    EXPECT_NE(std::find(calls().begin(), calls().end(), "p:fixed"), calls().end());
    EXPECT_NE(std::find(calls().begin(), calls().end(), "p:late"), calls().end());
    p.setEnabled(false);
    calls().clear();
    engine.runFrame();
    // Covers all of the probe's hooks at once, the fixed step included. The other types do not
    // write to this log, so they cannot disturb the check.
    EXPECT_TRUE(calls().empty());
}

TEST_F(HookListTest, ADestroyedComponentThatReEnablesItselfIsNotCalledAgain) {
    Probe& a = probe("a");
    probe("b");
    wake();
    engine.runFrame();
    // Switches the component on from inside its own destruction. If that put it back among the
    // updates, the frame after its removal would call an object that is gone.
    a.whenDestroyed = [&] { a.setEnabled(true); };
    a.setEnabled(false);
    a.object().destroy();
    engine.runFrame();  // removed at its end
    EXPECT_EQ(updatesOfOneFrame(), (Ids{"b"}));
}

TEST_F(HookListTest, ActivityInTheHierarchyFollowsEveryChange) {
    SceneObject& parent = root.addChild("parent");
    SceneObject& child = parent.addChild("child");
    SceneObject& grandchild = child.addChild("grandchild");
    // The tree is never woken in this test: activity is kept up to date on objects that have not
    // started yet.
    parent.setActive(false);
    EXPECT_FALSE(grandchild.activeInHierarchy());
    SceneObject& born = child.addChild("born");  // under a hidden ancestor
    EXPECT_FALSE(born.activeInHierarchy());
    child.setActive(false);
    parent.setActive(true);
    EXPECT_FALSE(grandchild.activeInHierarchy());  // its own parent is still hidden
    // Moving it out from under the hidden child is enough to show it, as its own switch was on all
    // along.
    grandchild.setParent(&parent);
    EXPECT_TRUE(grandchild.activeInHierarchy());
    child.setActive(true);
    // Created while hidden, but with its own switch on, so it appears as soon as everything above
    // it is shown.
    EXPECT_TRUE(born.activeInHierarchy());
    root.setActive(false);
    for (const SceneObject* o : {&parent, &child, &grandchild, &born}) EXPECT_FALSE(o->activeInHierarchy()) << o->name();
    // Without a parent it becomes a root of its own, and the hidden former root no longer counts.
    grandchild.setParent(nullptr);
    EXPECT_TRUE(grandchild.activeInHierarchy());
}

TEST_F(HookListTest, TagLookupsFollowTagsActivityAndRemoval) {
    SceneObject& a = root.addChild("a");
    SceneObject& b = root.addChild("b");
    a.setTag("Player");
    EXPECT_EQ(engine.findWithTag("Player"), &a);
    b.setTag("Player");
    // Both carry the tag, and the list comes in the order in which they were added.
    EXPECT_EQ(engine.findAllWithTag("Player"), (std::vector<SceneObject*>{&a, &b}));
    a.setActive(false);
    // Hidden objects are passed over, so the search moves on to b.
    EXPECT_EQ(engine.findWithTag("Player"), &b);
    b.destroy();
    // destroy() takes b out of the lookups at once, although the object itself stays until the end
    // of the frame.
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
    a.setActive(true);
    EXPECT_EQ(engine.findWithTag("Player"), &a);
    SceneObject& c = a.addChild("c");
    c.setTag("Player");
    EXPECT_EQ(engine.findAllWithTag("Player"), (std::vector<SceneObject*>{&a, &c}));
    engine.runFrame();  // b goes
    // Changing the tag of a affects that object alone; its child c keeps its own tag and is still
    // found.
    a.setTag("Untagged");
    EXPECT_EQ(engine.findAllWithTag("Player"), (std::vector<SceneObject*>{&c}));
}

}  // namespace
