/*
 * Drives the test car through rest, full gas, braking, a steady turn, a fast turn and reverse,
 * printing the figures for each. It has no expectations of its own, so the output is there to be
 * read. The phases share one car, and each begins with the speed and place the last one left, so
 * reordering them changes the numbers.
 */
#include "physics/VehicleSupport.h"
#include <cstdio>
namespace { using namespace physics_test;
class Probe : public CarFixture {};
TEST_F(Probe, Print) {
  auto p0 = carObject().position();
  printf("rest pos %f %f %f wheels %d speed %f\n", p0.x,p0.y,p0.z, car->wheelsOnGround, car->speedKmh);
  carObject().setPosition({-100,0,-100});
  drive(1,0,0);
  for (int s=0;s<12;++s){ runSeconds(*engine,1.0); auto p=carObject().position(); printf("t=%d v=%f pos %f %f %f\n", s+1, car->speedKmh, p.x,p.y,p.z);}
  // Distance is measured along Z alone, the direction of the straight run.
  drive(0,1,0); float z0=carObject().position().z; runSeconds(*engine,3.0); printf("stop from %f: %f m\n", 40.0, carObject().position().z-z0);
  drive(0,0,1);
  runSeconds(*engine,0.5);
  drive(0.3f,0,1);
  // The extremes start far outside the track, so the first frame replaces them.
  float minx=1e9,maxx=-1e9,minz=1e9,maxz=-1e9;
  for (int s=0;s<12;++s){ for(int f=0;f<60;++f){engine->runFrame(); auto p=carObject().position(); minx=std::min(minx,p.x);maxx=std::max(maxx,p.x);minz=std::min(minz,p.z);maxz=std::max(maxz,p.z);} auto p=carObject().position(); printf("turn t=%d v=%f pos %f %f %f ang %f\n", s+1, car->speedKmh, p.x,p.y,p.z, car->steerAngle);}
  printf("circle %f x %f\n", maxx-minx, maxz-minz);
  drive(1,0,1); runSeconds(*engine,8.0); auto u=carObject().up(); printf("fast turn v=%f up.y=%f wheels %d\n", car->speedKmh, u.y, car->wheelsOnGround);
  car->gearDown(); drive(1,0,0); runSeconds(*engine,8.0); printf("reverse v=%f\n", car->speedKmh);
}
}
