// The small pieces the bike-like and crew vehicles are built from: the
// sound id guard, the turbo, the neck break, the centre-of-mass shift, the
// start pushes, emitter set-up and pause, breakable pieces and the world's
// goodbye listeners.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "built_vehicles.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "vehicle_world.h"
#include "vehicles/core/CarPart.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/NeckBreak.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/TurboBoost.h"
#include "vehicles/core/VehicleEmitters.h"
#include "vehicles/core/VehicleFactory.h"
#include "test_stage.h"

using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::VehicleWorld;
using vehicle_test::callsOf;

namespace {

class KitTest : public testing::Test {
 protected:
  void SetUp() override {
    AudioTestSeam::startRecording();
    AudioTestSeam::clearRecordedCalls();
  }
  void TearDown() override {
    AudioTestSeam::stopRecording();
    soundEnabled = false;
  }
  b2Body* box(b2World* world, b2Vec2 at, b2BodyType type = b2_dynamicBody) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.25f);
    body->CreateFixture(&shape, 1.0f);
    return body;
  }
};

TEST_F(KitTest, LoopSoundTouchesOnlyItsOwnIdAndStaysSilentWithSoundOff) {
  soundEnabled = false;
  {
    LoopSound loop;
    loop.start("audio/engine.ogg", 0.0f, 1.0f);
    loop.setVolume(0.5f);
    loop.setRate(1.5f);
    loop.stop();
    EXPECT_FALSE(loop.playing());
    EXPECT_EQ(LoopSound::playOnce("audio/crack.ogg", 1.0f, 1.0f), LoopSound::kNone);
  }
  EXPECT_TRUE(AudioTestSeam::recordedCalls().empty()) << "sound off: not one call";

  soundEnabled = true;
  LoopSound loop;
  loop.start("audio/engine.ogg", 0.0f, 1.0f);
  loop.start("audio/engine.ogg", 0.0f, 1.0f);  // already plays: no second loop
  ASSERT_TRUE(loop.playing());
  const unsigned id = loop.id();
  EXPECT_NE(id, 0u);
  loop.setVolume(0.25f);
  loop.setRate(1.5f);
  // Turning sound off later does not orphan a loop: it can still be stopped.
  soundEnabled = false;
  loop.stop();
  loop.setVolume(0.75f);  // no id any more: ignored
  loop.stop();
  const auto plays = callsOf(AudioCallKind::PlayEffect);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_TRUE(plays[0].loop);
  const auto volumes = callsOf(AudioCallKind::SetEffectVolume);
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_EQ(volumes[0].id, id);
  EXPECT_FLOAT_EQ(volumes[0].volume, 0.25f);
  ASSERT_EQ(callsOf(AudioCallKind::SetEffectRate).size(), 1u);
  const auto stops = callsOf(AudioCallKind::StopEffect);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].id, id);
}

TEST_F(KitTest, TurboBuildsPerUpdateDecaysWithTimeAndFluttersAfterARealPull) {
  TurboBoost turbo;
  turbo.max = 0.575f;
  turbo.rate = 2.0f;
  // The build-up is the same whatever step time is passed.
  float a = 0.2f, b = 0.2f;
  turbo.step(a, true, 1.0f / 60.0f);
  turbo.step(b, true, 1.0f / 15.0f);
  EXPECT_FLOAT_EQ(a, 0.2f + (0.75f * 0.2f + 0.35f) * 2.0f / 60.0f);
  EXPECT_FLOAT_EQ(a, b);
  float full = 0.57f;
  turbo.step(full, true, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(full, 0.575f) << "held at the maximum";
  // The decay scales with the step time: the second form too.
  EXPECT_FLOAT_EQ(turbo.decayed(0.5f, 0.1f), 0.5f - (4.0f * 0.5f * 0.1f + 0.1f));
  EXPECT_FLOAT_EQ(turbo.decayed(0.01f, 1.0f), 0.0f) << "never below zero";
  TurboBoost gentle = turbo;
  gentle.decayRate = 1.45f;
  gentle.decayFloor = 0.05f;
  EXPECT_FLOAT_EQ(gentle.decayed(0.5f, 0.1f), 0.5f - (1.45f * 0.5f * 0.1f + 0.05f * 0.1f));

  struct Case {
    float boost;
    float held;
    bool sound;
    float volumeFactor;
    bool flutters;
    bool plays;
  };
  const Case cases[] = {
      {0.9f, 0.3f, true, 0.6f, true, true},    // a real pull
      {0.6f, 0.3f, true, 0.6f, false, false},  // boost not above 0.6
      {0.9f, 0.25f, true, 0.6f, false, false}, // held not above 0.25 s
      {0.9f, 0.3f, false, 0.6f, true, false},  // earned, but sound is off
      {0.9f, 0.3f, true, 0.0f, false, false},  // a vehicle without a flutter
  };
  for (const Case& c : cases) {
    AudioTestSeam::clearRecordedCalls();
    soundEnabled = c.sound;
    TurboBoost t;
    t.max = 2.0f;
    t.flutterVolume = c.volumeFactor;
    t.holdTime = c.held;
    float boost = c.boost;
    EXPECT_EQ(t.step(boost, false, 1.0f / 60.0f), c.flutters) << c.boost << " " << c.held;
    EXPECT_FLOAT_EQ(t.holdTime, 0.0f);
    const auto plays = callsOf(AudioCallKind::PlayEffect);
    ASSERT_EQ(plays.size(), c.plays ? 1u : 0u) << c.boost << " " << c.held;
    if (!c.plays) continue;
    EXPECT_EQ(plays[0].file, "audio/turbo-flutter.ogg");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, (0.9f - 0.3f) / 1.5f * 0.6f);
    EXPECT_FLOAT_EQ(plays[0].rate, 2.0f);
  }
}

TEST_F(KitTest, NeckBreakDestroysTheGivenJointsInOrderAndLoosensTheNeck) {
  VehicleWorld vw;
  PlayerCar car;
  car.world = vw.world();
  b2Body* torso = box(vw.world(), b2Vec2(0, 0));
  b2Body* head = box(vw.world(), b2Vec2(0, 1));
  b2RevoluteJointDef neckDef;
  neckDef.Initialize(torso, head, b2Vec2(0, 0.5f));
  neckDef.enableLimit = true;
  b2Joint* neck = vw.world()->CreateJoint(&neckDef);
  b2Joint* elbow = vw.world()->CreateJoint(&neckDef);
  b2Joint* spring = b2compat::createDistanceJoint(vw.world(), torso, head, b2Vec2(0, 0.5f), b2Vec2(0, 0.5f), 8.0f,
                                                  1.0f, false);
  b2Joint* missing = nullptr;
  car.neckJoint = neck;

  // No hit, no break.
  EXPECT_FALSE(NeckBreak::apply(car, {&spring, &missing}));
  EXPECT_NE(spring, nullptr);
  EXPECT_FALSE(car.crashed);

  soundEnabled = false;
  car.headHit = true;
  EXPECT_TRUE(NeckBreak::apply(car, {&spring, &missing}, {elbow, -1.2217305f, 1.2217305f}));
  EXPECT_TRUE(car.crashed);
  EXPECT_FALSE(car.headHit);
  EXPECT_EQ(spring, nullptr);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(vw.world()->GetJointCount(), 2) << "only the spring went";
  auto* hinge = static_cast<b2RevoluteJoint*>(neck);
  EXPECT_FLOAT_EQ(hinge->GetLowerLimit(), NeckBreak::kNeckLower);
  EXPECT_FLOAT_EQ(hinge->GetUpperLimit(), NeckBreak::kNeckUpper);
  EXPECT_FLOAT_EQ(static_cast<b2RevoluteJoint*>(elbow)->GetUpperLimit(), 1.2217305f);
  EXPECT_TRUE(AudioTestSeam::recordedCalls().empty()) << "no crack with sound off";
  // A second hit after the crash breaks nothing more (the car is done).
  EXPECT_FALSE(NeckBreak::apply(car, {&spring}));

  soundEnabled = true;
  car.headHit = true;
  NeckBreak::apply(car, {});
  const auto plays = callsOf(AudioCallKind::PlayEffect);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].file, "audio/crack.ogg");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  const auto volumes = callsOf(AudioCallKind::SetEffectVolume);
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_EQ(volumes[0].id, plays[0].id);
  EXPECT_FLOAT_EQ(volumes[0].volume, 1.0f);
}

TEST_F(KitTest, CentreShiftKeepsTheInertiaAboutTheBodyOrigin) {
  VehicleWorld vw;
  // A chassis-sized slab: long enough to keep a positive inertia about
  // its lowered centre.
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(2, 3);
  b2Body* body = vw.world()->CreateBody(&def);
  b2PolygonShape slab;
  slab.SetAsBox(1.4f, 0.3f);
  body->CreateFixture(&slab, 1.0f);
  b2MassData before;
  body->GetMassData(&before);
  shiftCentreOfMass(body, b2Vec2(0.0f, -0.585f));
  b2MassData after;
  body->GetMassData(&after);
  EXPECT_FLOAT_EQ(after.mass, before.mass);
  EXPECT_NEAR(after.center.y, before.center.y - 0.585f, 1e-6f);
  EXPECT_NEAR(after.I, before.I, 1e-5f);
  // So the inertia about the centre shrinks by m d².
  EXPECT_NEAR(body->GetInertia() - after.mass * after.center.LengthSquared(),
              before.I - before.mass * 0.585f * 0.585f, 1e-4f);
}

TEST_F(KitTest, StartPushesMoveOnlyDynamicChassis) {
  VehicleWorld vw;
  b2Body* pushed = box(vw.world(), b2Vec2(0, 0));
  applyStartImpulse(pushed);
  const float invMass = 1.0f / pushed->GetMass();
  EXPECT_FLOAT_EQ(pushed->GetLinearVelocity().x, 5.0f * invMass);
  EXPECT_FLOAT_EQ(pushed->GetLinearVelocity().y, 15.0f * invMass);
  // 10 m straight above the origin of a centred box: (0 × 15 - 10 × 5) / I.
  EXPECT_NEAR(pushed->GetAngularVelocity(), -50.0f / pushed->GetInertia(), 1e-3f);

  b2Body* forced = box(vw.world(), b2Vec2(5, 0));
  forced->SetGravityScale(0.0f);
  applyStartForce(forced);
  EXPECT_EQ(forced->GetLinearVelocity().x, 0.0f) << "a force acts in the next step";
  vw.box2d.step(1.0f / 60.0f);
  EXPECT_NEAR(forced->GetLinearVelocity().x, 1500.0f / forced->GetMass() / 60.0f, 1e-2f);
  EXPECT_NEAR(forced->GetAngularVelocity(), 0.0f, 1e-6f) << "at the centre: no spin";

  for (b2BodyType type : {b2_staticBody, b2_kinematicBody}) {
    b2Body* fixed = box(vw.world(), b2Vec2(10, 0), type);
    applyStartImpulse(fixed);
    applyStartForce(fixed);
    vw.box2d.step(1.0f / 60.0f);
    EXPECT_EQ(fixed->GetLinearVelocity(), b2Vec2(0, 0)) << type;
    EXPECT_EQ(fixed->GetPosition(), b2Vec2(10, 0)) << type;
  }
  applyStartImpulse(nullptr);
  applyStartForce(nullptr);
}

// Which built vehicle gets which start push: the impulse moves the chassis at
// once and tips it; the force leaves it still until the next step and then
// moves the whole car on, against a twin that got no push; without a push
// the two stay alike.
TEST_F(KitTest, EachBuiltVehicleGetsItsStartPush) {
  float x = 0.0f;
  for (const auto& v : vehicle_test::kBuiltVehicles) {
    SCOPED_TRACE(v.name);
    x += 30.0f;
    VehicleWorld pushedWorld, twinWorld;
    vehicle_test::TestStage stage;
    selectedCarIndex = v.index;
    std::unique_ptr<PlayerCar> car(
        createVehicle(v.index, &pushedWorld.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(x, 0.0f), false));
    std::unique_ptr<PlayerCar> twin(
        createVehicle(v.index, &twinWorld.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(x, 0.0f), false));
    ASSERT_EQ(car->vehicleIndex, v.index);
    b2Body* chassis = car->chassisBody;
    car->applyStartPush();
    const b2Vec2 v0 = chassis->GetLinearVelocity();
    if (v.push == vehicle_test::StartPush::impulse) {
      EXPECT_NEAR(v0.x, 5.0f / chassis->GetMass(), 1e-4f);
      EXPECT_NEAR(v0.y, 15.0f / chassis->GetMass(), 1e-4f);
      EXPECT_NE(chassis->GetAngularVelocity(), 0.0f) << "10 m above the origin: it spins";
      continue;
    }
    EXPECT_EQ(v0, b2Vec2(0.0f, 0.0f)) << "a force acts in the next step";
    EXPECT_EQ(chassis->GetAngularVelocity(), 0.0f);
    if (v.push == vehicle_test::StartPush::none) {
      pushedWorld.box2d.step(1.0f / 60.0f);
      twinWorld.box2d.step(1.0f / 60.0f);
      EXPECT_EQ(chassis->GetLinearVelocity(), twin->chassisBody->GetLinearVelocity()) << "no push at all";
      continue;
    }
    float carMass = 0.0f;
    for (b2Body* body = pushedWorld.world()->GetBodyList(); body; body = body->GetNext()) carMass += body->GetMass();
    pushedWorld.box2d.step(1.0f / 60.0f);
    twinWorld.box2d.step(1.0f / 60.0f);
    // 1500 N for one step, shared at most with every body the car has.
    const b2Vec2 gained = chassis->GetLinearVelocity() - twin->chassisBody->GetLinearVelocity();
    EXPECT_GT(gained.x, 1500.0f / carMass / 60.0f * 0.5f);
    EXPECT_GT(gained.y, 1500.0f / carMass / 60.0f * 0.5f);
  }
  selectedCarIndex = 1;
}

TEST_F(KitTest, EmittersAreSetUpSilentAndPausedTogether) {
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  auto* first = cocos2d::CCParticleSystemQuad::createWithTotalParticles(10);
  auto* second = cocos2d::CCParticleSystemQuad::createWithTotalParticles(10);
  ASSERT_TRUE(first && second);
  first->setEmissionRate(30.0f);
  setupEmitter(first, 0.75f);
  EXPECT_FLOAT_EQ(first->getLife(), 0.75f);
  EXPECT_FLOAT_EQ(first->getEmissionRate(), 0.0f);
  pauseEmitters({first, nullptr, second}, true);
  EXPECT_TRUE(first->isPaused());
  EXPECT_TRUE(second->isPaused());
  pauseEmitters({first, second}, false);
  EXPECT_FALSE(first->isPaused());
  EXPECT_FALSE(second->isPaused());
  EXPECT_EQ(makeVehicleEmitter(nullptr, 1.0f), nullptr);
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}

struct CountingListener : PhysicsWorld::GoodbyeListener {
  std::vector<b2Joint*> heard;
  void jointGone(b2Joint* joint) override { heard.push_back(joint); }
};

TEST_F(KitTest, EveryGoodbyeListenerHearsAJointThatGoesWithItsBody) {
  VehicleWorld vw;
  CountingListener first, second, gone;
  vw.physics.addGoodbyeListener(&first);
  vw.physics.addGoodbyeListener(&second);
  vw.physics.addGoodbyeListener(&first);  // once is enough
  vw.physics.addGoodbyeListener(&gone);
  vw.physics.removeGoodbyeListener(&gone);
  b2Body* a = box(vw.world(), b2Vec2(0, 0));
  b2Body* b = box(vw.world(), b2Vec2(1, 0));
  b2RevoluteJointDef def;
  def.Initialize(a, b, b2Vec2(0.5f, 0));
  b2Joint* joint = vw.world()->CreateJoint(&def);
  vw.physics.destroyBody(b);
  ASSERT_EQ(first.heard.size(), 1u);
  EXPECT_EQ(first.heard[0], joint);
  ASSERT_EQ(second.heard.size(), 1u);
  EXPECT_TRUE(gone.heard.empty());
  // A joint destroyed on purpose is no goodbye.
  b2Body* c = box(vw.world(), b2Vec2(2, 0));
  def.Initialize(a, c, b2Vec2(1.5f, 0));
  vw.world()->DestroyJoint(vw.world()->CreateJoint(&def));
  EXPECT_EQ(first.heard.size(), 1u);
  vw.physics.removeGoodbyeListener(&first);
  vw.physics.removeGoodbyeListener(&second);
}

// A breakable piece on a small jointed fixture: a frame and two pieces, one
// hinged to the frame, one hinged to the other piece.
class CarPartTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer = cocos2d::CCNode::create();
    layer->retain();
    frame = box(vw.world(), b2Vec2(0, 0), b2_staticBody);
    for (int i = 0; i < 2; ++i) {
      CarPart part;
      part.body = box(vw.world(), b2Vec2(1.0f + static_cast<float>(i), 0));
      b2RevoluteJointDef def;
      def.Initialize(i == 0 ? frame : pieces.parts[0].body, part.body, b2Vec2(0.5f + static_cast<float>(i), 0));
      part.joint = vw.world()->CreateJoint(&def);
      part.sprite = vw.physics.createSpriteFromFile("no-such-image", part.body, 1.0f, 0.5f);
      part.attachment = cocos2d::CCNode::create();
      part.sprite->addChild(part.attachment);
      layer->addChild(part.sprite);
      part.health = 10.0f;
      part.removeDelay = 6.0f;
      pieces.parts.push_back(part);
    }
  }
  void TearDown() override {
    layer->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    KitTest::TearDown();
  }
  VehicleWorld vw;
  CarPartList pieces{&vw.physics};
  cocos2d::CCNode* layer = nullptr;
  b2Body* frame = nullptr;
};

TEST_F(CarPartTest, BreakingOffFreesThePieceAndKeepsItDrawn) {
  CarPart& piece = pieces.parts[1];
  const int joints = vw.world()->GetJointCount();
  piece.breakOff(vw.world());
  EXPECT_EQ(piece.joint, nullptr);
  EXPECT_EQ(vw.world()->GetJointCount(), joints - 1);
  piece.breakOff(vw.world());  // nothing left to break
  EXPECT_EQ(vw.world()->GetJointCount(), joints - 1);
  vw.physics.step(0.5);
  EXPECT_LT(piece.body->GetPosition().y, -0.5f) << "falls on its own";
  EXPECT_TRUE(piece.sprite->isVisible());
  EXPECT_FALSE(pieces.parts[1].orphaned);
}

// A vehicle's piece list may outlive its world (a test's world on the
// stack): it lets go of the world when the world goes, so its own end
// touches nothing freed (checked under ASan).
TEST(CarPartListTest, OutlivingItsWorldTouchesNothingFreed) {
  auto world = std::make_unique<VehicleWorld>();
  auto pieces = std::make_unique<CarPartList>(&world->physics);
  struct Counter : PhysicsWorld::GoodbyeListener {
    int gone = 0;
    void jointGone(b2Joint*) override {}
    void worldGone() override { ++gone; }
  } counter;
  world->physics.addGoodbyeListener(&counter);
  world.reset();
  EXPECT_EQ(counter.gone, 1);
  pieces.reset();
}

// Set every update, not run as an action: the opacity follows the time left.
TEST_F(CarPartTest, FadingSetsTheOpacityFromTheTimeLeft) {
  CarPart& piece = pieces.parts[0];
  auto* attachment = cocos2d::CCSprite::create();
  piece.attachment = attachment;
  piece.sprite->addChild(attachment);
  for (const auto& [left, opacity] : {std::pair{1.999f, 255}, std::pair{1.0f, 128}, std::pair{0.5f, 64},
                                       std::pair{0.004f, 0}}) {
    piece.removeDelay = left;
    piece.fade();
    EXPECT_EQ(piece.sprite->getOpacity(), opacity) << left;
    EXPECT_EQ(attachment->getOpacity(), opacity) << left;
  }
}

// Broken off as debris: filter, z 2 in its parent, 6 s; opaque until 4 s
// have passed, then fading, removed once the countdown is below 0.
TEST_F(CarPartTest, DetachedPieceFadesOverItsLastTwoSecondsAndGoesAfterSix) {
  CarPart& piece = pieces.parts[1];
  const b2Filter loose = loosePartFilter();
  piece.detach(vw.world(), loose);
  EXPECT_EQ(piece.joint, nullptr);
  EXPECT_EQ(piece.body->GetFixtureList()->GetFilterData().categoryBits, 0x0800);
  EXPECT_EQ(piece.body->GetFixtureList()->GetFilterData().maskBits, 0xB3C6);
  EXPECT_EQ(piece.sprite->getZOrder(), 2);
  EXPECT_EQ(piece.sprite->getParent(), layer);
  EXPECT_FLOAT_EQ(piece.removeDelay, 6.0f);
  int steps = 0;
  bool removed = false;
  while (!removed && steps < 1000) {
    removed = piece.stepLoose(vw.physics, 1.0f / 60.0f);
    ++steps;
    if (steps == 239) {
      EXPECT_EQ(piece.sprite->getOpacity(), 255) << "opaque until 4 s";
    }
    if (steps == 300) {
      EXPECT_NEAR(piece.sprite->getOpacity(), 128, 2) << "half way through the fade";
    }
  }
  EXPECT_TRUE(removed);
  EXPECT_NEAR(steps, 360, 1) << "six seconds: the countdown below 0";
  EXPECT_EQ(piece.body, nullptr);
  EXPECT_FALSE(piece.sprite->isVisible());
  EXPECT_FALSE(piece.stepLoose(vw.physics, 1.0f / 60.0f)) << "nothing left to remove";
}

TEST_F(CarPartTest, RemovalReleasesTheSpriteAndOrphansThePieceHeldByIt) {
  CarPart& holder = pieces.parts[0];
  CarPart& outer = pieces.parts[1];
  PhysicsSprite* sprite = holder.sprite;
  holder.remove(vw.physics);
  EXPECT_EQ(holder.body, nullptr);
  EXPECT_EQ(holder.joint, nullptr);
  EXPECT_EQ(sprite->body, nullptr) << "let go of the body before it went";
  EXPECT_FALSE(vw.physics.sprites.contains(sprite));
  EXPECT_FALSE(sprite->isVisible());
  EXPECT_FALSE(holder.attachment->isVisible());
  EXPECT_FALSE(holder.orphaned) << "cleared before its own goodbye";
  // The outer piece's joint went with the holder's body.
  EXPECT_EQ(outer.joint, nullptr);
  EXPECT_TRUE(outer.orphaned);
  outer.breakOff(vw.world());  // what the vehicle does next update: no double destroy
  EXPECT_FALSE(outer.orphaned);
  // Stepping and drawing on touch nothing freed (checked under ASan).
  vw.physics.step(0.5);
  sprite->nodeToParentTransform();
  outer.sprite->nodeToParentTransform();
  outer.remove(vw.physics);
  holder.remove(vw.physics);  // twice is harmless
  vw.physics.step(0.1);
  EXPECT_EQ(vw.world()->GetJointCount(), 0);
}

}  // namespace
