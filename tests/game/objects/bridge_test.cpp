// The plank bridge in a real physics world: the chain it builds, the fire
// truck's planks, refused spans, taking it down, a load making it sag, and
// the Jeep crossing a CountrySide chasm on one.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "objects/Bridge.h"
#include "objects/ComponentCreators.h"
#include "runworld/runworld_support.h"
#include "vehicles/core/PlayerCar.h"

using namespace cocos2d;

namespace {

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCar = selectedCarIndex;
    selectedCarIndex = 1;
    CCPoolManager::sharedPoolManager()->push();
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    b2BodyDef def;
    ground = physics->world->CreateBody(&def);
  }
  void TearDown() override {
    // Bridges go with the pool, before the world their planks live in.
    CCPoolManager::sharedPoolManager()->pop();
    physics.reset();
    selectedCarIndex = savedCar;
  }
  Bridge* build(int planks, float thickness, CCPoint start, CCPoint end) {
    return Bridge::create(nullptr, physics.get(), ground, planks, thickness, start.x, start.y, end.x, end.y);
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) physics->step(PhysicsWorld::kStepTime);
  }
  b2Body* dropBox(b2Vec2 at, uint16_t category, float halfWidth, float density) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    b2Body* body = physics->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(halfWidth, 0.25f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = density;
    fixture.friction = 1.0f;
    fixture.filter.categoryBits = category;
    body->CreateFixture(&fixture);
    return body;
  }
  // Revolute joints ordered from the left pin to the right one.
  std::vector<b2RevoluteJoint*> jointsLeftToRight() {
    std::vector<b2RevoluteJoint*> joints;
    for (b2Joint* j = physics->world->GetJointList(); j; j = j->GetNext())
      if (j->GetType() == e_revoluteJoint) joints.push_back(static_cast<b2RevoluteJoint*>(j));
    std::sort(joints.begin(), joints.end(),
              [](b2Joint* a, b2Joint* b) { return a->GetAnchorA().x < b->GetAnchorA().x; });
    return joints;
  }

  std::unique_ptr<PhysicsWorld> physics;
  b2Body* ground = nullptr;
  int savedCar = 0;
};

struct Span {
  const char* name;
  int planks;
  float thickness;
  CCPoint start, end;
};

class BridgeGeometryTest : public BridgeTest, public ::testing::WithParamInterface<Span> {};

TEST_P(BridgeGeometryTest, PlanksAndJointsFollowTheSpan) {
  const Span s = GetParam();
  Bridge* bridge = build(s.planks, s.thickness, s.start, s.end);
  ASSERT_NE(bridge, nullptr);
  const float length = s.end.x - s.start.x;
  const float width = length / static_cast<float>(s.planks - 1);
  const float dx = length / static_cast<float>(s.planks);
  const float dy = (s.end.y - s.start.y) / static_cast<float>(s.planks);

  EXPECT_EQ(bridge->getStartPoint(), s.start);
  EXPECT_EQ(bridge->getEndPoint(), s.end);
  EXPECT_EQ(bridge->getPosition(), CCPointZero);
  const PhysicsObject& identity = bridge->getIdentity();
  EXPECT_EQ(identity.getType(), 128);
  EXPECT_EQ(identity.getSubtype(), 0);
  EXPECT_EQ(identity.physicsWorld, nullptr);
  EXPECT_TRUE(physics->objects.empty());

  const auto& planks = bridge->getPlanks();
  ASSERT_EQ(planks.size(), static_cast<std::size_t>(s.planks));
  EXPECT_EQ(physics->world->GetBodyCount(), s.planks + 1);
  for (int i = 0; i < s.planks; ++i) {
    SCOPED_TRACE(i);
    b2Body* plank = planks[static_cast<std::size_t>(i)];
    EXPECT_EQ(plank->GetType(), b2_dynamicBody);
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(plank), static_cast<PhysicsObject*>(&bridge->getIdentity()));
    // Top edge on the road, each plank one step further along the slope.
    EXPECT_NEAR(plank->GetPosition().x, s.start.x + width + static_cast<float>(i) * dx, 1e-4f);
    EXPECT_NEAR(plank->GetPosition().y, s.start.y - s.thickness / 2 + static_cast<float>(i) * dy, 1e-4f);
    EXPECT_FLOAT_EQ(plank->GetAngle(), 0.0f);
    b2Fixture* fixture = plank->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetNext(), nullptr);
    const b2AABB box = fixture->GetAABB(0);
    EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, width + 2 * b2_polygonRadius, 1e-4f);
    EXPECT_NEAR(box.upperBound.y - box.lowerBound.y, s.thickness + 2 * b2_polygonRadius, 1e-4f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.5f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.0f);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.0f);
    EXPECT_FALSE(fixture->IsSensor());
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x80);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0x28);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
  }

  // n + 1 pins: ground, plank 0, ..., plank n - 1, ground; each at the upper
  // left corner of the plank to its right, the last at (end x + w / 2, end y).
  const auto joints = jointsLeftToRight();
  ASSERT_EQ(joints.size(), static_cast<std::size_t>(s.planks + 1));
  for (int k = 0; k <= s.planks; ++k) {
    SCOPED_TRACE(k);
    b2RevoluteJoint* joint = joints[static_cast<std::size_t>(k)];
    const b2Vec2 anchor = joint->GetAnchorA();
    EXPECT_NEAR(anchor.x, s.start.x + width / 2 + static_cast<float>(k) * dx, 1e-4f);
    EXPECT_NEAR(anchor.y, s.start.y + static_cast<float>(k) * dy, 1e-4f);
    EXPECT_LT((joint->GetAnchorB() - anchor).Length(), 1e-4f);
    EXPECT_FALSE(joint->GetCollideConnected());
    EXPECT_EQ(joint->GetBodyA(), k == 0 ? ground : planks[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(joint->GetBodyB(), k == s.planks ? ground : planks[static_cast<std::size_t>(k)]);
  }
  EXPECT_NEAR(joints.back()->GetAnchorA().x, s.end.x + width / 2, 1e-4f);
  EXPECT_NEAR(joints.back()->GetAnchorA().y, s.end.y, 1e-4f);

  // One listed sprite per plank, in the bridge above the ground's layers.
  const auto& sprites = bridge->getPlankSprites();
  ASSERT_EQ(sprites.size(), planks.size());
  EXPECT_EQ(physics->sprites.size(), planks.size());
  EXPECT_EQ(bridge->getChildrenCount(), planks.size());
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    EXPECT_EQ(sprites[i]->body, planks[i]);
    EXPECT_EQ(sprites[i]->getParent(), bridge);
    EXPECT_EQ(sprites[i]->getZOrder(), 2);
    EXPECT_TRUE(physics->sprites.contains(sprites[i]));
    // The picture covers the plank's width and a little more than twice its thickness.
    ASSERT_NE(sprites[i]->getTexture(), nullptr);
    const CCSize covered = sprites[i]->boundingBox().size;
    EXPECT_NEAR(covered.width, width, 1e-3f);
    EXPECT_NEAR(covered.height, 1.95f * s.thickness, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Spans, BridgeGeometryTest,
                         ::testing::Values(Span{"SpawnerFlat", 13, 0.3f, CCPoint(120.0f, 5.0f), CCPoint(133.0f, 5.0f)},
                                           Span{"Rising", 8, 0.3f, CCPoint(0.0f, 0.0f), CCPoint(8.0f, 2.0f)},
                                           Span{"Falling", 4, 0.5f, CCPoint(10.0f, 3.0f), CCPoint(14.0f, 1.0f)},
                                           Span{"TwoPlanks", 2, 0.3f, CCPoint(-3.0f, 0.0f), CCPoint(0.0f, 0.0f)}),
                         [](const ::testing::TestParamInfo<Span>& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, SpawnerPlanksAreOneApartAndOverlapTheirNeighbours) {
  Bridge* bridge = build(13, 0.3f, CCPoint(120.0f, 5.0f), CCPoint(133.0f, 5.0f));
  ASSERT_NE(bridge, nullptr);
  const auto& planks = bridge->getPlanks();
  for (std::size_t i = 1; i < planks.size(); ++i)
    EXPECT_NEAR(planks[i]->GetPosition().x - planks[i - 1]->GetPosition().x, 1.0f, 1e-4f);
  const b2AABB first = planks.front()->GetFixtureList()->GetAABB(0);
  EXPECT_NEAR(first.upperBound.x - first.lowerBound.x - 2 * b2_polygonRadius, 13.0f / 12.0f, 1e-4f);
  EXPECT_NEAR(first.upperBound.y - b2_polygonRadius, 5.0f, 1e-4f);  // top edge on the road
}

// The spawner's kind 0 is the bridge: its width in whole units is the plank
// count and the planks are 0.3 thick. A registration replaces it for a while.
TEST_F(BridgeTest, SpawnerKindZeroBuildsABridgeOfOnePlankPerUnit) {
  registerComponentCreators();
  const std::string kind = ComponentSpawner::factoryName(ComponentSpawner::kBridge);
  ObjectPlacement placement;
  placement.physicsWorld = physics.get();
  placement.groundBody = ground;
  placement.width = 9;
  placement.start = CCPoint(40.0f, 2.0f);
  placement.end = CCPoint(49.0f, 2.0f);
  ObjectFactory& factory = ObjectFactory::shared();
  auto* bridge = dynamic_cast<Bridge*>(factory.createComponent(kind, placement));
  ASSERT_NE(bridge, nullptr);
  ASSERT_EQ(bridge->getPlanks().size(), 9u);
  const b2AABB box = bridge->getPlanks().front()->GetFixtureList()->GetAABB(0);
  EXPECT_NEAR(box.upperBound.y - box.lowerBound.y - 2 * b2_polygonRadius, 0.3f, 1e-4f);
  EXPECT_EQ(bridge->getStartPoint(), placement.start);
  EXPECT_EQ(bridge->getEndPoint(), placement.end);

  factory.replace(kind, [](const ObjectPlacement&) { return CreatedObject{}; });
  EXPECT_EQ(factory.createComponent(kind, placement), nullptr);
  factory.replace(kind, nullptr);
  registerComponentCreators();
  EXPECT_NE(dynamic_cast<Bridge*>(factory.createComponent(kind, placement)), nullptr);
}

// The fire truck's water (category 0x1000) lands on the planks; for any other
// vehicle it falls through them.
TEST_F(BridgeTest, OnlyTheFireTrucksPlanksCatchItsWater) {
  struct Case {
    int vehicle;
    uint16_t mask;
  };
  for (const Case c : {Case{18, 0x1028}, Case{1, 0x28}, Case{17, 0x28}, Case{19, 0x28}, Case{0, 0x28}}) {
    SCOPED_TRACE(c.vehicle);
    selectedCarIndex = c.vehicle;
    Bridge* bridge = build(10, 0.3f, CCPoint(0.0f, 0.0f), CCPoint(10.0f, 0.0f));
    ASSERT_NE(bridge, nullptr);
    for (b2Body* plank : bridge->getPlanks()) EXPECT_EQ(plank->GetFixtureList()->GetFilterData().maskBits, c.mask);

    b2Body* water = dropBox(b2Vec2(5.5f, 1.0f), 0x1000, 0.2f, 0.1f);
    run(1.5f);
    if (c.vehicle == 18)
      EXPECT_GT(water->GetPosition().y, -2.0f);
    else
      EXPECT_LT(water->GetPosition().y, -5.0f);
    physics->world->DestroyBody(water);
    CCPoolManager::sharedPoolManager()->pop();  // this bridge's only owner
    CCPoolManager::sharedPoolManager()->push();
  }
}

TEST_F(BridgeTest, RefusedSpansBuildNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* why;
    int planks;
    float thickness;
    float endX, endY;
    bool world, groundBody;
  };
  for (const Case c :
       {Case{"one plank", 1, 0.3f, 10.0f, 0.0f, true, true}, Case{"no planks", 0, 0.3f, 10.0f, 0.0f, true, true},
        Case{"negative count", -4, 0.3f, 10.0f, 0.0f, true, true}, Case{"zero length", 5, 0.3f, 0.0f, 0.0f, true, true},
        Case{"end left of start", 5, 0.3f, -6.0f, 0.0f, true, true},
        Case{"end height not a number", 5, 0.3f, 10.0f, nan, true, true},
        Case{"flat planks", 5, 0.0f, 10.0f, 0.0f, true, true},
        Case{"no physics world", 5, 0.3f, 10.0f, 0.0f, false, true},
        Case{"no ground body", 5, 0.3f, 10.0f, 0.0f, true, false}}) {
    SCOPED_TRACE(c.why);
    Bridge* bridge = Bridge::create(nullptr, c.world ? physics.get() : nullptr, c.groundBody ? ground : nullptr,
                                    c.planks, c.thickness, 0.0f, 0.0f, c.endX, c.endY);
    EXPECT_EQ(bridge, nullptr);
    EXPECT_EQ(physics->world->GetBodyCount(), 1);
    EXPECT_EQ(physics->world->GetJointCount(), 0);
    EXPECT_TRUE(physics->sprites.empty());
  }
}

TEST_F(BridgeTest, TakenDownItLeavesNoBodyJointOrListedSprite) {
  CCNode* parent = CCNode::create();
  parent->retain();
  Bridge* bridge = build(12, 0.3f, CCPoint(0.0f, 0.0f), CCPoint(12.0f, 0.0f));
  ASSERT_NE(bridge, nullptr);
  parent->addChild(bridge);
  run(0.5f);
  // Someone else still holds a plank sprite after the bridge has gone.
  PhysicsSprite* kept = bridge->getPlankSprites()[5];
  kept->retain();
  const b2Vec2 lastPlace = kept->body->GetPosition();

  parent->removeAllChildrenWithCleanup(true);
  CCPoolManager::sharedPoolManager()->pop();  // the bridge's last owner
  CCPoolManager::sharedPoolManager()->push();

  EXPECT_EQ(physics->world->GetBodyCount(), 1);
  EXPECT_EQ(physics->world->GetJointCount(), 0);
  EXPECT_TRUE(physics->sprites.empty());
  EXPECT_EQ(kept->body, nullptr);
  EXPECT_EQ(kept->physicsWorld, nullptr);
  EXPECT_NEAR(kept->getPositionX(), lastPlace.x, 1e-4f);  // left where its plank was
  run(0.2f);                                              // stepping the world touches no sprite of the bridge
  kept->release();
  parent->release();
}

TEST_F(BridgeTest, OutlivingItsWorldItOnlyForgetsThePlanks) {
  Bridge* bridge = build(6, 0.3f, CCPoint(0.0f, 0.0f), CCPoint(6.0f, 0.0f));
  ASSERT_NE(bridge, nullptr);
  PhysicsSprite* sprite = bridge->getPlankSprites().front();
  sprite->retain();
  physics.reset();
  CCPoolManager::sharedPoolManager()->pop();  // the bridge goes after its world
  CCPoolManager::sharedPoolManager()->push();
  EXPECT_EQ(sprite->body, nullptr);
  sprite->release();
}

TEST_F(BridgeTest, ALoadInTheMiddleMakesItSagAndItHolds) {
  Bridge* bridge = build(13, 0.3f, CCPoint(0.0f, 10.0f), CCPoint(13.0f, 10.0f));
  ASSERT_NE(bridge, nullptr);
  b2Body* middle = bridge->getPlanks()[6];
  // The chain bounces on its joints: compare the middle plank's mean height.
  auto meanHeightOver = [&](float seconds, b2Body* load, float& lowestLoad) {
    const int steps = static_cast<int>(seconds * 60.0f);
    double sum = 0.0;
    for (int i = 0; i < steps; ++i) {
      physics->step(PhysicsWorld::kStepTime);
      sum += middle->GetPosition().y;
      if (load) lowestLoad = std::min(lowestLoad, load->GetPosition().y);
    }
    return static_cast<float>(sum / steps);
  };
  float lowestLoad = std::numeric_limits<float>::max();
  run(2.0f);
  const float unloaded = meanHeightOver(2.0f, nullptr, lowestLoad);
  EXPECT_LT(unloaded, 9.85f);  // it hangs a little under its own weight

  // A box of the car's category and density, about the Jeep's size.
  b2Body* load = dropBox(b2Vec2(7.0f, 11.0f), 8, 1.5f, 2.0f);
  run(2.0f);
  const float loaded = meanHeightOver(2.0f, load, lowestLoad);
  EXPECT_LT(loaded, unloaded - 0.2f);
  // The chain holds the load near the road, over the middle of the span.
  EXPECT_GT(lowestLoad, 8.0f);
  EXPECT_NEAR(load->GetPosition().x, 7.0f, 1.0f);
}

// A CountrySide run with the gas held: the spawner's first bridge spans the
// chasm with one plank per unit, the Jeep drives over it instead of into
// the chasm, and the planks give under it.
TEST(BridgeRunTest, JeepCrossesACountrySideChasmOnASaggingBridge) {
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  runworld_test::DrivingRun drive(1, 1, harness.scene());
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->bridgeSpawner, nullptr);

  auto* bridge = dynamic_cast<Bridge*>(layer->bridgeSpawner->current);
  ASSERT_NE(bridge, nullptr);
  bridge->retain();  // still readable after the spawner lets it go
  const CCPoint start = bridge->getStartPoint();
  const CCPoint end = bridge->getEndPoint();
  const auto& planks = bridge->getPlanks();
  EXPECT_EQ(planks.size(), static_cast<std::size_t>(end.x - start.x));
  b2Body* middle = planks[planks.size() / 2];

  // The chain bounces on its joints for a while after it is built: take the
  // middle plank's mean height on the way to the bridge as its rest height.
  double restSum = 0.0;
  int restFrames = 0;
  float lowestCar = std::numeric_limits<float>::max();
  float lowestMiddle = std::numeric_limits<float>::max();
  bool crossed = false;
  for (int frame = 0; frame < 60 * 90 && !crossed; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.driveFrame(frame);
    const CCPoint car = layer->car->getPosition(false);
    ASSERT_TRUE(std::isfinite(car.x) && std::isfinite(car.y)) << frame;
    if (car.x > start.x - 40.0f && car.x < start.x - 10.0f) {
      restSum += middle->GetPosition().y;
      ++restFrames;
    }
    if (car.x > start.x && car.x < end.x) {
      lowestCar = std::min(lowestCar, car.y);
      lowestMiddle = std::min(lowestMiddle, middle->GetPosition().y);
    }
    crossed = car.x > end.x + 3.0f;
  }
  ASSERT_TRUE(crossed);
  ASSERT_GT(restFrames, 0);
  // The chasm below is many units deep; on the planks the car stays near the road.
  EXPECT_GT(lowestCar, start.y - 2.0f);
  EXPECT_LT(lowestMiddle, static_cast<float>(restSum / restFrames) - 0.25f);

  bridge->release();
}

}  // namespace
