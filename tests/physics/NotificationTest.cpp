// Trigger and collision notifications under the real physics.
#include <cmath>

#include "physics/PhysicsTestSupport.h"

namespace {

using namespace physics_test;

// Sends one body through a trigger zone, against a wall and out of overlaps in several ways, then
// compares what each object's EventLog wrote down. Most checks compare the whole list in order, so
// a repeated or missing event fails just like a wrong one. The scene is loaded afresh for each
// test, and one frame runs before the test touches the body. OverlapEnd reuses the same setup for
// each way of ending an overlap, and a separate test at the end covers drag.
class Notifications : public ::testing::Test {
protected:
    void SetUp() override {
        engine = startScene("bodies");
        mover = &object(*engine, "Mover");
        body = mover->get<cs::RigidBody>();
        engine->runFrame();
    }
    std::unique_ptr<cs::Engine> engine;
    // This and body are plain pointers into the engine's scene. They must not be used once the
    // Mover has been destroyed.
    cs::SceneObject* mover = nullptr;
    cs::RigidBody* body = nullptr;
};

TEST_F(Notifications, PassingThroughATriggerEntersAndLeavesOnceOnBothSides) {
    body->setVelocity({0.0f, 0.0f, 5.0f});
    runSeconds(*engine, 4.0);
    EXPECT_GT(mover->position().z, 13.0f) << "the body must pass the zone untouched";
    EXPECT_EQ(logOf(*engine, "Zone").events, (std::vector<std::string>{"enter Mover", "exit Mover"}));
    EXPECT_EQ(logOf(*engine, "Mover").events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST_F(Notifications, RestingInsideATriggerReportsNothingMore) {
    // Inside the Zone: being placed there counts as entering, with no movement through its edge.
    mover->setPosition({0.0f, 1.0f, 10.0f});
    runSeconds(*engine, 2.0);
    EXPECT_EQ(logOf(*engine, "Zone").events, (std::vector<std::string>{"enter Mover"}));
}

// Each way of ending an overlap: the other side hears one leave (or none
// when the object is removed), and nothing reports afterwards.
struct EndCase {
    const char* name;
    // A plain function pointer, so the lambdas can capture nothing and look their objects up in
    // the engine they are given.
    void (*end)(cs::Engine&);
    std::vector<std::string> zoneHears;
    std::vector<std::string> moverHears;
};

class OverlapEnd : public Notifications, public ::testing::WithParamInterface<EndCase> {};

TEST_P(OverlapEnd, ReportsTheLeaveOnceAndThenStaysQuiet) {
    mover->setPosition({0.0f, 1.0f, 10.0f});
    // Lets the enter events arrive before the overlap is ended.
    runSeconds(*engine, 0.5);
    GetParam().end(*engine);
    runSeconds(*engine, 1.0);
    EXPECT_EQ(logOf(*engine, "Zone").events, GetParam().zoneHears);
    // Looked up again because the MoverRemoved case has destroyed the object; its log is gone too,
    // so the empty moverHears there is not compared.
    if (cs::SceneObject* m = engine->find("Mover")) {
        EXPECT_EQ(m->get<EventLog>()->events, GetParam().moverHears);
    }
}

// Who hears the exit depends on the way: hiding the Mover tells only the Zone, disabling the
// Zone's collider tells both, and destroying the Mover tells neither. The last lambda puts the
// case name into the test name, so names must be letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Ways, OverlapEnd,
    ::testing::Values(
        EndCase{"MoverHidden", [](cs::Engine& e) { object(e, "Mover").setActive(false); },
                {"enter Mover", "exit Mover"}, {"enter Zone"}},
        EndCase{"ZoneColliderDisabled", [](cs::Engine& e) { object(e, "Zone").get<cs::BoxCollider>()->setEnabled(false); },
                {"enter Mover", "exit Mover"}, {"enter Zone", "exit Zone"}},
        EndCase{"MoverRemoved", [](cs::Engine& e) { object(e, "Mover").destroy(); }, {"enter Mover"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Notifications, HiddenAndShownAgainEntersAgain) {
    mover->setPosition({0.0f, 1.0f, 10.0f});
    runSeconds(*engine, 0.5);
    mover->setActive(false);
    runSeconds(*engine, 0.5);
    // The Mover has not moved, so being shown again is the only cause of the second enter.
    mover->setActive(true);
    runSeconds(*engine, 0.5);
    EXPECT_EQ(logOf(*engine, "Zone").events, (std::vector<std::string>{"enter Mover", "exit Mover", "enter Mover"}));
}

TEST_F(Notifications, KinematicBodyMovedByCodeReportsTheTriggerAtTheNextStep) {
    body->setKinematic(true);
    runSeconds(*engine, 0.1);
    mover->setPosition({0.0f, 1.0f, 10.0f});
    // Physics takes five steps to six frames, so one frame may pass without a step. Two in a row
    // contain at least one.
    engine->runFrame();
    engine->runFrame();
    EXPECT_EQ(logOf(*engine, "Zone").events, (std::vector<std::string>{"enter Mover"}));
    mover->setPosition({0.0f, 1.0f, 0.0f});
    engine->runFrame();
    engine->runFrame();
    EXPECT_EQ(logOf(*engine, "Zone").events, (std::vector<std::string>{"enter Mover", "exit Mover"}));
    EXPECT_FLOAT_EQ(mover->position().z, 0.0f) << "a kinematic body stays where code puts it";
}

TEST_F(Notifications, CollisionIsReportedOncePerNewContact) {
    body->setVelocity({0.0f, 0.0f, -5.0f});
    runSeconds(*engine, 3.0);  // hits the wall and stays against it
    EXPECT_EQ(logOf(*engine, "Wall").events, (std::vector<std::string>{"hit Mover"}));
    EXPECT_EQ(logOf(*engine, "Mover").events, (std::vector<std::string>{"hit Wall"}));
    EXPECT_GT(mover->position().z, -9.6f) << "the wall is solid";
    // Backs off about 3 m so that the contact really ends; the return at 5 m/s then makes a new
    // one, and the count reaches 2 over the whole test.
    body->setVelocity({0.0f, 0.0f, 3.0f});
    runSeconds(*engine, 1.0);
    body->setVelocity({0.0f, 0.0f, -5.0f});
    runSeconds(*engine, 2.0);
    EXPECT_EQ(logOf(*engine, "Wall").count("hit Mover"), 2);
}

TEST_F(Notifications, SolidColliderMadeATriggerLetsTheBodyThrough) {
    object(*engine, "Wall").get<cs::BoxCollider>()->setTrigger(true);
    body->setVelocity({0.0f, 0.0f, -5.0f});
    runSeconds(*engine, 4.0);
    // Well past -9.6, where the solid wall stopped the body in the collision test.
    EXPECT_LT(mover->position().z, -12.0f);
    EXPECT_EQ(logOf(*engine, "Wall").events, (std::vector<std::string>{"enter Mover", "exit Mover"}));
}

TEST_F(Notifications, ColliderAddedInCodeJoinsTheWorld) {
    cs::SceneObject& late = engine->graph().createRoot("Late");
    late.setPosition({0.0f, 1.0f, 5.0f});
    // Made a trigger before any frame runs, so it never stands in the world as a solid box.
    late.add<cs::BoxCollider>().setTrigger(true);
    auto& heard = late.add<EventLog>();
    body->setVelocity({0.0f, 0.0f, 5.0f});
    runSeconds(*engine, 2.0);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"enter Mover", "exit Mover"}));
}

}  // namespace

namespace {

using namespace physics_test;

TEST(BodyDrag, ChangedAtRunTimeSlowsTheBody) {
    auto engine = startScene("bodies");
    cs::RigidBody& body = *object(*engine, "Mover").get<cs::RigidBody>();
    // Along x, away from the Zone and the Wall, which lie along z.
    body.setVelocity({5.0f, 0.0f, 0.0f});
    runSeconds(*engine, 1.0);
    EXPECT_NEAR(body.velocity().x, 5.0f, 0.01f) << "no drag, no loss";
    // Fifty steps leave 0.98^50, about 0.364, of the speed: 5 m/s falls to about 1.82.
    body.setDrag(1.0f);
    runSeconds(*engine, 1.0);
    // Drag 1 takes 2 % a step at 50 steps a second.
    EXPECT_NEAR(body.velocity().x, 5.0f * std::pow(0.98f, 50.0f), 0.1f);
    // Now a step takes only 0.02 %, about 1 % in a second. That is 0.02 m/s of the remaining 1.82,
    // inside the tolerance.
    body.setDrag(0.01f);
    const float before = body.velocity().x;
    runSeconds(*engine, 1.0);
    EXPECT_NEAR(body.velocity().x, before, 0.05f);
}

}  // namespace
