// Sensor contacts reach the listener's PreSolve once in every step they touch
// while something moves, before step() returns; other contacts are untouched.
#include <gtest/gtest.h>

#include "physics_fixtures.h"

namespace {

using namespace b2test;

// Sorts each PreSolve call by whether either fixture is a sensor. A call stands for one contact,
// so with a single touching pair a counter grows by one per step, which the tests rely on.
class PreSolveCounter : public b2ContactListener {
 public:
  void PreSolve(b2Contact* contact, const b2Manifold* manifold) override {
    // A failed ASSERT returns from this method only, so a null manifold is counted in neither
    // total.
    ASSERT_NE(manifold, nullptr);
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
      ++sensorReports;
    } else {
      ++solidReports;
    }
  }

  int sensorReports = 0;
  int solidReports = 0;
};

// Contacts also exist for fixtures whose bounding boxes merely overlap, hence the IsTouching check
// before the sensor check.
bool sensorTouching(b2World* world) {
  for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) {
    if (c->IsTouching() && (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())) {
      return true;
    }
  }
  return false;
}

// A static 2 x 2 sensor at the origin and a ball inside it, no gravity.
struct SensorScene {
  // The world keeps a raw pointer to the listener member, so a scene must stay where it was built
  // and not be copied.
  SensorScene() : world(b2Vec2(0, 0)) {
    sensor = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
    addBox(sensor, 1.0f, 1.0f, 0.0f, b2Vec2(0, 0), true);
    ball = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
    addCircle(ball, 0.25f, 1.0f);
    world.world()->SetContactListener(&listener);
  }

  b2compat::World world;
  PreSolveCounter listener;
  b2Body* sensor = nullptr;
  b2Body* ball = nullptr;
};

TEST(Box2dSensorReplay, ReportsOncePerStepOfOverlapUntilTheBodyLeaves) {
  SensorScene scene;
  scene.ball->SetLinearVelocity(b2Vec2(3, 0));
  int touchingSteps = 0;
  for (int i = 0; i < 60; ++i) {
    scene.world.step(kStep);
    if (sensorTouching(scene.world.world())) ++touchingSteps;
    // Checked inside the loop, so a late, missing or doubled report fails at the step where it
    // happens and cannot cancel out by the end.
    ASSERT_EQ(scene.listener.sensorReports, touchingSteps) << "after step " << i;
  }
  // It overlapped for about (1 + 0.25) / 3 s and has long left.
  EXPECT_NEAR(touchingSteps, 25, 2);
  // 25 steps for 0.417 s means steps of about 1/60 s, so 60 of them carry the ball to about x = 3,
  // well past 1.25, where it parts from the sensor.
  EXPECT_GT(scene.ball->GetPosition().x, 2.0f);
}

TEST(Box2dSensorReplay, StopsWhileBothBodiesSleep) {
  SensorScene scene;
  int awakeSteps = 0;
  for (int i = 0; i < 120; ++i) {
    scene.world.step(kStep);
    // IsAwake is read after the step, so the step in which the ball falls asleep must already add
    // no report.
    if (scene.ball->IsAwake()) ++awakeSteps;
    ASSERT_EQ(scene.listener.sensorReports, awakeSteps) << "after step " << i;
  }
  EXPECT_FALSE(scene.ball->IsAwake());
  // Keeps the loop from passing with both counts near zero: the ball has to be awake and reporting
  // for a while first.
  EXPECT_GE(awakeSteps, 20);
  // The overlap is still there, so the silence comes from sleep and not from a lost contact.
  EXPECT_TRUE(sensorTouching(scene.world.world()));

  scene.ball->SetAwake(true);
  scene.world.step(kStep);
  EXPECT_EQ(scene.listener.sensorReports, awakeSteps + 1);
}

TEST(Box2dSensorReplay, NonSensorContactsStillArriveOncePerStep) {
  b2compat::World world(b2Vec2(0, -10));
  PreSolveCounter listener;
  world.world()->SetContactListener(&listener);
  b2Body* ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
  addBox(ground, 5.0f, 0.5f, 0.0f);
  // It spans y 0.5 to 2.5, and the crate resting on the ground fills 0.5 to 1.5, so the crate
  // touches a solid and a sensor fixture of the same body at once.
  addBox(ground, 1.0f, 1.0f, 0.0f, b2Vec2(0, 1.5f), true);  // a sensor the crate sits in
  b2Body* crate = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 1.0f));
  addBox(crate, 0.5f, 0.5f, 1.0f);
  // A sleeping crate would stop both counts.
  crate->SetSleepingAllowed(false);

  for (int i = 0; i < 60; ++i) world.step(kStep);  // settle: no time-of-impact sub-steps
  const int solidBefore = listener.solidReports;
  const int sensorBefore = listener.sensorReports;
  for (int i = 1; i <= 30; ++i) {
    world.step(kStep);
    EXPECT_EQ(listener.solidReports - solidBefore, i);
    EXPECT_EQ(listener.sensorReports - sensorBefore, i);
  }
}

TEST(Box2dSensorReplay, NothingWithoutAListener) {
  SensorScene scene;
  for (int i = 0; i < 5; ++i) scene.world.step(kStep);
  // Shows that reports were arriving, so the unchanged count below is down to the removed
  // listener.
  ASSERT_EQ(scene.listener.sensorReports, 5);

  scene.world.world()->SetContactListener(nullptr);
  for (int i = 0; i < 5; ++i) scene.world.step(kStep);
  EXPECT_TRUE(sensorTouching(scene.world.world()));
  EXPECT_EQ(scene.listener.sensorReports, 5);
}

// A handler's flags are visible right after step(), before anything else runs.
TEST(Box2dSensorReplay, HandlerFlagIsSetWhenStepReturns) {
  struct Trigger : b2ContactListener {
    void PreSolve(b2Contact*, const b2Manifold*) override { fired = true; }
    bool fired = false;
  } trigger;
  SensorScene scene;
  // Takes the place of the scene's own counter. The trigger is declared before the scene, so it
  // outlives the world that points to it.
  scene.world.world()->SetContactListener(&trigger);
  scene.world.step(kStep);
  EXPECT_TRUE(trigger.fired);
}

}  // namespace
