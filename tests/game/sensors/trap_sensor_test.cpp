// The trap: its area and elevator, one push of force x 100 x the car's mass
// with the drive cut, contacts ignored while fired, the re-arm after the
// delay, and the force setting.
#include "gameplay/sensors/TrapSensor.h"

#include <string>

#include "sensor_support.h"

using namespace cocos2d;
using sensors_test::SensorWorld;

namespace {

// A counter-clockwise square of 4 by 4 whose centroid is (0,1). Placed at (10,0), the trap
// therefore stands at (10,1), the point where the tests put the chassis.
const std::vector<CCPoint> kBox{{-2, -1}, {2, -1}, {2, 3}, {-2, 3}};

class TrapSensorTest : public SensorWorld {
 protected:
  // Returns null for a refused outline. A trap that was made goes to root, which keeps it alive
  // until TearDown.
  TrapSensor* trap(const std::string& params = "", const std::vector<CCPoint>& outline = kBox) {
    TrapSensor* made = TrapSensor::create(CCPoint(10, 0), outline, physics.get(), layer, params);
    if (made) root->addChild(made);
    return made;
  }
  // The chassis's upward speed gained from one push: force / mass / 60.
  static float pushSpeed(float force, float totalMass, float chassisMass) {
    // The force acts for one step of 1/60 s on the chassis alone but is sized by the whole car.
    // With force 20, a total of 80 and a chassis of 50 that is 2000 x 80 / 50 / 60 = 53.3 units
    // per second. Gravity is off, so nothing is taken away from it.
    return force * 100.0f * totalMass / chassisMass / 60.0f;
  }
};

TEST_F(TrapSensorTest, SitsOnItsCentroidWithItsElevatorBehindTheRoad) {
  TrapSensor* t = trap();
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->getPosition().x, 10.0f, 1e-4f);
  EXPECT_NEAR(t->getPosition().y, 1.0f, 1e-4f);
  EXPECT_EQ(t->getType(), 256);
  EXPECT_EQ(t->getSubtype(), 15);
  EXPECT_FALSE(t->passOn());
  b2Body* body = t->getBody();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetType(), b2_staticBody);
  // The cast to the base class matters: the body carries a PhysicsObject pointer, which need not
  // be the same address as the trap's own.
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), static_cast<PhysicsObject*>(t));
  const b2Fixture* f = body->GetFixtureList();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->IsSensor());
  EXPECT_EQ(f->GetFilterData().categoryBits, 0x0100);
  EXPECT_EQ(f->GetFilterData().maskBits, 0x0828);
  EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);

  CCNode* elevator = t->getElevator();
  ASSERT_NE(elevator, nullptr);
  // The elevator hangs on the world's content node and not on the trap, so its position is given
  // in world units and has to be set to the trap's.
  EXPECT_EQ(elevator->getParent(), contentNode());
  EXPECT_EQ(elevator->getZOrder(), -2);
  EXPECT_FLOAT_EQ(elevator->getScale(), 0.02f);
  EXPECT_TRUE(elevator->getPosition().equals(t->getPosition()));
  EXPECT_EQ(elevator->getChildrenCount(), 2u) << "the plank and its pole";
}

TEST_F(TrapSensorTest, PushesTheCarUpOnceAndCutsItsDriveASecondPartChangesNothing) {
  TrapSensor* t = trap();
  ASSERT_NE(t, nullptr);
  car->totalMass = 80.0f;  // the push follows the whole car's mass, not the touching part's
  place(chassis, b2Vec2(10, 1));
  // Two steps leave time for the contact to be found and for the push to act on the speed.
  step(2);
  EXPECT_TRUE(t->isTriggered());
  EXPECT_NEAR(chassis->GetLinearVelocity().y, pushSpeed(20.0f, 80.0f, 50.0f), 0.05f);
  EXPECT_NEAR(chassis->GetLinearVelocity().x, 0.0f, 1e-4f);
  ASSERT_EQ(car->downforce.size(), 1u);
  EXPECT_FALSE(car->downforce[0]);
  // The wheel enters too, and the chassis stays inside: no second push.
  place(wheel, b2Vec2(9, 0));
  // place() sets the speed to zero, so it is kept here and put back after the move. Any second
  // push would then show as a change.
  const float after = chassis->GetLinearVelocity().y;
  place(chassis, b2Vec2(10, 1));
  chassis->SetLinearVelocity(b2Vec2(0.0f, after));
  step(5);
  EXPECT_NEAR(chassis->GetLinearVelocity().y, after, 1e-3f);
  EXPECT_NEAR(wheel->GetLinearVelocity().y, 0.0f, 1e-4f);
  EXPECT_EQ(car->downforce.size(), 1u);
  EXPECT_TRUE(car->contacts.empty()) << "the car does not hear of the trap";
}

TEST_F(TrapSensorTest, ThePlankShootsUpFiveUnitsAndDropsBackWhenItReArms) {
  TrapSensor* t = trap();
  ASSERT_NE(t, nullptr);
  const CCPoint start = t->getElevatorStart();
  place(chassis, b2Vec2(10, 1));
  step(2);
  ASSERT_TRUE(t->isTriggered());
  // The plank moves by an action, which runs on drawn frames and not on physics steps. After 0.15
  // s the rise is over and the plank stands exactly at its end.
  for (int i = 0; i < 3; ++i) harness->drawFrame(0.05);
  EXPECT_NEAR(t->getElevator()->getPositionY(), start.y + 5.0f, 1e-4f);
  EXPECT_FLOAT_EQ(t->getElevator()->getPositionX(), start.x);
  // The delay is 3 s and the comparison is strict: at exactly 3.0 the trap is still fired, and the
  // next hundredth re-arms it.
  t->preFrameUpdate(3.0);
  EXPECT_TRUE(t->isTriggered()) << "re-arms only once the delay is passed";
  t->preFrameUpdate(0.01);
  EXPECT_FALSE(t->isTriggered());
  // No frame is drawn in between, so the re-arm itself puts the plank back at once, without an
  // action.
  EXPECT_TRUE(t->getElevator()->getPosition().equals(start));
  ASSERT_EQ(car->downforce.size(), 2u);
  EXPECT_TRUE(car->downforce[1]) << "the drive comes back";
}

TEST_F(TrapSensorTest, ReArmedItFiresAgainOnTheNextContact) {
  TrapSensor* t = trap();
  ASSERT_NE(t, nullptr);
  place(chassis, b2Vec2(10, 1));
  step(2);
  const float first = chassis->GetLinearVelocity().y;
  // Only the trap's clock runs here; the physics stands still and the chassis waits where it was.
  // Placing it again clears its speed, so the second push can be compared with the first.
  for (int i = 0; i < 200; ++i) t->preFrameUpdate(1.0 / 60.0);  // 3.33 s
  ASSERT_FALSE(t->isTriggered());
  place(chassis, b2Vec2(10, 1));
  step(2);
  EXPECT_TRUE(t->isTriggered());
  EXPECT_NEAR(chassis->GetLinearVelocity().y, first, 0.05f);
  // Off at the first push, on at the re-arm, off at the second push.
  EXPECT_EQ(car->downforce.size(), 3u);
}

TEST_F(TrapSensorTest, TheForceSettingReplacesTwentyAnythingElseKeepsIt) {
  struct Case {
    const char* params;
    float force;
  };
  // The default also covers text that is no JSON, JSON that is not an object, a setting that is
  // not a number, and 1e300, which is a valid number but does not fit into a float.
  for (const Case& c : {Case{"", 20.0f}, Case{R"({"force":35})", 35.0f}, Case{R"({"force":2.5})", 2.5f},
                        Case{"{broken", 20.0f}, Case{R"({"force":"strong"})", 20.0f}, Case{"[35]", 20.0f},
                        Case{R"({"force":1e300})", 20.0f}, Case{R"({"other":1})", 20.0f}}) {
    TrapSensor* t = trap(c.params);
    ASSERT_NE(t, nullptr) << c.params;
    EXPECT_FLOAT_EQ(t->getForce(), c.force) << c.params;
  }
}

TEST_F(TrapSensorTest, AnOutlineThePhysicsRefusesMakesNoTrapAndNoBody) {
  const int bodies = physics->world->GetBodyCount();
  EXPECT_EQ(trap("", {{0, 0}, {1, 0}}), nullptr);
  EXPECT_EQ(trap("", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}), nullptr) << "clockwise";
  EXPECT_EQ(physics->world->GetBodyCount(), bodies);
  EXPECT_EQ(contentNode()->getChildrenCount(), 0u) << "no elevator without a trap";
}

}  // namespace
