// The judged parking bay: touching it is not parking. The judgement itself
// on made-up poses, then the real level with the car put down in its bay.
#include <vector>

#include "MissionLevels.h"
#include "engine/vehicle/DrivingAccess.h"
#include "game/modes/mission/BayJudge.h"
#include "platform/Physics.h"
#include "platform/Vehicle.h"

namespace levels::test {
namespace {

using Verdict = BayJudge::Verdict;
using Direction = BayJudge::Direction;

// A 2 x 5 m car in the 3 x 6.2 m bay, turned by heading degrees and moved
// off the middle by (x, z).
BayJudge::CarInBay carAt(float x, float z, float heading, float kmh) {
    BayJudge::CarInBay car;
    car.centre = {x, z};
    car.headingDegrees = heading;
    car.speedKmh = kmh;
    // Heading 0 points along +z and positive headings turn towards +x: at 90 degrees along is (1,
    // 0) and across is (0, -1).
    const float a = glm::radians(heading);
    const cs::Vec2 along{std::sin(a), std::cos(a)}, across{std::cos(a), -std::sin(a)};
    // Half the width is 1 m and half the length 2.5 m. A straight car in the middle has its
    // corners at (±1, ±2.5), which leaves 0.5 m to each side line and 0.6 m at each end.
    for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f}) car.corners.push_back(car.centre + across * (sx * 1.0f) + along * (sz * 2.5f));
    return car;
}

TEST(BayJudgement, NamesWhatStandsBetweenTheCarAndAParking) {
    struct Case {
        const char* what;
        BayJudge::CarInBay car;
        Direction direction;
        Verdict verdict;
        const char* hint;
    };
    // Moved 0.6 m sideways, a corner reaches 1.6 m, past the side line at 1.5; moved back 0.8 m,
    // one reaches 3.3 m, past the end at 3.1. At 14 degrees a corner lies cos 14 + 2.5 sin 14 =
    // 1.58 m out, just over the line. At 20 degrees it is 1.79 m, also over, yet the verdict is
    // Crooked, so the angle takes precedence over the lines. The speed limit lies above 1.9 km/h
    // and no higher than 2, in either direction of travel.
    const std::vector<Case> cases = {
        {"stopped in the middle", carAt(0, 0, 0, 0), Direction::NoseIn, Verdict::Parked, ""},
        {"crawling, just under a walk", carAt(0, 0, 0, 1.9f), Direction::NoseIn, Verdict::Parked, ""},
        {"coasting in", carAt(0, 0, 0, 35.0f), Direction::NoseIn, Verdict::Moving, "Stop"},
        {"creeping back at 2 km/h", carAt(0, 0, 0, -2.0f), Direction::NoseIn, Verdict::Moving, "Stop"},
        {"over the side line", carAt(0.6f, 0, 0, 0), Direction::NoseIn, Verdict::OverTheLines, "Inside the lines"},
        {"sticking out of the mouth", carAt(0, -0.8f, 0, 0), Direction::Either, Verdict::OverTheLines, "Inside the lines"},
        {"at 14 degrees", carAt(0, 0, 14, 0), Direction::NoseIn, Verdict::OverTheLines, "Inside the lines"},
        {"at 20 degrees", carAt(0, 0, 20, 0), Direction::NoseIn, Verdict::Crooked, "Straighten up"},
        {"nose first where the level asks to reverse", carAt(0, 0, 0, 0), Direction::ReverseIn, Verdict::WrongWayRound,
         "Reverse in"},
        {"backed in where the level asks nose first", carAt(0, 0, 180, 0), Direction::NoseIn, Verdict::WrongWayRound,
         "Drive in forwards"},
        {"backed in, as asked", carAt(0, 0, -178, 0), Direction::ReverseIn, Verdict::Parked, ""},
        {"either way round", carAt(0, 0, 180, 0), Direction::Either, Verdict::Parked, ""},
        {"beside the bay", carAt(2.5f, 0, 0, 0), Direction::NoseIn, Verdict::Outside, ""},
    };
    BayJudge::Limits limits;
    for (const Case& c : cases) {
        // Only the direction changes from case to case; the other limits keep their defaults.
        limits.direction = c.direction;
        const Verdict v = BayJudge::assess(c.car, limits);
        EXPECT_EQ(static_cast<int>(v), static_cast<int>(c.verdict)) << c.what;
        EXPECT_STREQ(BayJudge::hintFor(v, c.direction), c.hint) << c.what;
    }
}

TEST(BayJudgement, ReadsTheDirectionsALevelMayAskFor) {
    // Starts on a value that neither accepted text stands for, so a parse that returned true
    // without writing would be noticed.
    Direction d = Direction::Either;
    EXPECT_TRUE(BayJudge::parseDirection("reverse-in", d));
    EXPECT_EQ(d, Direction::ReverseIn);
    EXPECT_TRUE(BayJudge::parseDirection("nose-in", d));
    EXPECT_EQ(d, Direction::NoseIn);
    EXPECT_FALSE(BayJudge::parseDirection("Reverse", d));
    EXPECT_EQ(d, Direction::NoseIn) << "a bad text leaves the direction alone";
}

// Level 1's bay asks for nose first; the car is put down in it and held.
class ParkingInTheBay : public MissionLevels {
protected:
    // Put down in the middle of the bay, turned by headingDegrees from its
    // axis; with rollKmh it rolls back towards the mouth, pedals up.
    void putInBay(float headingDegrees, float rollKmh = 0.0f) {
        const cs::SceneObject* finish = engine->find("GameData/Levels/Level01/Finish");
        ASSERT_NE(finish, nullptr);
        car->setPosition(finish->position() + cs::Vec3(0.0f, 0.05f, 0.0f));
        car->setRotation(finish->rotation() * cs::eulerDegrees({0.0f, headingDegrees, 0.0f}));
        cs::DrivingAccess::setScripted(engine->drivingControls(), true);
        // Without a roll the scripted input holds the car where it was put; with one, the default
        // input leaves it free to move.
        cs::DrivingAccess::setScriptedInput(engine->drivingControls(), rollKmh > 0 ? cs::DriveInput{} : cs::DriveInput{0.0f, 1.0f, 0.0f});
        frames(1);
        if (rollKmh > 0) {
            // The speed is turned from km/h into m/s, so 8 becomes about 2.2, and the minus sign
            // sends the car backwards. It is set after the frame that follows the placing, and two
            // more frames let the hint catch up before a test reads it.
            car->get<cs::RigidBody>()->setVelocity(-car->forward() * (rollKmh / 3.6f));
            frames(2);
        }
    }
    std::string hint() { return engine->find("DrivingUI/BayHint/Text")->get<cs::Label>()->text(); }
    // The body turning kinematic is taken as the sign that the parking was accepted.
    bool frozen() { return car->get<cs::RigidBody>()->isKinematic(); }
};

TEST_F(ParkingInTheBay, StandingStillInsideTheLinesForHalfASecondCompletes) {
    open(1);
    putInBay(0.0f);
    // The checks at 0.3 s and 0.7 s lie on either side of the half second the car has to stand.
    seconds(0.3);
    EXPECT_FALSE(frozen()) << "not yet held for half a second";
    seconds(0.4);
    EXPECT_TRUE(frozen()) << "parked: the complete trigger froze the car";
    EXPECT_FALSE(shown("DrivingUI/BayHint"));
    seconds(4.0 + 1.2);
    EXPECT_EQ(engine->prefs().getInt(key(1)), 1);
}

TEST_F(ParkingInTheBay, BackedIntoANoseFirstBayIsToldToDriveInForwards) {
    open(1);
    putInBay(180.0f);
    // Two seconds is well past the half second needed, so only the direction can be holding the
    // parking back.
    seconds(2.0);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(shown("DrivingUI/BayHint"));
    EXPECT_EQ(hint(), "Drive in forwards");
    seconds(5.0);
    EXPECT_EQ(engine->prefs().getInt(key(1)), 0);
}

TEST_F(ParkingInTheBay, ACrookedCarIsToldToStraightenUp) {
    open(1);
    // As with the 20 degree case above, a car this far round also has corners over the lines, but
    // the hint is about its angle.
    putInBay(25.0f);
    seconds(2.0);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(hint(), "Straighten up");
}

TEST_F(ParkingInTheBay, RollingThroughTheBayDoesNotCount) {
    open(1);
    putInBay(0.0f, 8.0f);
    // While the car rolls, its speed decides the hint. Once it has come to rest across the line,
    // the hint changes to the lines, so movement is judged before position.
    EXPECT_EQ(hint(), "Stop");
    seconds(3.0);
    EXPECT_FALSE(frozen()) << "it rolled out over the line before it stood still";
    EXPECT_EQ(hint(), "Inside the lines");
}

}  // namespace
}  // namespace levels::test
