// What the run answers its world about the car: its position, bodies,
// measures and state, the wreck the neon road causes, and the neutral
// answers of a run that has no car.
#include <gtest/gtest.h>

#include <memory>

#include "runworld_support.h"
#include "world/WorldHost.h"

using namespace runworld_test;

namespace {

// A car with measures of its own and two real bodies.
class MeasuredCar : public StubCar {
 public:
  float getWheelRadius() override { return 1.25f; }
  float getTuningA() override { return 17.0f; }
  cocos2d::CCPoint getBoundingBox(cocos2d::CCPoint& centreOffset) override {
    centreOffset = cocos2d::CCPoint(0.5f, -0.25f);
    return cocos2d::CCPoint(3.0f, 2.0f);
  }
};

class WorldHostAnswersTest : public BareWorld {
 protected:
  void SetUp() override {
    BareWorld::SetUp();
    delete layer->car;  // the layer owns its car: this one takes the place
    car = measured = new MeasuredCar();
    layer->car = measured;
    b2BodyDef def;
    measured->chassisBody = bodies.CreateBody(&def);
    measured->torsoBody = bodies.CreateBody(&def);
  }
  WorldHost& host() { return *layer; }

  b2World bodies{b2Vec2(0.0f, -10.0f)};
  MeasuredCar* measured = nullptr;
};

TEST_F(WorldHostAnswersTest, TheCarAsTheWorldReadsIt) {
  measured->x = 42.5f;
  EXPECT_TRUE(host().hasVehicle());
  EXPECT_EQ(host().vehiclePosition(), cocos2d::CCPoint(42.5f, 0.0f));
  EXPECT_EQ(host().vehicleChassis(), measured->chassisBody);
  EXPECT_EQ(host().vehicleTorso(), measured->torsoBody);
  cocos2d::CCPoint offset;
  EXPECT_EQ(host().vehicleBoundingBox(offset), cocos2d::CCPoint(3.0f, 2.0f));
  EXPECT_EQ(offset, cocos2d::CCPoint(0.5f, -0.25f));
  EXPECT_FLOAT_EQ(host().vehicleWheelRadius(), 1.25f);
  EXPECT_FLOAT_EQ(host().vehicleNeonSpeed(), 17.0f);
  EXPECT_EQ(host().runStage(), stage);
}

TEST_F(WorldHostAnswersTest, TheCarsOwnCrashStateIsReadAndTheNeonRoadCanWreckIt) {
  EXPECT_FALSE(host().isVehicleCrashed());
  measured->crashedState = true;  // the car's own answer counts
  EXPECT_TRUE(host().isVehicleCrashed());
  measured->crashedState = false;
  EXPECT_FALSE(measured->crashed);
  host().crashVehicle();
  EXPECT_TRUE(measured->crashed);
}

TEST_F(WorldHostAnswersTest, ARunWithoutACarAnswersNeutrally) {
  delete layer->car;
  layer->car = nullptr;
  car = measured = nullptr;
  cocos2d::CCPoint offset(9, 9);
  EXPECT_FALSE(host().hasVehicle());
  EXPECT_EQ(host().vehiclePosition(), cocos2d::CCPoint(0, 0));
  EXPECT_EQ(host().vehicleChassis(), nullptr);
  EXPECT_EQ(host().vehicleTorso(), nullptr);
  EXPECT_EQ(host().vehicleBoundingBox(offset), cocos2d::CCPoint(0, 0));
  EXPECT_EQ(offset, cocos2d::CCPoint(0, 0));
  EXPECT_FLOAT_EQ(host().vehicleWheelRadius(), 0.0f);
  EXPECT_FLOAT_EQ(host().vehicleNeonSpeed(), 0.0f);
  EXPECT_FALSE(host().isVehicleCrashed());
  host().crashVehicle();  // nothing to wreck
}

}  // namespace
