// The car's contact step reaching the obstacles: a hit on a barrel, a
// sandbag or a log top reaches its own stack through the fixture's record;
// a platform of the barrels' subtype, whose fixtures carry none, reaches
// nothing; ray casts read only PhysicsObject records; and a Jeep held on a
// belt in a real world with the run's contact handling rides along.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "factory_support.h"
#include "foundation/RayCaster.h"
#include "gameplay/GameContentLayer.h"
#include "objects/FactoryBelt.h"
#include "objects/LogObstacle.h"
#include "objects/NuclearBarrelStack.h"
#include "objects/SandbagStack.h"
#include "support/CCUserDefault.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/test_stage.h"
#include "foundation/test_resources.h"

using namespace cocos2d;
using factory_test::FactoryWorld;

namespace {

// A car without bodies: only its contact handling is used.
class BareCar : public PlayerCar {};

class ObstacleContactTest : public FactoryWorld {
 protected:
  SandbagStack* bags() {
    return keep(SandbagStack::createFromJson(physics.get(), nullptr, 1.0f, 0.0f, 0.0f, "{\"bagRows\":2}"));
  }
  NuclearBarrelStack* barrels() {
    return keep(NuclearBarrelStack::createFromJson(physics.get(), nullptr, 0, 20.0f, 0.0f, "{\"numberOfBarrels\":2}"));
  }
  LogObstacle* logs() {
    return keep(LogObstacle::createFromJson(physics.get(), nullptr, 0.02f, 0.1f, 40.0f, 0.0f, "{\"obstacleWidth\":3}"));
  }
  BareCar car;
};

TEST_F(ObstacleContactTest, AHitReachesTheStackThatOwnsTheFixture) {
  SandbagStack* stack = bags();
  NuclearBarrelStack* group = barrels();
  LogObstacle* row = logs();
  ASSERT_TRUE(stack && group && row);
  car.onContact(&stack->getIdentity(), nullptr, stack->getPieces()[1]->fixture);
  car.onContact(&group->getIdentity(), nullptr, group->getBarrels()[0]->fixture);
  car.onContact(&row->getIdentity(), nullptr, row->getLogs()[2]->logFixture);
  EXPECT_FALSE(stack->getPieces()[0]->hit);
  EXPECT_TRUE(stack->getPieces()[1]->hit);
  EXPECT_TRUE(group->getBarrels()[0]->armed);
  EXPECT_FALSE(group->getBarrels()[1]->armed);
  EXPECT_TRUE(row->getLogs()[2]->hit);
  EXPECT_FALSE(row->getLogs()[0]->hit);
}

TEST_F(ObstacleContactTest, FixturesWithoutAReceiverReachNothing) {
  NuclearBarrelStack* group = barrels();
  SandbagStack* stack = bags();
  ASSERT_TRUE(group && stack);
  // The moving platform: a scene body of the barrels' type and subtype whose
  // fixture carries no record.
  PhysicsObject platform(NuclearBarrelStack::kType, NuclearBarrelStack::kSubtype);
  b2BodyDef def;
  def.type = b2_kinematicBody;
  b2Body* body = physics->world->CreateBody(&def);
  b2compat::setUserData(body, &platform);
  b2PolygonShape box;
  box.SetAsBox(2.0f, 0.25f);
  b2Fixture* bare = body->CreateFixture(&box, 1.0f);
  car.onContact(&platform, nullptr, bare);
  // A subtype-10 fixture whose record is a plain object, not a stack.
  PhysicsObject plain(SandbagStack::kType, SandbagStack::kSubtype);
  b2Fixture* other = body->CreateFixture(&box, 1.0f);
  b2compat::setUserData(other, &plain);
  car.onContact(&plain, nullptr, other);
  car.onContact(&group->getIdentity(), nullptr, nullptr);
  // Another subtype (a wreck part) never reaches a stack, even with its fixture.
  PhysicsObject wreck(NuclearBarrelStack::kType, 2);
  car.onContact(&wreck, nullptr, group->getBarrels()[0]->fixture);
  for (const auto* barrel : group->getBarrels()) EXPECT_FALSE(barrel->armed);
  for (const auto* piece : stack->getPieces()) EXPECT_FALSE(piece->hit);
}

TEST_F(ObstacleContactTest, ACarDrivenIntoAStackInARealWorldHitsItsPieces) {
  floor(0.0f);
  SandbagStack* stack = bags();
  ASSERT_NE(stack, nullptr);
  GameContentLayer* layer = new GameContentLayer();
  layer->init();
  layer->car = &car;
  physics->world->SetContactListener(layer);
  // The car's body: a heavy box rolling into the bags from the left.
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(-5.0f, 0.8f);
  def.linearVelocity.Set(8.0f, 0.0f);
  b2Body* body = physics->world->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(1.5f, 0.7f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.density = 3.0f;
  fixture.filter.categoryBits = 0x0008;
  body->CreateFixture(&fixture);
  b2compat::setUserData(body, static_cast<PhysicsObject*>(&car));
  step(60);
  physics->world->SetContactListener(nullptr);
  layer->car = nullptr;
  layer->release();
  int hit = 0;
  for (const auto* piece : stack->getPieces()) hit += piece->hit ? 1 : 0;
  EXPECT_GE(hit, 1);
  EXPECT_GE(plays("audio/sandbag-hit.ogg").size(), 1u);
  physics->world->DestroyBody(body);
}

TEST_F(ObstacleContactTest, RayCastsAcrossTheObstaclesReadOnlyTheirRecords) {
  floor(-40.0f);
  SandbagStack* stack = bags();
  NuclearBarrelStack* group = barrels();
  LogObstacle* row = logs();
  FactoryBelt* belt = keep(FactoryBelt::createFromJson({{60, -1}, {70, -1}, {70, 0}, {60, 0}}, physics.get(), nullptr,
                                                       0.0f, 0.0f, 0.0f, ""));
  ASSERT_TRUE(stack && group && row && belt);
  const std::set<PhysicsObject*> known = {&stack->getIdentity(), &group->getIdentity(), &row->getIdentity(),
                                          &belt->getIdentity()};
  for (b2Body* body = physics->world->GetBodyList(); body; body = body->GetNext()) {
    PhysicsObject* owner = bodyRecord(body);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      PhysicsObject* record = fixtureRecord(f);
      if (!record) continue;
      EXPECT_TRUE(known.count(record)) << "a fixture carries a foreign record";
      EXPECT_EQ(record, owner);
    }
  }
  RayCaster* caster = RayCaster::getInstance(physics->world);
  // Over the sandbags: the top of the upper bag of the first column.
  const float top = caster->topSurfaceY(0.0f, -1);
  EXPECT_NEAR(top, 1.4f + 0.2f, 0.05f);
  EXPECT_EQ(caster->topType, SandbagStack::kType);
  // Over the barrels, the logs and the belt.
  EXPECT_NEAR(caster->topSurfaceY(30.0f, -1), 5.0f + 1.05f, 0.05f);
  EXPECT_EQ(caster->topType, NuclearBarrelStack::kType);
  EXPECT_NEAR(caster->topSurfaceY(40.0f, -1), 0.75f + 0.5f, 0.05f);
  EXPECT_EQ(caster->topType, LogObstacle::kType);
  EXPECT_NEAR(caster->topSurfaceY(65.0f, -1), 0.0f, 0.05f);
  EXPECT_EQ(caster->topType, FactoryBelt::kType);
}

// A Jeep with its wheels held (the parking brake of the test's hand) on a
// belt, with the run's contact handling on a stage with belts.
class JeepOnBeltTest : public FactoryWorld {
 protected:
  void SetUp() override {
    FactoryWorld::SetUp();
    if (IsSkipped()) return;
    foundation_test::privateHome();
    CCUserDefault::purgeSharedUserDefault();
    std::remove(CCUserDefault::sharedUserDefault()->getXMLFilePath().c_str());
    CCUserDefault::purgeSharedUserDefault();
    soundEnabled = false;
    savedCar = selectedCarIndex;
    selectedCarIndex = 1;
    carCatalog.clear();
    CarCatalog::build();
    stage.belts = true;
    layer = new GameContentLayer();
    layer->init();
    layer->stage = &stage;
    physics->world->SetContactListener(layer);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      physics->world->SetContactListener(nullptr);
      layer->stage = nullptr;
      layer->car = nullptr;
      layer->release();
      jeep.reset();
      selectedCarIndex = savedCar;
    }
    FactoryWorld::TearDown();
  }
  void hold(b2WheelJoint* joint) {
    joint->EnableMotor(true);
    joint->SetMotorSpeed(0.0f);
    joint->SetMaxMotorTorque(1.0e5f);
  }
  // Seconds of frames: held wheels, then the fixed steps.
  void ride(double seconds) {
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
      jeep->beginFrameForces();
      jeep->onPedalsReleased();
      hold(jeep->rearJoint);
      hold(jeep->frontJoint);
      jeep->preStep();
      jeep->applyFrameForces();
      physics->box2d().step(1.0f / 60.0f, 8, 3);
      jeep->update(1.0f / 60.0f);
    }
  }
  vehicle_test::TestStage stage;
  GameContentLayer* layer = nullptr;
  std::unique_ptr<PlayerCarJeep> jeep;
  int savedCar = 1;
};

TEST_F(JeepOnBeltTest, AJeepStandingOnABeltIsCarriedAtTheBeltSpeed) {
  floor(-3.0f);
  FactoryBelt* belt = keep(FactoryBelt::createFromJson({{-5, -1}, {95, -1}, {95, 0}, {-5, 0}}, physics.get(), nullptr,
                                                       0.0f, 0.0f, 0.0f, "{\"beltSpeed\":4}"));
  ASSERT_NE(belt, nullptr);
  jeep = std::make_unique<PlayerCarJeep>(physics.get(), nullptr, nullptr, &stage, CCPoint(5.0f, 0.4f), false);
  layer->car = jeep.get();
  ride(1.0);  // settles and picks up the belt's speed
  const float x0 = jeep->chassisBody->GetPosition().x;
  ride(2.0);
  EXPECT_NEAR(jeep->chassisBody->GetLinearVelocity().x, 4.0f, 0.4f);
  EXPECT_NEAR(jeep->chassisBody->GetPosition().x - x0, 8.0f, 1.0f);
  // The belt's contacts reached the car as a type-128 object.
  EXPECT_TRUE(jeep->chassisBody->IsAwake());
}

TEST_F(JeepOnBeltTest, OnAStageWithoutBeltsTheBeltIsJustAFloor) {
  stage.belts = false;
  FactoryBelt* belt = keep(FactoryBelt::createFromJson({{-5, -1}, {95, -1}, {95, 0}, {-5, 0}}, physics.get(), nullptr,
                                                       0.0f, 0.0f, 0.0f, "{\"beltSpeed\":4}"));
  ASSERT_NE(belt, nullptr);
  jeep = std::make_unique<PlayerCarJeep>(physics.get(), nullptr, nullptr, &stage, CCPoint(5.0f, 0.4f), false);
  layer->car = jeep.get();
  ride(3.0);
  EXPECT_NEAR(jeep->chassisBody->GetLinearVelocity().x, 0.0f, 0.2f);
}

}  // namespace
