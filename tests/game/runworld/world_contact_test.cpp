// Contacts in a real Box2D world through the adapter: the layer is the
// listener and routes by the objects the bodies carry.
#include <b2compat/b2compat.h>

#include "foundation/GameState.h"
#include "objects/Collectable.h"
#include "objects/Package.h"
#include "objects/Sensor.h"
#include "runworld_support.h"

using namespace runworld_test;

namespace {

// Counts the contacts it hears and gives the passOn answer fixed at construction, so a test can
// tell a contact the sensor heard from one that also reached the car.
class PassingSensor : public Sensor {
 public:
  PassingSensor(bool passes) : Sensor(0x80), passes_(passes) {}
  void onVehicleContact(b2Body*) override { ++heard; }
  bool passOn() override { return passes_; }
  int heard = 0;

 private:
  bool passes_;
};

class WorldContactTest : public BareWorld {
 protected:
  void SetUp() override {
    BareWorld::SetUp();
    // From here on each physics step calls the layer back, so the tests only place bodies and
    // step.
    physics.world()->SetContactListener(layer);
    // The car: a chassis and a wheel, both carrying the car.
    chassis = addBody(b2_dynamicBody, b2Vec2(0, 0), 0.5f, car);
    wheel = addBody(b2_dynamicBody, b2Vec2(0.6f, 0), 0.3f, car);
    // The totals are globals shared by the whole test program; TearDown puts them back.
    savedCoins = totalCoins;
    savedGems = totalGems;
  }
  void TearDown() override {
    totalCoins = savedCoins;
    totalGems = savedGems;
    BareWorld::TearDown();
  }
  b2Body* addBody(b2BodyType type, b2Vec2 at, float radius, PhysicsObject* owner, bool sensor = false) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    b2Body* body = physics.world()->CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = radius;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.0f;
    fixture.isSensor = sensor;
    // CreateFixture copies the shape, so the local circle may go out of scope afterwards.
    body->CreateFixture(&fixture);
    // The owner is stored as a PhysicsObject pointer and is not owned by the body. It has to be in
    // place before the first step, when contacts begin and the layer looks it up.
    b2compat::setUserData(body, owner);
    return body;
  }
  void step() { physics.step(1.0f / 60.0f); }

  b2compat::World physics{b2Vec2(0, 0)};
  b2Body* chassis = nullptr;
  b2Body* wheel = nullptr;
  int savedCoins = 0, savedGems = 0;
};

// The coin spans 0 to 0.6, the chassis reaches 0.5 and the wheel starts at 0.3, so one step yields
// two contacts for one coin. The second step checks that a lasting overlap does not pay again.
TEST_F(WorldContactTest, CoinTouchedByTwoCarBodiesPaysOnce) {
  Collectable coin(2, 0, 25);
  addBody(b2_staticBody, b2Vec2(0.3f, 0), 0.3f, &coin);  // overlaps chassis and wheel
  totalCoins = 100;
  step();
  step();
  EXPECT_EQ(layer->collectedCoins.size(), 1u);
  EXPECT_EQ(totalCoins, 125);
  EXPECT_EQ(run.coins, std::vector<int>{25});
  EXPECT_FLOAT_EQ(layer->coinSoundTimer, 0.1f);
}

TEST_F(WorldContactTest, GemsAddThroughTheSaturatingSum) {
  Collectable gem(2, 16, 3);
  addBody(b2_staticBody, b2Vec2(0.3f, 0), 0.3f, &gem);
  // One below the largest int: adding 3 must stop at 2147483647, while the run is still told the
  // full 3.
  totalGems = 2147483646;
  step();
  EXPECT_EQ(totalGems, 2147483647);
  EXPECT_EQ(run.gems, std::vector<int>{3});
}

TEST_F(WorldContactTest, FuelRefillsAndCarrotsDoNot) {
  Collectable canister(4, 0, 0);
  Collectable carrot(4, 14, 0);
  Collectable goal(4, 17, 0);
  layer->nextFuelX = 300.0f;
  run.fuel = 0.0f;
  // The carrot is alone in the first step, so the unchanged fuel and nextFuelX can be put down to
  // it.
  addBody(b2_staticBody, b2Vec2(0.3f, 0), 0.3f, &carrot);
  step();
  EXPECT_FLOAT_EQ(run.fuel, 0.0f);
  EXPECT_FLOAT_EQ(layer->nextFuelX, 300.0f);
  addBody(b2_staticBody, b2Vec2(0.3f, 0.2f), 0.3f, &canister);
  addBody(b2_staticBody, b2Vec2(0.3f, -0.2f), 0.3f, &goal);
  step();
  EXPECT_FLOAT_EQ(run.fuel, 100.0f);
  EXPECT_FLOAT_EQ(layer->nextFuelX, 0.0f);
  EXPECT_EQ(layer->collectedItems.size(), 2u);  // carrot and canister, not the goal
  // None of the three pick-ups is handed on to the car as a contact.
  EXPECT_TRUE(car->contacts.empty());
}

TEST_F(WorldContactTest, SensorsReachTheCarOnlyThroughTheirPassOn) {
  PassingSensor silent(false);
  PassingSensor passing(true);
  // It spans -0.4 to 0 and so touches the chassis but not the wheel, which starts at 0.3.
  addBody(b2_staticBody, b2Vec2(-0.2f, 0), 0.2f, &silent, true);
  step();
  EXPECT_GE(silent.heard, 1);
  EXPECT_TRUE(car->contacts.empty());
  addBody(b2_staticBody, b2Vec2(-0.2f, 0.1f), 0.2f, &passing, true);
  step();
  EXPECT_GE(passing.heard, 1);
  ASSERT_FALSE(car->contacts.empty());
  // The silent sensor still overlaps the chassis in this step, so its absence here shows that each
  // sensor answers for itself.
  for (PhysicsObject* o : car->contacts) EXPECT_EQ(o, &passing);
}

TEST_F(WorldContactTest, OnlyParcelsAreMarkedTouched) {
  Package parcel;
  Package present;
  present.setSubtype(6);
  addBody(b2_staticBody, b2Vec2(0.3f, 0.1f), 0.2f, &parcel);
  addBody(b2_staticBody, b2Vec2(0.3f, -0.1f), 0.2f, &present);
  step();
  EXPECT_TRUE(parcel.isTouched());
  EXPECT_FALSE(present.isTouched());
  // The touched mark makes no difference to the car, which hears of both packages.
  EXPECT_GE(car->contacts.size(), 2u);
}

}  // namespace
