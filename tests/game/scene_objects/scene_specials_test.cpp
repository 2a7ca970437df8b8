// The fireworks sensor, the bouncing ball and the moving platform in a real
// physics world.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/GameRandom.h"
#include "foundation/PhysicsSprite.h"
#include "objects/BouncingBall.h"
#include "objects/MovingPlatform.h"
#include "objects/ParticleSensor.h"
#include "scene_objects_support.h"
#include "world/scene/JsonObjectNode.h"

using namespace cocos2d;
using scene_objects_test::SceneWorld;

namespace {

// Builds a fireworks sensor, a ball and a platform from settings in a live Box2D world and feeds
// them time by hand. The sensor tests fire the sensor directly and advance only its own clock, so
// no car has to touch it. The ball tests call the car's contact handler or teleport the body,
// while most platform tests run whole frames so that the body really travels. The ball and
// platform helpers leave the body they used in a member that the tests read afterwards.
const std::vector<CCPoint> kSquare{{0, 0}, {4, 0}, {4, 4}, {0, 4}};

class ParticleSensorTest : public SceneWorld {
 protected:
  ParticleSensor* sensor(const std::string& params, const std::vector<CCPoint>& outline = kSquare) {
    ParticleSensor* made = ParticleSensor::createFromJson(CCPoint(100, 10), outline, physics.get(), nullptr, params);
    if (made) root->addChild(made);
    return made;
  }
};

TEST_F(ParticleSensorTest, SitsOnItsOutlineCentreAsAStaticSensorOfTheCar) {
  ParticleSensor* s = sensor("");
  ASSERT_NE(s, nullptr);
  // The 4 by 4 square placed at (100, 10) has its centre 2 further along both axes, hence (102,
  // 12).
  EXPECT_FLOAT_EQ(s->getPosition().x, 102.0f);
  EXPECT_FLOAT_EQ(s->getPosition().y, 12.0f);
  b2Body* body = s->getBody();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetType(), b2_staticBody);
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), static_cast<PhysicsObject*>(s));
  const b2Fixture* f = body->GetFixtureList();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->IsSensor());
  EXPECT_EQ(f->GetFilterData().categoryBits, 0x100);
  EXPECT_EQ(f->GetFilterData().maskBits, 0x0828);
  EXPECT_EQ(s->getType(), 256);
  EXPECT_EQ(s->getSubtype(), 15);
}

TEST_F(ParticleSensorTest, ThreeRocketsGoUpAheadOfTheAreaAtTheirTimesOnceHoweverOftenEntered) {
  gameSrand(7);
  // A second generator with the same seed foretells the sensor's random heights. The game's seed
  // has to be set before the sensor draws, and the braced list keeps the three calls in
  // left-to-right order, so draws[0] belongs to the first rocket.
  GameRandom copy(7);
  std::vector<int> draws{copy.next() % 20, copy.next() % 20, copy.next() % 20};
  ParticleSensor* s = sensor(R"({"type":0})");
  ASSERT_NE(s, nullptr);
  s->preFrameUpdate(1.0);
  EXPECT_EQ(s->getRocketsLaunched(), 0) << "nothing before the car enters";
  s->fire();
  struct Step {
    double dt;
    int rockets;
  };
  // 0.05 s: none; at 0.1 the first; 0.5 the second; 1.2 the third; never a fourth.
  for (const Step& step : {Step{0.05, 0}, Step{0.05, 1}, Step{0.3, 1}, Step{0.1, 2}, Step{0.69, 2}, Step{0.01, 3},
                           Step{5.0, 3}}) {
    // Firing again before each update must not restart the clock. The times add up to 0.05, 0.1,
    // 0.4, 0.5, 1.19, 1.2 and 6.2 s, so each launch is checked both before and at its moment.
    s->fire();
    s->preFrameUpdate(step.dt);
    EXPECT_EQ(s->getRocketsLaunched(), step.rockets) << "after " << step.dt;
  }
  ASSERT_EQ(s->getEmitters().size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const CCPoint at = s->getEmitters()[k]->getSourcePosition();
    EXPECT_FLOAT_EQ(at.x, 102.0f + 13.0f + 10.0f * static_cast<float>(k)) << k;
    // The draw shifts a burst in tenths of a unit from a base of 12 - 4 = 8: a draw of 15 gives
    // 9.5.
    EXPECT_NEAR(at.y, 12.0f + static_cast<float>(draws[k]) / 10.0f - 4.0f, 1e-4) << k;
    EXPECT_EQ(s->getEmitters()[k]->getParent(), root) << "bursts stay with the section";
  }
}

TEST_F(ParticleSensorTest, KindsOneAndTwoGiveOneBurstOrNothing) {
  ParticleSensor* burst = sensor(R"({"type":1})");
  ParticleSensor* quiet = sensor(R"({"type":2})");
  ASSERT_NE(burst, nullptr);
  ASSERT_NE(quiet, nullptr);
  burst->fire();
  quiet->fire();
  // Two seconds of frames outlast the last rocket's 1.2 s, so a late extra burst would show up
  // here.
  for (int i = 0; i < 120; ++i) {
    burst->preFrameUpdate(1.0 / 60.0);
    quiet->preFrameUpdate(1.0 / 60.0);
  }
  ASSERT_EQ(burst->getEmitters().size(), 1u);
  EXPECT_FLOAT_EQ(burst->getEmitters()[0]->getSourcePosition().x, 102.0f);
  EXPECT_TRUE(quiet->getEmitters().empty());
  EXPECT_TRUE(quiet->hasFired());
}

TEST_F(ParticleSensorTest, BrokenSettingsOrAnOutlineBox2DRefusesMakeNothing) {
  const std::size_t bodies = static_cast<std::size_t>(physics->world->GetBodyCount());
  EXPECT_EQ(sensor("{not json"), nullptr);
  EXPECT_EQ(sensor("", {{0, 0}, {1, 0}}), nullptr) << "two vertices";
  EXPECT_EQ(sensor("", {{0, 0}, {1, 1}, {2, 2}}), nullptr) << "no area";
  EXPECT_EQ(static_cast<std::size_t>(physics->world->GetBodyCount()), bodies) << "a refused sensor leaves no body";
  // Built after the body count is compared, because this sensor is accepted and brings a body of
  // its own.
  ParticleSensor* wrongType = sensor(R"({"type":"rockets"})");
  ASSERT_NE(wrongType, nullptr);
  EXPECT_EQ(wrongType->getEffectType(), 0) << "a wrong type keeps the default";
}

class BallTest : public SceneWorld {
 protected:
  // Builds the ball over a body that already exists. Each call overwrites the body member, so a
  // test with two balls has to save the first body before asking for the second.
  BouncingBall* ball(b2Vec2 at) {
    JsonObjectNode* node = JsonObjectNode::create(physics->world);
    root->addChild(node);
    body = sceneBody(at, true);
    node->addBody(body);
    BouncingBall* made =
        BouncingBall::createFromJson(node, physics.get(), body, "scene-ball", 1.4f, 0.2f, 0.4f, 0.3f);
    made->addChild(made->getSprite());
    node->addChild(made);
    return made;
  }
  b2Body* body = nullptr;
};

TEST_F(BallTest, TakesOverItsBodyWithTheBallsMaterial) {
  BouncingBall* b = ball(b2Vec2(5, 5));
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), static_cast<PhysicsObject*>(b));
  const b2Fixture* f = body->GetFixtureList();
  EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
  EXPECT_FLOAT_EQ(f->GetRestitution(), 0.4f);
  EXPECT_FLOAT_EQ(f->GetDensity(), 0.3f);
  EXPECT_NEAR(body->GetMass(), 0.3f, 1e-5) << "a one-unit box at the ball's density";
  EXPECT_EQ(b->getSubtype(), 12);
}

TEST_F(BallTest, ThudsThroughTheCarsContactAtMostAboutOnceASecond) {
  BouncingBall* b = ball(b2Vec2(5, 5));
  PlayerCar car;
  b2BodyDef def;
  car.chassisBody = physics->world->CreateBody(&def);
  car.onContact(b, car.chassisBody, body->GetFixtureList());
  EXPECT_TRUE(b->isHit());
  int thuds = 1;
  for (int frame = 0; frame < 150; ++frame) {
    b->preFrameUpdate(1.0 / 60.0);
    // The flag has to be read between the update that clears it and the contact that sets it
    // again; after the contact it is true on every frame and the count would stay at 1.
    if (!b->isHit()) ++thuds;  // the next touch thuds again
    car.onContact(b, car.chassisBody, body->GetFixtureList());  // pressed against it all along
    EXPECT_TRUE(b->isHit());
  }
  EXPECT_EQ(thuds, 3) << "2.5 s of contact: the first hit and one after each second";
}

TEST_F(BallTest, FadesOnlyOnceCarriedFarEnoughRight) {
  BouncingBall* left = ball(b2Vec2(200, 5));
  b2Body* leftBody = body;
  BouncingBall* right = ball(b2Vec2(0, 5));
  b2Body* rightBody = body;
  // Teleporting changes the position without stepping the world; the distance is judged in the
  // ball's own updates below.
  leftBody->SetTransform(b2Vec2(150, 5), 0.0f);  // 50 to the left
  rightBody->SetTransform(b2Vec2(111, 5), 0.0f);
  for (int frame = 0; frame < 65; ++frame) {
    left->preFrameUpdate(1.0 / 60.0);
    right->preFrameUpdate(1.0 / 60.0);
  }
  EXPECT_FALSE(left->isGone());
  EXPECT_EQ(left->getSprite()->getOpacity(), 255);
  EXPECT_TRUE(leftBody->IsEnabled());
  EXPECT_TRUE(right->isGone());
  EXPECT_LT(right->getSprite()->getOpacity(), 10);
  EXPECT_FALSE(rightBody->IsEnabled()) << "within a second of fading its body is out of the world";
}

class PlatformTest : public SceneWorld {
 protected:
  // Turns gravity off for the body so that its height comes from the platform's own drive alone.
  // Passing false for dynamic gives a static body, for the case that must stay put.
  MovingPlatform* platform(b2Vec2 at, const std::string& params, bool dynamic = true) {
    JsonObjectNode* node = JsonObjectNode::create(physics->world);
    root->addChild(node);
    body = sceneBody(at, dynamic, 2.0f, 0.25f);
    body->SetGravityScale(0.0f);
    node->addBody(body);
    MovingPlatform* made =
        MovingPlatform::createFromJson(node, physics->world, body, "scene-ball", 4.0f, 0.5f, params);
    node->addChild(made);
    return made;
  }
  // The tests name their loop counters frame, which hides the inherited method inside those loops;
  // this wrapper keeps it callable.
  void frame_(MovingPlatform* p) { frame(p); }
  b2Body* body = nullptr;
};

TEST_F(PlatformTest, WithoutHorizontalGainItRidesTheSineUpAndDownOnly) {
  MovingPlatform* p = platform(b2Vec2(10, 20), R"({"speedX":0,"amplitude":2,"speedY":30})");
  double worst = 0.0;
  for (int frame = 1; frame <= 300; ++frame) {
    frame_(p);
    // The phase runs at one radian per second even with speedY at 30: at frame 60 t is 1 and the
    // target height 20 + 2 sin 1, about 21.68.
    const float t = static_cast<float>(frame) / 60.0f;
    EXPECT_FLOAT_EQ(body->GetPosition().x, 10.0f);
    // The first half second is left out, giving the body time to catch up with the curve.
    if (frame > 30) worst = std::max(worst, std::fabs(body->GetPosition().y - (20.0 + 2.0 * std::sin(t))));
  }
  EXPECT_LT(worst, 0.12) << "the body follows 20 + 2 sin t closely";
}

TEST_F(PlatformTest, AStartDelayHoldsItThenStartsFromPhaseZero) {
  MovingPlatform* p = platform(b2Vec2(0, 0), R"({"startDelay":3,"amplitude":1})");
  for (int frame = 0; frame < 179; ++frame) frame_(p);
  EXPECT_FLOAT_EQ(p->getPhase(), 0.0f);
  EXPECT_NEAR(body->GetPosition().x, 0.0f, 1e-6);
  // The 179 frames above end just short of the delay, and three more make 3.03 s. A phase that had
  // also counted during the delay would be near 3 by now, so the bound of 0.05 shows that it began
  // at zero.
  for (int frame = 0; frame < 3; ++frame) frame_(p);
  EXPECT_GT(p->getPhase(), 0.0f);
  EXPECT_LT(p->getPhase(), 0.05f);
  EXPECT_FLOAT_EQ(body->GetFixtureList()->GetRestitution(), 0.0f);
}

TEST_F(PlatformTest, BrokenSettingsKeepTheDefaultsAndAStaticBodyNeverMoves) {
  const MovingPlatform::Settings broken = MovingPlatform::readSettings("{\"amplitude\":");
  EXPECT_FLOAT_EQ(broken.amplitude, 20.0f);
  EXPECT_FLOAT_EQ(broken.speedX, 10.0f);
  EXPECT_FLOAT_EQ(MovingPlatform::readSettings(R"({"speedY":"fast"})").speedY, 10.0f);
  MovingPlatform* p = platform(b2Vec2(3, 3), R"({"restitution":0.5})", false);
  // The default horizontal speed of 10 is in force here, yet x stays at 3; the restitution setting
  // reaches the static body's fixture all the same.
  for (int frame = 0; frame < 60; ++frame) frame_(p);
  EXPECT_FLOAT_EQ(body->GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(body->GetFixtureList()->GetRestitution(), 0.5f);
}

// The car touching a platform starts nothing: scene fixtures carry no record.
TEST_F(PlatformTest, TheCarsContactWithAPlatformChangesNothing) {
  MovingPlatform* p = platform(b2Vec2(0, 0), "");
  PlayerCar car;
  b2BodyDef def;
  car.chassisBody = physics->world->CreateBody(&def);
  car.onContact(p, car.chassisBody, body->GetFixtureList());
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body->GetFixtureList()), nullptr);
  EXPECT_FALSE(car.headHit);
  EXPECT_FALSE(car.crashed);
}

}  // namespace
