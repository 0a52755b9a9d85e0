// The chase camera: behind the car going forward, over its tail in reverse,
// and leading into a corner.
#include "physics/VehicleSupport.h"
#include "platform/Vehicle.h"

namespace {

using namespace physics_test;

class ChaseCamera : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        camera = object(*engine, "Camera").get<cs::DrivingCamera>();
        camera->reverseView = true;
        camera->turnLead = 0.7f;
        camera->lookAhead = 4.0f;
    }
    // Where the camera stands from the car, in the car's own frame: z towards its nose, x towards its right-hand side.
    cs::Vec3 cameraFromCar() {
        const cs::Vec3 d = camera->object().position() - carObject().position();
        return {glm::dot(d, carObject().right()), d.y, glm::dot(d, carObject().forward())};
    }
    cs::DrivingCamera* camera = nullptr;
};

TEST_F(ChaseCamera, SitsBehindGoingForwardAndInFrontInReverse) {
    drive(0.0f, 1.0f, 0.0f);
    runSeconds(*engine, 1.0);
    EXPECT_LT(cameraFromCar().z, -camera->distance * 0.9f);
    EXPECT_GT(cameraFromCar().y, camera->height * 0.9f);
    car->gearDown();
    runSeconds(*engine, 2.0);
    EXPECT_GT(cameraFromCar().z, camera->distance * 0.9f) << "in reverse the view looks over the tail";
    car->gearUp();
    runSeconds(*engine, 2.0);
    EXPECT_LT(cameraFromCar().z, -camera->distance * 0.9f);
}

TEST_F(ChaseCamera, LeadsIntoTheCorner) {
    drive(0.3f, 0.0f, 1.0f);  // a right-hand turn: towards the car's -X
    runSeconds(*engine, 1.5);
    // Looking to the right of the nose, the camera stands to the left of the tail.
    EXPECT_LT(cameraFromCar().x, -1.0f);
}

}  // namespace

namespace {

using namespace physics_test;

// The top-down view: straight over the car, with the car's nose at the top
// of the screen whichever way it turns.
TEST_F(CarFixture, TopDownViewStandsOverTheCarNoseUp) {
    cs::SceneObject& view = object(*engine, "Camera");
    view.get<cs::DrivingCamera>()->setEnabled(false);
    auto* topDown = static_cast<cs::TopDownCamera*>(view.addComponent("TopDownCamera"));
    ASSERT_NE(topDown, nullptr);
    drive(0.3f, 0.0f, 0.8f);
    runSeconds(*engine, 3.0);
    const cs::Vec3 d = view.position() - carObject().position();
    EXPECT_NEAR(d.x, 0.0f, 0.3f);
    EXPECT_NEAR(d.z, 0.0f, 0.3f);
    EXPECT_NEAR(d.y, topDown->height, 0.3f);
    EXPECT_LT(view.forward().y, -0.99f) << "looking straight down";
    EXPECT_GT(glm::dot(view.up(), carObject().forward()), 0.95f) << "the car's nose up the screen";
}

}  // namespace
