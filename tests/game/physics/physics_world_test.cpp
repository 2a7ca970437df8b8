// The fixed-step world: steps and remainder at several frame rates, the
// order of the work inside a step, the vehicle, and the object and sprite
// lists, also while they are being walked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/PhysicsWorldOwner.h"
#include "vehicles/core/PlayerCar.h"

namespace {

using Log = std::vector<std::string>;

// Drives PhysicsWorld::step with chosen frame times and checks what it calls, in what order, and
// what its object and sprite lists hold afterwards. Subclasses of the owner, car, object and
// sprite append strings to a Log that the test declares first and hands them by reference, so one
// comparison shows how their calls interleave. The Log therefore has to outlive them. Objects
// register with the world on construction and leave on destruction, while sprites are added by
// hand and the vehicle is a plain pointer set on the world.
class RecordingOwner : public PhysicsWorldOwner {
 public:
  explicit RecordingOwner(Log& log) : log(log) {}
  void updateCameraTarget(float stepTime) override {
    log.push_back("camera-target");
    EXPECT_FLOAT_EQ(stepTime, 1.0f / 60.0f);
  }
  // Keeps each factor, one entry per call, so a test can compare the number of calls with the
  // number of frames. The time passed along is the fixed step, not the length of the frame.
  void applyCamera(float alpha, float stepTime) override {
    log.push_back("apply-camera");
    alphas.push_back(alpha);
    EXPECT_FLOAT_EQ(stepTime, 1.0f / 60.0f);
  }
  void BeginContact(b2Contact*) override { ++contacts; }
  Log& log;
  std::vector<float> alphas;
  int contacts = 0;
};

class RecordingCar : public PlayerCar {
 public:
  explicit RecordingCar(Log& log) : log(log) {}
  void update(float stepTime) override {
    log.push_back("vehicle");
    EXPECT_FLOAT_EQ(stepTime, 1.0f / 60.0f);
  }
  // Logs under a different string from update, so a test can tell which of the two the world
  // called.
  void physicsStep(double) override { log.push_back("vehicle-physics-step"); }
  Log& log;
};

class RecordingObject : public PhysicsObject {
 public:
  RecordingObject(PhysicsWorld* world, Log& log, std::string name)
      : PhysicsObject(world, 64, 0), log(log), name(std::move(name)) {}
  // The step arrives here as a double and is compared at that precision; the owner and the car
  // receive a float. The hook runs after the name is logged, so the entry stands even if the hook
  // changes the list being walked.
  void physicsStep(double stepTime) override {
    log.push_back(name);
    EXPECT_DOUBLE_EQ(stepTime, 1.0 / 60.0);
    if (onStep) onStep();
  }
  Log& log;
  std::string name;
  std::function<void()> onStep;
};

// Records the body's x at each save, which happens before Box2D moves it.
class RecordingSprite : public PhysicsSprite {
 public:
  // The tests construct this directly instead of through a create function, so the sprite's own
  // init has to be called here.
  explicit RecordingSprite(Log& log) : log(log) { CCSprite::init(); }
  // The base class stores the pose before the hook runs, so a hook that releases another sprite's
  // body cannot disturb this save.
  void savePreviousTransform() override {
    log.push_back("save-sprite");
    PhysicsSprite::savePreviousTransform();
    if (onSave) onSave();
  }
  Log& log;
  std::function<void()> onSave;
};

int count(const Log& log, const std::string& entry) {
  int n = 0;
  for (const auto& e : log) n += e == entry;
  return n;
}

// Makes a 1 by 1 box centred on (x, y). With density 1 it has mass and falls under the world's
// gravity; the world owns the returned body.
b2Body* fallingBox(b2World* world, float x, float y) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(x, y);
  b2Body* body = world->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  body->CreateFixture(&box, 1.0f);
  return body;
}

// The alpha is the unspent time as a fraction of a step: a 0.04 s frame is 0.04 * 60 = 2.4 steps,
// so 2 run and 0.4 remains.
struct FrameCase {
  const char* name;
  std::vector<double> frames;
  int steps;
  float alpha;
};

// Repeated fractions such as 1/144 do not sum exactly in binary. A total a hair under a whole step
// must still give 60 steps and a factor near 0, not 59 steps and a factor near 1.
TEST(PhysicsWorldStep, StepsAndRemainderFollowTheFrameTimes) {
  const FrameCase cases[] = {
      {"short frame", {0.01}, 0, 0.6f},
      {"two short frames", {0.01, 0.01}, 1, 0.2f},
      {"long frame", {0.04}, 2, 0.4f},
      {"one second", {1.0}, 60, 0.0f},
      {"30 fps for a second", std::vector<double>(30, 1.0 / 30.0), 60, 0.0f},
      {"144 fps for a second", std::vector<double>(144, 1.0 / 144.0), 60, 0.0f},
      {"zero frame", {0.0}, 0, 0.0f},
  };
  // Each case gets a new world, so no remainder carries over from the case before.
  for (const FrameCase& c : cases) {
    Log log;
    RecordingOwner owner(log);
    PhysicsWorld world(b2Vec2(0, -10), &owner, nullptr);
    RecordingObject object(&world, log, "object");
    for (double dt : c.frames) world.step(dt);
    EXPECT_EQ(count(log, "object"), c.steps) << c.name;
    EXPECT_EQ(count(log, "camera-target"), c.steps) << c.name;
    // The camera gets its factor every frame, stepped or not.
    ASSERT_EQ(owner.alphas.size(), c.frames.size()) << c.name;
    EXPECT_NEAR(owner.alphas.back(), c.alpha, 1e-4) << c.name;
    EXPECT_GE(owner.alphas.back(), 0.0f);
    EXPECT_LT(owner.alphas.back(), 1.0f);
    // The director holds the same remainder in seconds: a factor of 0.6 is 0.6 / 60 = 0.01 s.
    EXPECT_NEAR(cocos2d::CCDirector::sharedDirector()->getPhysicsAccum(), c.alpha / 60.0f, 1e-6) << c.name;
  }
}

TEST(PhysicsWorldStep, WorkInsideAStepRunsInOrder) {
  Log log;
  RecordingOwner owner(log);
  PhysicsWorld world(b2Vec2(0, -10), &owner, nullptr);
  RecordingCar car(log);
  world.vehicle = &car;
  RecordingObject first(&world, log, "first");
  RecordingObject second(&world, log, "second");
  RecordingSprite sprite(log);
  sprite.body = fallingBox(world.world, 0, 10);
  world.addSprite(&sprite);

  // 0.02 s is 1.2 steps, so the work of a step is logged once and the camera is applied once,
  // after it, with factor 0.2.
  world.step(0.02);
  const Log expected = {"save-sprite", "vehicle", "camera-target", "first", "second", "apply-camera"};
  EXPECT_EQ(log, expected);
  EXPECT_NEAR(sprite.interpolationAlpha, 0.2f, 1e-4);
  // The sprite saved the pose from before the step; Box2D has moved on.
  EXPECT_FLOAT_EQ(sprite.previousPosition.y, 10.0f);
  EXPECT_LT(sprite.body->GetPosition().y, 10.0f);
  world.removeSprite(&sprite);
}

TEST(PhysicsWorldStep, VehicleIsUpdatedButNeverListed) {
  Log log;
  RecordingOwner owner(log);
  PhysicsWorld world(b2Vec2(0, -10), &owner, nullptr);
  RecordingCar car(log);
  EXPECT_EQ(car.getType(), 8);
  EXPECT_EQ(car.getSubtype(), 0);
  EXPECT_EQ(car.physicsWorld, nullptr);
  // 0.05 s is three whole steps, so the same call after the vehicle is set must log exactly three
  // updates.
  world.step(0.05);  // no vehicle yet: no vehicle calls
  EXPECT_EQ(count(log, "vehicle"), 0);
  world.vehicle = &car;
  world.step(0.05);
  EXPECT_EQ(count(log, "vehicle"), 3);
  EXPECT_EQ(count(log, "vehicle-physics-step"), 0);
  EXPECT_TRUE(world.objects.empty());
}

// The slab's top is at 0.5 and the box's underside starts at 1.5. Falling 1 unit at gravity 10
// takes about 0.45 s, so the touch comes well within the 60 steps and is reported once.
TEST(PhysicsWorldStep, OwnerListensToContacts) {
  Log log;
  RecordingOwner owner(log);
  PhysicsWorld world(b2Vec2(0, -10), &owner, nullptr);
  b2BodyDef groundDef;
  b2Body* ground = world.world->CreateBody(&groundDef);
  b2PolygonShape slab;
  slab.SetAsBox(5, 0.5f);
  ground->CreateFixture(&slab, 0);
  fallingBox(world.world, 0, 2);
  world.step(1.0);
  EXPECT_EQ(owner.contacts, 1);
}

TEST(PhysicsWorldStep, RunsWithoutOwner) {
  PhysicsWorld world(b2Vec2(0, -10), nullptr, nullptr);
  b2Body* box = fallingBox(world.world, 0, 0);
  // Half a second of free fall covers about 1.25 units, well past the 0.5 checked below.
  world.step(0.5);
  EXPECT_LT(box->GetPosition().y, -0.5f);
}

TEST(PhysicsWorldLists, DestroyingRemovesExactlyOneEntry) {
  Log log;
  PhysicsWorld world(b2Vec2(0, -10), nullptr, nullptr);
  auto* a = new RecordingObject(&world, log, "a");
  RecordingObject b(&world, log, "b");
  EXPECT_EQ(world.objects.size(), 2u);
  delete a;
  EXPECT_EQ(world.objects.size(), 1u);
  EXPECT_TRUE(world.objects.contains(&b));
  {
    PhysicsObject unregistered(64, 0);  // touches no list
    EXPECT_EQ(unregistered.physicsWorld, nullptr);
  }
  EXPECT_EQ(world.objects.size(), 1u);
  world.removeObject(&b);
  world.removeObject(&b);  // not listed any more: nothing happens
  EXPECT_TRUE(world.objects.empty());
  world.addObject(&b);  // the destructor takes it out again
}

TEST(PhysicsWorldLists, ObjectsMayComeAndGoDuringAStep) {
  Log log;
  PhysicsWorld world(b2Vec2(0, -10), nullptr, nullptr);
  RecordingObject first(&world, log, "first");
  auto* doomed = new RecordingObject(&world, log, "doomed");
  RecordingObject* added = nullptr;
  // Runs in the middle of the world's walk over its objects and deletes the entry due next.
  // Clearing the pointer makes the hook act only once, so the second step sees a stable list.
  first.onStep = [&] {
    if (doomed) {
      delete doomed;  // breaks the owner's rule; the walk must survive it
      doomed = nullptr;
      added = new RecordingObject(&world, log, "added");
    }
  };
  world.step(1.0 / 60.0);
  // The newcomer is called in the same walk; the removed one is not.
  EXPECT_EQ(log, (Log{"first", "added"}));
  EXPECT_EQ(world.objects.size(), 2u);
  log.clear();
  world.step(1.0 / 60.0);
  EXPECT_EQ(log, (Log{"first", "added"}));
  delete added;
}

TEST(PhysicsWorldLists, SpritesMayLeaveDuringAStepAndBodilessOnesAreSkipped) {
  Log log;
  PhysicsWorld world(b2Vec2(0, -10), nullptr, nullptr);
  auto* a = new RecordingSprite(log);
  auto* b = new RecordingSprite(log);
  auto* bodiless = new RecordingSprite(log);
  a->body = fallingBox(world.world, 0, 0);
  b->body = fallingBox(world.world, 2, 0);
  world.addSprite(a);
  world.addSprite(bodiless);
  world.addSprite(b);
  // Sprite b comes after a in the list, so it loses its body and its registration before the walk
  // reaches it. Only a is saved: the bodiless sprite is still listed but has no pose to store.
  a->onSave = [&] { b->releaseBody(); };
  world.step(1.0 / 60.0);
  EXPECT_EQ(count(log, "save-sprite"), 1);
  EXPECT_EQ(world.sprites.size(), 2u);
  EXPECT_EQ(b->physicsWorld, nullptr);
  EXPECT_EQ(bodiless->interpolationAlpha, a->interpolationAlpha);
  // Gives up the reference held since new while the world is still alive, so the destructors can
  // take the sprites off its list.
  a->release();
  b->release();
  bodiless->release();
  EXPECT_TRUE(world.sprites.empty());
}

TEST(PhysicsWorldLists, WorldGoneFirstLeavesNoDanglingRegistration) {
  Log log;
  auto world = std::make_unique<PhysicsWorld>(b2Vec2(0, -10), nullptr, nullptr);
  RecordingObject object(world.get(), log, "object");
  // Destroys the world before the object, the reverse of scope order. The object's pointer must be
  // cleared here, or its destructor would reach into a freed world.
  world.reset();
  EXPECT_EQ(object.physicsWorld, nullptr);
}

}  // namespace
