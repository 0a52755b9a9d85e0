#pragma once
// A walker (a pedestrian, a cart, a stray animal) that walks its object
// through up to four waypoints. It steers smoothly rather than in straight
// lines because its turn lags behind the way to the next waypoint. Every
// trigger tagged "way" it crosses counts as its next waypoint, its own or
// not. A pedestrian tagged "people" leaves the scene at the last waypoint;
// any other walker stops there with its body frozen.
#include <vector>

#include "platform/Component.h"

class PediMove : public cs::Component {
public:
    // Only the first four waypoints are ever walked to.
    static constexpr int kMaxWaypoints = 4;

    void declare(cs::Fields& f) override;
    void start() override;
    void update() override;
    void onTriggerEnter(cs::SceneObject& other) override;

    std::vector<cs::SceneObject*> targetPosition;  // the waypoints, in walking order
    int movementSpeed = 0;                          // forward speed, metres per second
    int i = 0;                                      // the waypoint being walked to

private:
    bool walking() const;
    void arriveAtLastWaypoint();
};
