// The neon road on a real run world: blocks, shapes and filters, the moving
// patterns at chosen times, alignment, the zoom band, the crash rules, the
// trees and what a section leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "b2compat/user_data.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "world/GameContentNode.h"
#include "neon_support.h"
#include "runworld/countryside_world.h"
#include "objects/neon/NeonDragon.h"
#include "vehicles/core/PlayerCar.h"
#include "world/Stage.h"

namespace {

using cocos2d::CCPoint;
using neon_test::OpenNeonTerrain;

constexpr float kPi = 3.14159265f;

// The neon stage's own run world with the Jeep.
class NeonRun : public runworld_test::CountrySideWorldTest {
 protected:
  void SetUp() override {
    CountrySideWorldTest::SetUp();
    if (IsSkipped()) return;
    selectedStageIndex = 31;
    layer = GameContentLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->retain();
    ASSERT_NE(layer->car, nullptr);
    car = layer->car;
  }
  void TearDown() override {
    if (layer) layer->release();
    CountrySideWorldTest::TearDown();
  }
  // A section of the kind far from the run's own road, in the world node.
  OpenNeonTerrain* build(int kind, CCPoint start, CCPoint end, int occurrence = 0, NeonDragon* dragon = nullptr) {
    auto* t = new OpenNeonTerrain(layer->physicsWorld, 5, layer, dragon);
    t->occurrence = occurrence;
    t->build(kind, start, end);
    layer->contentNode->addChild(t, 4);
    return t;
  }
  // Frames of the section's own hook (the vehicle links after 0.2 s).
  static void run(NeonTerrain* t, int frames, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) t->preFrameUpdate(dt);
  }
  void moveCar(float x, float y) {
    const b2Vec2 delta = b2Vec2(x, y) - car->chassisBody->GetPosition();
    for (b2Body* b = layer->world->GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody && b2compat::getUserData<PhysicsObject>(b) == static_cast<PhysicsObject*>(car))
        b->SetTransform(b->GetPosition() + delta, b->GetAngle());
    car->chassisBody->SetTransform(b2Vec2(x, y), car->chassisBody->GetAngle());
  }
  static int vertexCount(b2Body* body) {
    auto* polygon = static_cast<b2PolygonShape*>(body->GetFixtureList()->GetShape());
    return polygon->m_count;
  }

  GameContentLayer* layer = nullptr;
  PlayerCar* car = nullptr;
};

TEST_F(NeonRun, BlocksHangBelowTheSegmentInOneOrTwoRows) {
  selectedCarIndex = 21;  // blocks 1.5 wide whatever is drawn, 1.65 apart
  const CCPoint s(1000, 20), e(1030, 20);
  const struct { int kind; int count; float firstX; float size; } cases[] = {
      {0, 15, 1003.75f, 1.5f},  // the middle 80 %: 24 long
      {1, 30, 1003.75f, 1.5f},  // two rows of 15
      {3, 19, 1000.75f, 1.5f},
      {4, 56, 1000.5f, 1.0f},   // 1 wide, 1.1 apart, two rows of 28
  };
  for (const auto& c : cases) {
    NeonTerrain* t = build(c.kind, s, e);
    ASSERT_EQ(static_cast<int>(t->blocks.size()), c.count) << c.kind;
    ASSERT_EQ(t->bodies.size(), t->blocks.size());
    const float h = c.size / 2;
    const NeonBlock& first = t->blocks[0];
    EXPECT_NEAR(first.rest.x, c.firstX, 1e-4f) << c.kind;
    EXPECT_NEAR(first.rest.y, 20.0f - h, 1e-4f) << c.kind;
    EXPECT_NEAR(t->blocks[1].rest.x - first.rest.x, 1.1f * c.size, 1e-4f) << c.kind;
    if (c.kind == 1 || c.kind == 4) {
      EXPECT_EQ(t->blocks[static_cast<std::size_t>(c.count / 2)].rest.x, first.rest.x) << "second row over the first";
    }
    for (const NeonBlock& b : t->blocks) {
      EXPECT_EQ(b.body->GetType(), b2_kinematicBody);
      EXPECT_FALSE(b.body->IsSleepingAllowed());
      EXPECT_EQ(b2compat::getUserData<PhysicsObject>(b.body), &t->record);
      EXPECT_TRUE(b.aligned);
    }
    EXPECT_EQ(t->record.getType(), 8192);
    EXPECT_EQ(t->record.getSubtype(), 5);
    t->removeFromParentAndCleanup(true);
  }
}

TEST_F(NeonRun, ShapesAndFiltersByKindAndVehicle) {
  const CCPoint s(1000, 20), e(1030, 20);
  const struct { int vehicle, kind; std::uint16_t mask; } cases[] = {
      {1, 0, 0x0938}, {18, 0, 0x1938}, {18, 3, 0x1938}, {1, 4, 0x3068}, {18, 4, 0x3068}};
  for (const auto& c : cases) {
    selectedCarIndex = c.vehicle;
    NeonTerrain* t = build(c.kind, s, e);
    for (std::size_t i = 0; i < t->blocks.size(); ++i) {
      b2Fixture* f = t->blocks[i].body->GetFixtureList();
      EXPECT_EQ(f->GetFilterData().categoryBits, 0x2000);
      EXPECT_EQ(f->GetFilterData().maskBits, c.mask) << c.vehicle << " kind " << c.kind;
      EXPECT_FLOAT_EQ(f->GetFriction(), 0.8f);
      EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.01f);
      const bool end = c.kind == 3 && (i == 0 || i + 1 == t->blocks.size());
      const int expected = end || c.kind == 4 ? 4 : 6;
      EXPECT_EQ(vertexCount(t->blocks[i].body), expected) << "kind " << c.kind << " block " << i;
    }
    t->removeFromParentAndCleanup(true);
  }
  // The chasing wave starts with an end block.
  selectedCarIndex = 1;
  NeonTerrain* chase = build(1, s, e);
  EXPECT_EQ(vertexCount(chase->blocks[0].body), 4);
  EXPECT_EQ(vertexCount(chase->blocks[1].body), 6);
}

TEST_F(NeonRun, WaveRowsAreTintedByTheirWeightsOthersWhite) {
  const CCPoint s(1000, 20), e(1030, 20);
  for (int round = 0; round < 6; ++round) {
    NeonTerrain* wave = build(0, s, e);
    const float w[3] = {wave->w0, wave->w1, wave->w2};
    const float m = std::max({w[0], w[1], w[2]});
    const cocos2d::ccColor3B c = wave->blocks[0].sprite->getColor();
    const GLubyte got[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
      const int expected = w[k] == 0.0f ? 0 : w[k] == m ? 255 : 127;  // weights are 0, 1 or 2
      EXPECT_EQ(got[k], expected) << "weights " << w[0] << " " << w[1] << " " << w[2];
    }
    wave->removeFromParentAndCleanup(true);
  }
  NeonTerrain* wheel = build(3, s, e);
  const cocos2d::ccColor3B white = wheel->blocks[2].sprite->getColor();
  EXPECT_EQ(white.r + white.g + white.b, 3 * 255);
}

TEST_F(NeonRun, AStraightRowPointsItsBlocksAtTheirNeighbours) {
  NeonTerrain* t = build(3, CCPoint(1000, 20), CCPoint(1030, 20));
  // Put the blocks back on a straight row and align them.
  for (NeonBlock& b : t->blocks) b.body->SetTransform(b.rest, 0.3f);
  static_cast<OpenNeonTerrain*>(t)->alignBlocks();
  const std::size_t last = t->blocks.size() - 1;
  // The first two have no straight run behind them and look ahead; the
  // others look back (a tie goes back).
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(t->blocks[i].body->GetAngle(), -kPi / 2, 1e-5f) << i;
  for (std::size_t i = 2; i <= last; ++i) EXPECT_NEAR(t->blocks[i].body->GetAngle(), kPi / 2, 1e-5f) << i;
  // A block that has left the row keeps its own angle.
  t->blocks[3].aligned = false;
  t->blocks[3].body->SetTransform(t->blocks[3].rest, 0.3f);
  static_cast<OpenNeonTerrain*>(t)->alignBlocks();
  EXPECT_FLOAT_EQ(t->blocks[3].body->GetAngle(), 0.3f);
}

TEST_F(NeonRun, PatternsAtChosenTimes) {
  selectedCarIndex = 21;  // fixed block size 1.5
  const CCPoint s(1000, 20), e(1030, 20);
  moveCar(900, 40);

  // The wheel's last block sits by the start, flat.
  NeonTerrain* wheel = build(3, s, e);
  run(wheel, 15);  // nothing moves in the first 0.2 s
  const NeonBlock& parked = wheel->blocks.back();
  EXPECT_FALSE(parked.aligned);
  EXPECT_NEAR(parked.body->GetPosition().x, 1001.5f, 1e-4f);
  EXPECT_NEAR(parked.body->GetPosition().y, 19.25f, 1e-4f);
  EXPECT_FLOAT_EQ(parked.body->GetAngle(), 0.0f);
  // The others ride a circle: equal distances from one centre.
  const b2Vec2 a = wheel->blocks[0].body->GetPosition(), b = wheel->blocks[5].body->GetPosition(),
               c = wheel->blocks[10].body->GetPosition();
  EXPECT_GT((a - b).Length(), 1.0f);
  EXPECT_GT((b - c).Length(), 1.0f);

  // The tower's staircase steps down a third of a spacing per block.
  selectedCarIndex = 1;
  NeonTerrain* tower = build(4, s, e);
  run(tower, 13);
  const int count = static_cast<int>(tower->blocks.size());
  for (int i = count / 4; i < count / 2; ++i) {
    const NeonBlock& step = tower->blocks[static_cast<std::size_t>(i)];
    EXPECT_NEAR(step.body->GetPosition().y, step.rest.y - 0.333f * static_cast<float>(i) * 1.1f, 1e-3f) << i;
    EXPECT_FLOAT_EQ(step.body->GetPosition().x, step.rest.x);
  }
  // The first quarter stays where it was built.
  EXPECT_EQ(tower->blocks[0].body->GetPosition().y, tower->blocks[0].rest.y);
  // Tower stones fall as dynamic bodies of mass 0.01 once started.
  int falling = 0;
  for (int i = count / 2; i < count; ++i) {
    b2Body* stone = tower->blocks[static_cast<std::size_t>(i)].body;
    if (stone->GetType() != b2_dynamicBody) continue;
    ++falling;
    EXPECT_NEAR(stone->GetMass(), 0.01f, 1e-6f);
    EXPECT_EQ(stone->GetFixtureList()->GetFilterData().categoryBits, 0x1000);
  }
  EXPECT_GT(falling, 0);
}

TEST_F(NeonRun, WaveRowAtTimeZeroTakesOnlyItsStandingWave) {
  auto* t = static_cast<OpenNeonTerrain*>(build(0, CCPoint(1000, 20), CCPoint(1030, 20)));
  t->linkVehicle();
  t->preFrameUpdate(0.0);  // time 0: the travelling terms cancel
  const float s = t->blockSize;
  const float W = t->w0 + t->w1;
  // Block 0: phase 0 for every term, so only the second wave is left.
  const NeonBlock& b0 = t->blocks[0];
  EXPECT_NEAR(b0.body->GetPosition().x, b0.rest.x, 1e-5f);
  EXPECT_NEAR(b0.body->GetPosition().y, b0.rest.y + 2.0f * t->w1 / W - s, 1e-5f);
}

TEST_F(NeonRun, ChasingWaveHidesTheSecondRowNearTheStartAndDropsBlocksBehindTheCar) {
  NeonTerrain* t = build(1, CCPoint(1000, 20), CCPoint(1030, 20));
  moveCar(990, 25);
  run(t, 20);
  ASSERT_TRUE(t->vehicleLinked);
  const int half = static_cast<int>(t->blocks.size()) / 2;
  const NeonBlock& hidden = t->blocks[static_cast<std::size_t>(half)];
  EXPECT_LT(hidden.body->GetPosition().y, hidden.rest.y - 50.0f);
  EXPECT_EQ(t->blocks[1].body->GetType(), b2_kinematicBody);
  // With the car past the row every block falls through everything.
  moveCar(1100, 25);
  run(t, 1);
  for (const NeonBlock& b : t->blocks) {
    EXPECT_EQ(b.body->GetType(), b2_dynamicBody);
    EXPECT_EQ(b.body->GetFixtureList()->GetFilterData().maskBits, 0);
  }
}

TEST_F(NeonRun, JumpOpensAGapBetweenRampAndLanding) {
  NeonTerrain* t = build(2, CCPoint(1000, 20), CCPoint(1050, 20));
  moveCar(990, 25);
  run(t, 20);
  int dropped = 0;
  for (const NeonBlock& b : t->blocks)
    if (b.body->GetPosition().y < b.rest.y - 50.0f) ++dropped;
  EXPECT_GT(dropped, 0);
  EXPECT_LT(dropped, static_cast<int>(t->blocks.size()) / 2);
  EXPECT_GT(t->blocks.front().body->GetPosition().y, 0.0f) << "the ramp stays";
  EXPECT_GT(t->blocks.back().body->GetPosition().y, 0.0f) << "the landing stays";
}

TEST_F(NeonRun, ZoomBandWhileTheCarIsOverTheSection) {
  Stage* stage = layer->stage;
  NeonTerrain* t = build(3, CCPoint(1000, 20), CCPoint(1030, 20));
  const struct { float x; bool wide; } cases[] = {{985.0f, false}, {992.0f, true}, {1015.0f, true}, {1021.0f, false}};
  for (const auto& c : cases) {
    moveCar(c.x, 30);
    stage->setWideZoom(!c.wide);
    run(t, 15);
    EXPECT_EQ(stage->isWideZoom(), c.wide) << c.x;
    if (c.wide) {
      EXPECT_NEAR(stage->zoomMin, 0.82f - 0.42f * 0.5f, 1e-5f);  // 30 long: half the band
      EXPECT_FLOAT_EQ(stage->zoomMax, 0.82f);
    }
  }
}

TEST_F(NeonRun, CarFallingBelowTheSectionCrashes) {
  NeonTerrain* t = build(3, CCPoint(1000, 20), CCPoint(1030, 40));
  moveCar(1010, 10);  // 10 below the lower end: not yet
  run(t, 15);
  EXPECT_FALSE(car->isCrashed());
  moveCar(1040, -10);  // beyond the end: not this section's
  run(t, 1);
  EXPECT_FALSE(car->isCrashed());
  moveCar(1010, 4.9f);
  run(t, 1);
  EXPECT_TRUE(car->isCrashed());
}

TEST_F(NeonRun, LinkingLetsTheDriversTorsoThroughTheBlocks) {
  ASSERT_NE(car->torsoBody, nullptr);
  NeonTerrain* t = build(0, CCPoint(1000, 20), CCPoint(1030, 20));
  run(t, 12);  // 0.2 s
  EXPECT_FALSE(t->vehicleLinked);
  run(t, 1);
  EXPECT_TRUE(t->vehicleLinked);
  EXPECT_EQ(car->torsoBody->GetFixtureList()->GetFilterData().maskBits, 0x0186);
  EXPECT_GT(t->vehicleJoints.size(), 1u);
  // Without a torso there is nothing to change.
  b2Body* torso = car->torsoBody;
  car->torsoBody = nullptr;
  NeonTerrain* other = build(0, CCPoint(1100, 20), CCPoint(1130, 20));
  run(other, 13);
  EXPECT_TRUE(other->vehicleLinked);
  car->torsoBody = torso;
}

TEST_F(NeonRun, WheelCheckLimitsAndItsFirstSecond) {
  NeonTerrain* t = build(0, CCPoint(1000, 20), CCPoint(1030, 20));
  moveCar(900, 40);
  run(t, 13);
  ASSERT_TRUE(t->vehicleLinked);
  EXPECT_TRUE(t->checkWheelJoints());
  b2WheelJoint* wheel = nullptr;
  for (b2Joint* j : t->vehicleJoints)
    if (j->GetType() == e_wheelJoint) wheel = static_cast<b2WheelJoint*>(j);
  ASSERT_NE(wheel, nullptr);
  b2Body* tyre = wheel->GetBodyB();
  const b2Vec2 home = tyre->GetPosition();
  const b2Vec2 across = wheel->GetBodyA()->GetWorldVector(b2Cross(1.0f, wheel->GetLocalAxisA()));
  const struct { float side; bool passes; } cases[] = {{2.9f, true}, {3.1f, false}, {-3.1f, false}};
  for (const auto& c : cases) {
    tyre->SetTransform(home + c.side * across, tyre->GetAngle());
    EXPECT_EQ(t->checkWheelJoints(), c.passes) << c.side;
  }
  // Torn off inside the first second: no crash yet; after it, a crash.
  tyre->SetTransform(home + 6.0f * across, tyre->GetAngle());
  t->preFrameUpdate(0.5);  // t = 0.72 s
  EXPECT_FALSE(car->isCrashed());
  t->preFrameUpdate(0.5);
  EXPECT_TRUE(car->isCrashed());
  EXPECT_TRUE(t->checkWheelJoints()) << "a wrecked car passes";
}

TEST_F(NeonRun, TreesStandOnTheGroundAndTheSectionLeavesNothingBehind) {
  b2World* world = layer->world;
  int bodiesBefore = world->GetBodyCount();
  const std::size_t queuedBefore = layer->contentNode->queuedRemovals();
  // As the stage makes them: section 3 plants up to three trees.
  NeonTerrain* t = NeonTerrain::create(layer->contentNode, layer->physicsWorld, 3, layer, nullptr,
                                       CCPoint(1000, 20), CCPoint(1030, 20));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getParent(), layer->contentNode);
  EXPECT_EQ(t->getZOrder(), 4);
  EXPECT_EQ(world->GetBodyCount(), bodiesBefore + static_cast<int>(t->bodies.size()));
  ASSERT_GE(t->trees.size(), 1u);
  EXPECT_LE(t->trees.size(), 3u);
  for (cocos2d::CCSprite* tree : t->trees) {
    const float x = tree->getPosition().x;
    EXPECT_LT(x, 1000.0f) << "behind the section start";
    const float ground = std::min(layer->getTerrainHeight(x - 0.15f, false, false),
                                  layer->getTerrainHeight(x + 0.15f, false, false));
    EXPECT_NEAR(tree->getPosition().y, ground - 0.5f, 1e-4f);
    EXPECT_EQ(tree->getParent(), layer->contentNode);
    EXPECT_TRUE(tree->getZOrder() == -6 || tree->getZOrder() == 4);
  }
  const std::size_t trees = t->trees.size();
  t->removeFromParentAndCleanup(true);
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  EXPECT_EQ(world->GetBodyCount(), bodiesBefore);
  EXPECT_EQ(layer->contentNode->queuedRemovals(), queuedBefore + trees);
}

TEST_F(NeonRun, BeatPulsesWithTheDragonsState) {
  AppDelegate delegate;
  NeonDragon* dragon = new NeonDragon();
  dragon->init();
  dragon->autorelease();
  dragon->state = 2;
  NeonTerrain* t = build(0, CCPoint(1000, 20), CCPoint(1030, 20), 0, dragon);
  NeonTerrain* alone = build(0, CCPoint(1100, 20), CCPoint(1130, 20));
  ASSERT_NE(appDelegate, nullptr);
  appDelegate->musicTimer = 0.40f;  // beat 0
  run(t, 13);
  run(alone, 13);
  appDelegate->musicTimer = 0.47f;  // beat 1 starts at 0.46875 s
  run(t, 1);
  run(alone, 1);
  EXPECT_FLOAT_EQ(t->pulse, 0.1f);
  EXPECT_FLOAT_EQ(alone->pulse, 0.0f);
  appDelegate->musicTimer = 0.50f;  // same beat: the pulse fades
  run(t, 1);
  EXPECT_FLOAT_EQ(t->pulse, 0.1f * 0.95f);
}

TEST_F(NeonRun, FallingStonesArePushedAwayExceptRightUnderTheCar) {
  NeonTerrain* tower = build(4, CCPoint(1000, 20), CCPoint(1030, 20));
  moveCar(800, 60);
  run(tower, 13);
  NeonBlock* stone = nullptr;
  for (NeonBlock& b : tower->blocks)
    if (b.body->GetType() == b2_dynamicBody) stone = &b;
  ASSERT_NE(stone, nullptr);
  const struct { float dx, dy; bool pushed; } cases[] = {
      {-2.0f, 3.0f, false},  // above it and within 3: spared
      {2.5f, 3.0f, false},
      {-4.0f, 3.0f, true},   // above it but further off
      {-2.0f, -3.0f, true},  // beside it, below
      {-20.0f, 3.0f, false}, // far behind
  };
  for (const auto& c : cases) {
    stone->touched = false;
    stone->timer = 0.0f;
    const b2Vec2 at = stone->body->GetPosition();
    stone->body->SetLinearVelocity(b2Vec2(0, 0));
    moveCar(at.x + c.dx, at.y + c.dy);
    stone->body->SetTransform(at, 0.0f);
    run(tower, 1);
    EXPECT_EQ(stone->touched, c.pushed) << c.dx << " " << c.dy;
    if (c.pushed) {
      EXPECT_FLOAT_EQ(stone->timer, 0.5f);
    }
  }
}

}  // namespace
