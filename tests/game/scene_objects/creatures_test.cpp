// The snake, the spider and the crocodile in a real physics world with a
// scripted car chassis.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/QZSprite.h"
#include "objects/creatures/Crocodile.h"
#include "objects/creatures/Snake.h"
#include "objects/creatures/Spider.h"
#include "scene_objects_support.h"
#include "world/scene/JsonObjectNode.h"

using namespace cocos2d;
using scene_objects_test::SceneWorld;

namespace {

// Builds three kinds of creature from JSON settings around a base body, puts them in a scene node
// and watches how they react to a car the test moves. Helpers on the fixtures do the building,
// hand bodies to the node and return null when the settings are refused. Tests then either call
// frame, which updates the creature and steps the physics, or preFrameUpdate alone, which runs the
// creature's own logic while the physics stands still. Speed limits are checked per frame of 1/60
// second.
constexpr float kPi = 3.14159265f;

class CreatureTest : public SceneWorld {
 protected:
  JsonObjectNode* sceneNode() {
    JsonObjectNode* node = JsonObjectNode::create(physics->world);
    root->addChild(node);
    return node;
  }
  // The snake's base starts static, and the node receives the bodies after the snake is built.
  // When the settings are refused there is no snake to list them, so the base alone goes to the
  // node.
  Snake* snake(b2Vec2 at, const std::string& params) {
    JsonObjectNode* node = sceneNode();
    base = sceneBody(at, false);
    Snake* made = Snake::createFromJson(node, physics.get(), base, "scene-snake", 1.0f, 1.0f, params);
    if (!made) {
      node->addBody(base);
      return nullptr;
    }
    made->addChild(made->getBaseSprite());
    node->addChild(made);
    for (b2Body* b : made->sceneBodies()) node->addBody(b);
    return made;
  }
  b2Vec2 car_position() const { return car->chassisBody->GetPosition(); }
  b2Body* base = nullptr;
};

TEST_F(CreatureTest, SnakeFacesRightOnlyForAPositiveStartX) {
  struct Case {
    const char* params;
    bool flipped;
  };
  for (const Case& c : {Case{"", false}, Case{R"({"startX":0})", false}, Case{R"({"startX":-2})", false},
                        Case{R"({"startX":0.01})", true}}) {
    Snake* s = snake(b2Vec2(0, 0), c.params);
    ASSERT_NE(s, nullptr) << c.params;
    EXPECT_EQ(s->isFlipped(), c.flipped) << c.params;
    // The jaw hangs on the side the snake faces.
    const b2Vec2 jaw = s->getHeadBody()->GetLocalPoint(s->getJawBody()->GetPosition());
    EXPECT_EQ(jaw.x > 0.0f, !c.flipped) << c.params;
    EXPECT_NEAR(s->getHeadBody()->GetAngle(), 0.0f, 1e-6);
  }
}

TEST_F(CreatureTest, BrownSnakePathIsFixedGreenSnakeReadsItsOwn) {
  // Without a type the snake ignores the 9s and uses limits 5 and 3, but its start offsets still
  // count: the centre is the head plus (-1, 2), then 5 left and 5 up. Type 1 takes its limit from
  // the settings and measures from the base instead: 10 - 1 = 9 and 0 + 2 = 2.
  Snake* brown = snake(b2Vec2(0, 0), R"({"startX":-1,"startY":2,"moveLimitX":9,"moveLimitY":9})");
  ASSERT_NE(brown, nullptr);
  const b2Vec2 head = brown->getHeadBody()->GetPosition();
  EXPECT_NEAR(brown->getPathCentre().x, head.x - 1.0f - 5.0f, 1e-5);
  EXPECT_NEAR(brown->getPathCentre().y, head.y + 2.0f + 5.0f, 1e-5);
  EXPECT_FLOAT_EQ(brown->getMoveLimits().x, 5.0f);
  EXPECT_FLOAT_EQ(brown->getMoveLimits().y, 3.0f);
  EXPECT_EQ(brown->getSubtype(), 5);
  Snake* green = snake(b2Vec2(10, 0), R"({"type":1,"startX":-1,"startY":2,"moveLimitX":9,"moveLimitY":4})");
  ASSERT_NE(green, nullptr);
  EXPECT_FLOAT_EQ(green->getPathCentre().x, 9.0f);
  EXPECT_FLOAT_EQ(green->getPathCentre().y, 2.0f);
  EXPECT_FLOAT_EQ(green->getMoveLimits().x, 9.0f);
  EXPECT_EQ(green->getSubtype(), 0);
}

TEST_F(CreatureTest, SnakeSegmentsHangBelowTheBaseAndNoSegmentsHangTheHeadOnIt) {
  Snake* eight = snake(b2Vec2(0, 10), "");
  ASSERT_NE(eight, nullptr);
  ASSERT_EQ(eight->getSegments().size(), 8u);
  EXPECT_FLOAT_EQ(eight->getSegments()[7]->GetPosition().y, 2.0f);
  EXPECT_NEAR(eight->getSegments()[0]->GetMass(), 0.5f, 1e-6);
  Snake* none = snake(b2Vec2(20, 10), R"({"segments":0})");
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->getSegments().empty());
  EXPECT_NEAR(none->getHeadBody()->GetPosition().y, 10.0f - 1.329534f, 1e-5);
  // The base was created static, so building the snake has made it kinematic. The mask 0xFFBF is
  // every bit except the category 0x40, so by these bits two fixtures of this category do not
  // collide with each other.
  EXPECT_EQ(base->GetType(), b2_kinematicBody);
  EXPECT_EQ(base->GetFixtureList()->GetFilterData().categoryBits, 0x40);
  EXPECT_EQ(base->GetFixtureList()->GetFilterData().maskBits, 0xFFBF);
}

TEST_F(CreatureTest, SnakesOfUnknownKindsOrBrokenSettingsAreNotBuilt) {
  for (const char* params : {R"({"type":2})", R"({"type":-1})", "{\"delay\":", "[1,2]"})
    EXPECT_EQ(snake(b2Vec2(0, 0), params), nullptr) << params;
}

TEST_F(CreatureTest, SnakeRestsBeforeTheCarExistsThenTurnsAndDrivesWithinItsCaps) {
  Snake* s = snake(b2Vec2(0, 0), R"({"speed":3})");
  ASSERT_NE(s, nullptr);
  for (int i = 0; i < 30; ++i) frame(s);
  EXPECT_NEAR(s->getHeadBody()->GetAngle(), s->restingAngle(), 1e-4) << "no car: the resting direction";
  addCar(-20.0f, -3.0f);
  b2Vec2 driver = s->getDriverBody()->GetPosition();
  float angle = s->getHeadBody()->GetAngle();
  for (int i = 0; i < 180; ++i) {
    frame(s);
    const b2Vec2 now = s->getDriverBody()->GetPosition();
    // The driver may cover at most 10 units a second, about 0.167 a frame, and the head may turn
    // at most half a turn a second, 3 degrees a frame; 1e-4 allows for float rounding.
    EXPECT_LE((now - driver).Length(), 10.0f / 60.0f + 1e-4) << i;
    EXPECT_LE(std::fabs(s->getHeadBody()->GetAngle() - angle), kPi / 60.0f + 1e-4) << i;
    driver = now;
    angle = s->getHeadBody()->GetAngle();
  }
  const b2Vec2 head = s->getHeadBody()->GetPosition();
  const b2Vec2 car = car_position();
  // A car straight below the head asks for angle 0, one below and to its left for a negative
  // angle.
  EXPECT_NEAR(angle, -std::atan2(head.x - car.x, head.y - car.y), 0.1) << "mouth on the car";
  moveCar(40.0f, 0.0f);  // gone past: back to rest
  for (int i = 0; i < 120; ++i) frame(s);
  EXPECT_NEAR(s->getHeadBody()->GetAngle(), s->restingAngle(), 1e-3);
}

TEST_F(CreatureTest, GreenSnakeTurnsOnlyWithinItsLimitAndHoldsItsBaseTurned) {
  Snake* s = snake(b2Vec2(0, 0), R"({"type":1,"rotationLimit":20})");
  ASSERT_NE(s, nullptr);
  addCar(-1.0f, -40.0f);  // far below in front: would need a steep turn
  for (int i = 0; i < 240; ++i) frame(s);
  // rotationLimit is in degrees: the turn stops 20 degrees, about 0.349 radians, from the resting
  // angle, however long the car stays below.
  EXPECT_NEAR(s->getHeadBody()->GetAngle(), s->restingAngle() + 20.0f * kPi / 180.0f, 1e-3) << "the car needs a turn to face down";
  EXPECT_NEAR(base->GetAngle(), -kPi / 2.0f, 1e-5);
}

class SpiderTest : public CreatureTest {
 protected:
  // Unlike a snake's, this base is dynamic and goes to the node before the build, so a refused
  // spider needs no handling of its own.
  Spider* spider(b2Vec2 at, const std::string& params) {
    JsonObjectNode* node = sceneNode();
    base = sceneBody(at, true, 0.5f, 0.5f);
    node->addBody(base);
    Spider* made = Spider::createFromJson(node, physics.get(), base, "scene-spider", 1.0f, 1.0f, params);
    if (!made) return nullptr;
    made->addChild(made->getBodySprite());
    node->addChild(made);
    return made;
  }
};

TEST_F(SpiderTest, ReactsToACarJustInsideTwentyFiveUnits) {
  for (float distance : {24.9f, 25.0f}) {
    Spider* s = spider(b2Vec2(0, 30), "");
    ASSERT_NE(s, nullptr);
    addCar(0.0f, 30.0f - distance);
    frame(s);  // the first frame only finds the car
    for (int i = 0; i < 3; ++i) s->preFrameUpdate(1.0 / 60.0);
    const bool moved = s->getAnchorBody()->GetPosition().y < 30.0f;
    EXPECT_EQ(moved, distance < 25.0f) << distance;
    // The next round's addCar deletes the car this spider has found, so the spider leaves the
    // scene first.
    s->removeFromParentAndCleanup(true);
  }
}

TEST_F(SpiderTest, AnchorKeepsItsSpeedAndItsBounds) {
  Spider* s = spider(b2Vec2(0, 20), R"({"speed":0.5})");
  ASSERT_NE(s, nullptr);
  addCar(-30.0f, 12.0f);
  frame(s);
  b2Vec2 last = s->getAnchorBody()->GetPosition();
  float lowest = last.x;
  for (int i = 0; i < 600; ++i) {
    // About 20 across and 8 down is 21.5 units, inside the 25 the spider reacts to. At the 6 units
    // a second allowed below, 17 units take under 3 of the 10 seconds, so there is ample time to
    // reach the bound.
    moveCar(s->getBody()->GetPosition().x - 20.0f, 12.0f);  // always in reach, always left
    s->preFrameUpdate(1.0 / 60.0);
    const b2Vec2 now = s->getAnchorBody()->GetPosition();
    EXPECT_LE((now - last).Length(), 6.0f / 60.0f + 1e-4) << i;
    lowest = std::min(lowest, now.x);
    last = now;
  }
  EXPECT_NEAR(lowest, -17.0f, 1e-3) << "never beyond 17 left of its start";
}

TEST_F(SpiderTest, LegMotorsFollowTheTwitchAndTheCarsSide) {
  Spider* s = spider(b2Vec2(0, 20), R"({"speed":0.25})");
  ASSERT_NE(s, nullptr);
  addCar(1.0f, 10.0f);
  frame(s);
  // Step the clock to a twitching moment: sin(2 x 2pi t) < 0 and cos(0.5 pi t) < 0.
  auto at = [&](float carX) {
    // Zero elapsed time leaves the spider's clock where it is, so several car positions can be
    // compared at the same moment.
    moveCar(carX, 10.0f);
    s->preFrameUpdate(0.0);
    std::vector<float> speeds;
    for (const Spider::Leg& leg : s->getLegs()) speeds.push_back(leg.joint->GetMotorSpeed());
    return speeds;
  };
  // The first frame already moved the clock by 1/60, hence the subtraction to land on 2.3.
  s->preFrameUpdate(2.3 - 1.0 / 60.0);  // t = 2.3: sin(9.2 pi) < 0, cos(1.15 pi) < 0
  const std::vector<float> close = at(s->getBody()->GetPosition().x + 1.0f);
  // With the car near, the two groups of three legs turn against each other; a car 10 to either
  // side drives all the legs the same way. Out of the twitch, the near pattern below is the
  // reverse of this one.
  for (int j = 0; j < 3; ++j) {
    EXPECT_FLOAT_EQ(close[j], 20.0f);
    EXPECT_FLOAT_EQ(close[j + 3], -20.0f);
  }
  for (float v : at(s->getBody()->GetPosition().x + 10.0f)) EXPECT_FLOAT_EQ(v, -20.0f);
  for (float v : at(s->getBody()->GetPosition().x - 10.0f)) EXPECT_FLOAT_EQ(v, 20.0f);
  s->preFrameUpdate(0.2);  // t = 2.5: sin(10 pi) = 0, not twitching
  const std::vector<float> calm = at(s->getBody()->GetPosition().x);
  for (int j = 0; j < 3; ++j) {
    EXPECT_FLOAT_EQ(calm[j], -20.0f);
    EXPECT_FLOAT_EQ(calm[j + 3], 20.0f);
  }
}

TEST_F(SpiderTest, LegsStayWithinTheirLimitsWhateverTheMotors) {
  Spider* s = spider(b2Vec2(0, 20), R"({"speed":1})");
  ASSERT_NE(s, nullptr);
  addCar(0.0f, 10.0f);
  for (int i = 0; i < 600; ++i) {
    moveCar(std::sin(static_cast<float>(i) * 0.05f) * 8.0f, 10.0f);
    frame(s);
  }
  // Box2D's limits give by its angular slop and a little solver softness.
  constexpr float kGive = 0.1f;
  for (const Spider::Leg& leg : s->getLegs()) {
    EXPECT_GE(leg.joint->GetJointAngle(), leg.joint->GetLowerLimit() - kGive);
    EXPECT_LE(leg.joint->GetJointAngle(), leg.joint->GetUpperLimit() + kGive);
    EXPECT_NEAR(leg.joint->GetUpperLimit() - leg.joint->GetLowerLimit(), 20.0f * kPi / 180.0f, 1e-5);
  }
  EXPECT_EQ(Spider::createFromJson(sceneNode(), physics.get(), sceneBody(b2Vec2(0, 0), true), "scene-spider", 1.0f,
                                   1.0f, "{oops"),
            nullptr);
}

class CrocodileTest : public CreatureTest {
 protected:
  Crocodile* croc(b2Vec2 at, const std::string& params) {
    JsonObjectNode* node = sceneNode();
    base = sceneBody(at, true, 1.5f, 0.5f);
    node->addBody(base);
    Crocodile* made = Crocodile::createFromJson(node, physics.get(), base, "scene-crocodile", 1.0f, 1.0f, params);
    if (!made) return nullptr;
    made->addChild(made->getBaseSprite());
    node->addChild(made);
    node->addBody(made->getJawBody());
    return made;
  }
};

TEST_F(CrocodileTest, JawsSnapOnTheDutyCycleOnlyWhenAskedTo) {
  Crocodile* still = croc(b2Vec2(0, 0), R"({"time":3,"dutyCycle":0.5})");
  Crocodile* snapping = croc(b2Vec2(20, 0), R"({"openJaws":true,"time":3,"dutyCycle":0.5,"delay":1})");
  ASSERT_NE(still, nullptr);
  ASSERT_NE(snapping, nullptr);
  struct Moment {
    double until;
    float speed;
  };
  // Shut before the delay, open for 1.5 s, shut for 1.5 s, open again.
  double t = 0.0;
  // With a delay of 1, a period of 3 and a duty of 0.5 the jaw opens at 1.0, shuts at 2.5 and
  // opens again at 4.0. The first three checks come 0.1 before a change, which leaves room for the
  // loop to overshoot by a frame.
  for (const Moment& m : {Moment{0.9, Crocodile::kSnapSpeed}, Moment{2.4, Crocodile::kOpenSpeed},
                          Moment{3.9, Crocodile::kSnapSpeed}, Moment{4.4, Crocodile::kOpenSpeed}}) {
    while (t < m.until) {
      // Each frame call steps the shared world, so the physics runs twice per loop while each
      // crocodile is updated once.
      frame(still);
      frame(snapping);
      t += 1.0 / 60.0;
    }
    EXPECT_FLOAT_EQ(snapping->getJawJoint()->GetMotorSpeed(), m.speed) << t;
    EXPECT_FLOAT_EQ(snapping->getJawJoint()->GetMaxMotorTorque(), Crocodile::kJawTorque);
    EXPECT_FLOAT_EQ(still->getJawJoint()->GetMaxMotorTorque(), 0.0f);
  }
}

TEST_F(CrocodileTest, DivesNoDeeperThanItsDepthAndOnlyAsFarAsHalfAPeriodAllows) {
  Crocodile* deep = croc(b2Vec2(0, 0), R"({"dive":true,"time":6})");
  Crocodile* shallow = croc(b2Vec2(20, 0), R"({"dive":true,"time":1})");
  ASSERT_NE(deep, nullptr);
  ASSERT_NE(shallow, nullptr);
  float deepest = 0.0f, shallowest = 0.0f;
  for (int i = 0; i < 600; ++i) {
    frame(deep);
    frame(shallow);
    deepest = std::min(deepest, deep->getDiveOffset());
    shallowest = std::min(shallowest, shallow->getDiveOffset());
    EXPECT_LE(deep->getDiveOffset(), 0.0f);
    EXPECT_FLOAT_EQ(deep->getAnchorBody()->GetPosition().y, deep->getDiveOffset());
  }
  // Half of 6 seconds at one unit a second would allow 3 units, so the depth of 1.2 stops the
  // first crocodile. Half of 1 second allows 0.5, and the bound of 0.55 leaves about three frames
  // of slack.
  EXPECT_FLOAT_EQ(deepest, -1.2f);
  EXPECT_GT(shallowest, -0.55f) << "half a second of sinking at one unit a second";
}

TEST_F(CrocodileTest, EyeWatchesTheCarAndTheFlapGoesOnceTheCarIsPast) {
  Crocodile* c = croc(b2Vec2(0, 0), "");
  ASSERT_NE(c, nullptr);
  addCar(-10.0f, 0.0f);
  frame(c);
  for (float x : {-10.0f, 0.0f, 10.0f}) {
    moveCar(x, 5.0f);
    c->preFrameUpdate(1.0 / 60.0);
    const b2Vec2 eye = c->eyePoint();
    ASSERT_NE(c->getEyeSprite(), nullptr);
    // The factor turns radians into degrees, and the minus sign is there because cocos2d rotations
    // run clockwise: a car straight above the eye gives -90.
    EXPECT_NEAR(c->getEyeSprite()->getRotation(), -std::atan2(5.0f - eye.y, x - eye.x) * 57.29578f, 1e-3) << x;
  }
  EXPECT_EQ(c->getFlapBody(), nullptr) << "the car went more than 2 past the eye";
  moveCar(-20.0f, 0.0f);
  c->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(c->getFlapBody(), nullptr) << "and it does not come back";
}

TEST_F(CrocodileTest, ItsJawBreaksTheDriversNeckThroughTheCarsOwnRules) {
  Crocodile* c = croc(b2Vec2(0, 0), "");
  ASSERT_NE(c, nullptr);
  PlayerCar car;
  b2BodyDef def;
  car.headBody = physics->world->CreateBody(&def);
  car.torsoBody = physics->world->CreateBody(&def);
  // The contact is reported by hand, with no physics step, so the car's bodies need no fixtures.
  // It names the torso while the head is a separate body, so the hit does not come from touching
  // the head.
  car.onContact(c, car.torsoBody, c->getJawBody()->GetFixtureList());
  EXPECT_TRUE(car.headHit) << "the neck body too: subtype 5";
}

}  // namespace
