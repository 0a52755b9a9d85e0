/*
 * Registers the EventLog component that the physics test scenes use.
 */
#include "physics/PhysicsTestSupport.h"

using physics_test::EventLog;
CS_REGISTER_COMPONENT(EventLog)
