// The flame trap: its bodies and pipe, the burn and pause rhythm, the push
// by distance from the pipe on the touching part only, the car hearing the
// flame while it burns and nothing at all while it pauses.
#include "gameplay/sensors/FlameTrap.h"

#include <string>

#include "sensor_support.h"

using namespace cocos2d;
using sensors_test::SensorWorld;

namespace {

class FlameTrapTest : public SensorWorld {
 protected:
  FlameTrap* flame(const std::string& params = "") {
    FlameTrap* made = FlameTrap::create(CCPoint(20, 2), {}, physics.get(), layer, params);
    if (made) root->addChild(made);
    return made;
  }
  // The part's upward acceleration over one step after it has been in the
  // flame for one step, at rest.
  float accelerationAt(b2Body* part, b2Vec2 at) {
    place(part, at);
    step(2);
    return part->GetLinearVelocity().y * 60.0f;
  }
};

TEST_F(FlameTrapTest, AFlameBoxOverASolidPipeThatCarsDriveOver) {
  FlameTrap* f = flame();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->getPosition().equals(CCPoint(20, 2)));
  EXPECT_TRUE(f->passOn());
  b2Body* fire = f->getFlameBody();
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(fire), static_cast<PhysicsObject*>(f));
  ASSERT_NE(fire->GetFixtureList(), nullptr);
  EXPECT_TRUE(fire->GetFixtureList()->IsSensor());
  EXPECT_EQ(fire->GetFixtureList()->GetFilterData().categoryBits, 0x0100);
  EXPECT_EQ(fire->GetFixtureList()->GetFilterData().maskBits, 0x0828);
  const b2AABB box = sensors_test::bodyBox(fire);
  EXPECT_NEAR(box.lowerBound.x, 19.0f, 0.02f);
  EXPECT_NEAR(box.upperBound.x, 21.0f, 0.02f);
  EXPECT_NEAR(box.lowerBound.y, -1.0f, 0.02f) << "3 below the origin";
  EXPECT_NEAR(box.upperBound.y, 11.0f, 0.02f) << "9 above";

  b2Body* pipe = f->getPipeBody();
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(pipe->GetType(), b2_staticBody);
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(pipe), nullptr);
  const b2Fixture* solid = pipe->GetFixtureList();
  ASSERT_NE(solid, nullptr);
  EXPECT_FALSE(solid->IsSensor());
  EXPECT_EQ(solid->GetFilterData().categoryBits, 0x0040);
  EXPECT_EQ(solid->GetFilterData().maskBits, 0x0038);
  EXPECT_FLOAT_EQ(solid->GetFriction(), 1.3f);
  const b2AABB pipeBox = sensors_test::bodyBox(pipe);
  EXPECT_NEAR(pipeBox.upperBound.y, 2.5f, 0.02f) << "its top half a unit above the origin";
  EXPECT_NEAR(pipeBox.upperBound.x - pipeBox.lowerBound.x, 3.5f, 0.05f);

  CCParticleSystemQuad* fire2 = f->getFlame();
  ASSERT_NE(fire2, nullptr) << "fire2.plist is built with the game's art";
  EXPECT_EQ(fire2->getParent(), f);
  EXPECT_TRUE(fire2->isActive());
  EXPECT_FALSE(fire2->isPaused());
  EXPECT_TRUE(fire2->isBlendAdditive());
  EXPECT_FLOAT_EQ(fire2->getBaseVelocity().y, 8.0f);
  EXPECT_FLOAT_EQ(fire2->getLife(), 1.2f);
  EXPECT_FLOAT_EQ(fire2->getStartSize(), 1.2f);
  EXPECT_EQ(fire2->getPositionType(), kCCPositionTypeGrouped);
}

TEST_F(FlameTrapTest, WithoutSettingsItBurnsFivePausesFiveBurnsFive) {
  FlameTrap* f = flame();
  ASSERT_NE(f, nullptr);
  struct Step {
    double dt;
    bool burning;
  };
  // 5.0 is not past the phase; the switch comes on the frame that passes it.
  for (const Step& s : {Step{2.5, true}, Step{2.5, true}, Step{0.01, false}, Step{4.99, false}, Step{0.02, true},
                        Step{5.0, true}, Step{0.01, false}}) {
    f->preFrameUpdate(s.dt);
    EXPECT_EQ(f->isBurning(), s.burning) << s.dt;
    EXPECT_EQ(f->getFlameBody()->IsEnabled(), s.burning) << s.dt;
    EXPECT_EQ(f->getFlame()->isActive(), s.burning) << s.dt;
    if (s.burning) {
      EXPECT_FALSE(f->getFlame()->isPaused());
    }
  }
}

TEST_F(FlameTrapTest, SettingsSetTheFirstBurnThePauseAndTheLaterBurns) {
  FlameTrap* f = flame(R"({"startDelay":0.5,"timePause":2.5,"timePlay":1.5})");
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(f->getPhaseDuration(), 0.5f);
  f->preFrameUpdate(0.6);
  EXPECT_FALSE(f->isBurning());
  EXPECT_FLOAT_EQ(f->getPhaseDuration(), 2.5f);
  f->preFrameUpdate(2.6);
  EXPECT_TRUE(f->isBurning());
  EXPECT_FLOAT_EQ(f->getPhaseDuration(), 1.5f);
  for (const char* broken : {"{broken", "[1]", R"({"timePlay":"long","startDelay":null})"}) {
    FlameTrap* d = flame(broken);
    ASSERT_NE(d, nullptr) << broken;
    EXPECT_FLOAT_EQ(d->getStartDelay(), 5.0f) << broken;
    EXPECT_FLOAT_EQ(d->getTimePause(), 5.0f) << broken;
    EXPECT_FLOAT_EQ(d->getTimePlay(), 5.0f) << broken;
  }
}

TEST_F(FlameTrapTest, PushesThePartUpNinetyTimesItsMassTwoUnitsFromThePipeFallingWithTheSquare) {
  FlameTrap* f = flame();
  ASSERT_NE(f, nullptr);
  const b2Vec2 pipe = f->getPipeBody()->GetPosition();
  // A part that passes through the solid pipe (as broken-off parts do), so
  // only the flame acts on it.
  b2Filter through = wheel->GetFixtureList()->GetFilterData();
  through.categoryBits = 0x0800;
  wheel->GetFixtureList()->SetFilterData(through);
  struct Case {
    float distance;
    float acceleration;
  };
  // At the pipe's own centre the push is that of two units.
  for (const Case& c : {Case{2.0f, 90.0f}, Case{4.0f, 22.5f}, Case{0.0f, 90.0f}, Case{8.0f, 5.625f}}) {
    const float a = accelerationAt(wheel, pipe + b2Vec2(0.0f, c.distance));
    EXPECT_NEAR(a, c.acceleration, c.acceleration * 0.03f) << c.distance;
    place(wheel, b2Vec2(-50, -1));
    step();
  }
  EXPECT_NEAR(chassis->GetLinearVelocity().y, 0.0f, 1e-5f) << "only the touching part is pushed";
  EXPECT_FALSE(car->contacts.empty()) << "the car hears the flame";
  EXPECT_EQ(car->contacts.front(), static_cast<PhysicsObject*>(f));
}

TEST_F(FlameTrapTest, WhilePausedAPartInTheFlameGetsNoPushAndTheCarNoContact) {
  FlameTrap* f = flame(R"({"startDelay":0.1})");
  ASSERT_NE(f, nullptr);
  f->preFrameUpdate(0.2);
  ASSERT_FALSE(f->isBurning());
  place(wheel, f->getPipeBody()->GetPosition() + b2Vec2(0.0f, 3.0f));
  for (int i = 0; i < 30; ++i) frame(f, 1.0 / 60.0);
  EXPECT_FALSE(f->isBurning());
  EXPECT_NEAR(wheel->GetLinearVelocity().y, 0.0f, 1e-5f);
  EXPECT_TRUE(car->contacts.empty());
  // Burning again, the same part is pushed at once.
  f->preFrameUpdate(5.0);
  ASSERT_TRUE(f->isBurning());
  wheel->SetAwake(true);
  step(2);
  EXPECT_GT(wheel->GetLinearVelocity().y, 0.5f);
  EXPECT_FALSE(car->contacts.empty());
}

}  // namespace
