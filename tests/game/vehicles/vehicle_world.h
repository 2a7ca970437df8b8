#pragma once
// A headless world for vehicle tests: a Box2D world with ground edges along
// a stage's formula, contact routing as the world layer does it, recording
// doubles of the run and world interfaces, and a frame loop that drives the
// pedals once per rendered frame and steps physics in fixed 1/60 s steps.
#include <b2compat/b2compat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/RunEvents.h"
#include "vehicles/core/WorldQueries.h"

namespace vehicle_test {

struct RecordingRun : RunEvents {
  std::vector<std::string> calls;
  float toxic = 0.0f;
  float nitro = 0.0f;
  std::vector<float> jumpDistances;
  void awardFlip() override { calls.push_back("flip"); }
  void awardBackFlip() override { calls.push_back("backflip"); }
  void awardLoop() override { calls.push_back("loop"); }
  void awardNeckFlip() override { calls.push_back("neckflip"); }
  void showSecretFound() override { calls.push_back("secret"); }
  void showJumpDistance(float metres) override { jumpDistances.push_back(metres); }
  void increaseToxicLevel() override { calls.push_back("toxic"); }
  float toxicLevel() const override { return toxic; }
  float nitroForce() const override { return nitro; }
  float fuel = 100.0f;
  float getFuel() const override { return fuel; }
  void setFuel(float value) override { fuel = value; }
};

struct RecordingWorld : WorldQueries {
  float fps = 60.0f;
  ComponentHazard component;
  bool secretFound = false;
  int secretClaims = 0;
  Loop loop;
  float frameRate() const override { return fps; }
  ComponentHazard componentHazardAt(float) const override { return component; }
  bool claimSecretAt(float) override {
    ++secretClaims;
    if (!component.componentFound || secretFound) return false;
    secretFound = true;
    return true;
  }
  Loop nearestLoop(float) const override { return loop; }
  // A liquid whose level the test sets; asked x values are kept.
  LiquidSurface liquid;
  mutable std::vector<float> liquidQueries;
  LiquidSurface liquidSurfaceAt(float x) const override {
    liquidQueries.push_back(x);
    return liquid;
  }
  std::vector<float> zoomFactors;
  void setZoomFactor(float factor) override { zoomFactors.push_back(factor); }
};

// The ground's owner: terrain type 64.
struct Ground : PhysicsObject {
  Ground() : PhysicsObject(64, 0) {}
};

// A pit's liquid: type 512, a sensor the wheels sink into.
struct Liquid : PhysicsObject {
  Liquid() : PhysicsObject(512, 0) {}
};

// Hands every touching contact of a car body to the car, each step, as the
// world layer's dispatch does, and the impact impulses of the terrain (64)
// and of breakables (8192) to a car that wants them.
class ContactRouter : public b2ContactListener {
 public:
  explicit ContactRouter(PlayerCar*& car) : car_(car) {}
  void PreSolve(b2Contact* contact, const b2Manifold*) override { route(contact); }
  void BeginContact(b2Contact* contact) override { route(contact); }
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
  void route(b2Contact* contact);
  int impacts = 0;  // impacts handed on

 private:
  PlayerCar*& car_;
};
// The router as the impact tests name it.
using ImpactRouter = ContactRouter;

enum class Pedal { none, gas, brake, both };

class VehicleWorld;

// What a player does: gas on the ground and over small bumps (easing off
// while the nose rears up more than 0.5 rad over the slope); in a jump,
// brake to bring a high nose down, gas to lift a low one, and let go while
// the car matches the slope it is about to land on.
Pedal levellingPedal(PlayerCar& car, Stage& stage);

// Drives the car `seconds` with the levelling driver at `fps` rendered
// frames per second; a crash or a position that is no number fails the
// test. Gives the mid-air turn per simulated second (radians, over the
// frames after more than five air frames; 0 with under half a second aloft).
float levelledAirTurnRate(VehicleWorld& world, PlayerCar& car, Stage& stage, double fps, double seconds = 30.0);

class VehicleWorld {
 public:
  VehicleWorld();
  ~VehicleWorld();

  b2World* world() { return physics.world; }
  // Ground edges `spacing` apart from x0 to x1 along height(x).
  b2Body* addGround(const std::function<float(float)>& height, float x0, float x1, float spacing = 1.0f,
                    float friction = 1.0f);
  // A liquid sensor from x0 to x1, from y bottom to top; reported to the
  // car every step while a wheel is in it, as the world layer does.
  b2Body* addLiquid(float x0, float x1, float bottom, float top);
  b2Body* addFlatGround(float y = 0.0f) {
    return addGround([y](float) { return y; }, -50.0f, 2000.0f);
  }
  // Runs rendered frames of 1/fps seconds for the given time: pedals and
  // pre-step once per frame, then the fixed steps that frame holds.
  void drive(Pedal pedal, double seconds, double fps = 60.0);
  // One fixed step without any pedal work.
  void step();

  PhysicsWorld physics{b2Vec2(0.0f, -10.0f), nullptr, nullptr};
  b2compat::World& box2d = physics.box2d();
  Ground ground;
  Liquid liquid;
  PlayerCar* car = nullptr;
  RecordingRun run;
  RecordingWorld queries;

 private:
  ContactRouter router_{car};
  double accumulator_ = 0.0;
};

}  // namespace vehicle_test
