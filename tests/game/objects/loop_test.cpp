// The loop-the-loop: its ring and banners, which quarter is open on the way
// in and on the way out, switches decided from the car's contacts and
// applied on the next frame, the low-resolution ring, and a Jeep driving
// round a loop of a Rollercoaster run.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "world/GameContentNode.h"
#include "objects/ComponentCreators.h"
#include "objects/Loop.h"
#include "runworld/runworld_support.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "vehicles/core/PlayerCar.h"

using namespace cocos2d;
using namespace runworld_test;

namespace {

constexpr float kPi = 3.14159f;

// A loop of length 30 as the spawner makes it: 60 segments, radius 15,
// centred on y = 0 so the stub car (always at y 0) can stand inside it.
class LoopTest : public BareWorld {
 protected:
  void SetUp() override {
    BareWorld::SetUp();
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    if (!layer->contentNode) {
      layer->contentNode = GameContentNode::create();
      layer->addChild(layer->contentNode);
    }
  }
  void TearDown() override {
    for (Loop* loop : made) loop->release();
    made.clear();
    BareWorld::TearDown();
    physics.reset();
  }
  Loop* make(float startX = 100.0f, int n = 60, float r = 15.0f) {
    // Only the test's reference is left, so a release takes the loop down.
    CCPoolManager::sharedPoolManager()->push();
    Loop* loop = Loop::create(parent, physics.get(), n, 0.3f, r, layer, startX, -r, startX + 2.0f * r, -r);
    if (loop) {
      loop->retain();
      made.push_back(loop);
    }
    CCPoolManager::sharedPoolManager()->pop();
    return loop;
  }
  // Which segments are switched on, by index.
  static std::vector<bool> enabled(const Loop* loop) {
    std::vector<bool> on;
    for (b2Body* b : loop->getSegments()) on.push_back(b->IsEnabled());
    return on;
  }

  std::unique_ptr<PhysicsWorld> physics;
  std::vector<Loop*> made;
};

TEST_F(LoopTest, RingOfSegmentsStandsOnTheRoadBetweenItsEnds) {
  Loop* loop = make();
  ASSERT_NE(loop, nullptr);
  const auto& segments = loop->getSegments();
  ASSERT_EQ(segments.size(), 60u);
  EXPECT_FLOAT_EQ(loop->getCentreX(), 115.0f);
  EXPECT_FLOAT_EQ(loop->getCentreY(), 0.0f);
  EXPECT_FLOAT_EQ(loop->getRadius(), 15.0f);
  EXPECT_EQ(loop->getIdentity().getType(), 1024);
  EXPECT_EQ(loop->getIdentity().getSubtype(), 1);

  const float s = 15.0f * 6.28318f / 59.0f;
  for (int i : {0, 15, 30, 45, 7}) {
    SCOPED_TRACE(i);
    b2Body* b = segments[static_cast<std::size_t>(i)];
    const float theta = 2.0f * static_cast<float>(i) * kPi / 60.0f;
    EXPECT_EQ(b->GetType(), b2_staticBody);
    EXPECT_NEAR(b->GetPosition().x, 115.0f + 15.0f * std::cos(theta), 1e-4f);
    EXPECT_NEAR(b->GetPosition().y, -0.15f + 15.0f * std::sin(theta), 1e-4f);
    EXPECT_NEAR(b->GetAngle(), theta - 1.570795f, 1e-5f);
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(b), static_cast<PhysicsObject*>(&loop->getIdentity()));
    const b2Fixture* f = b->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->IsSensor());
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x40);
    EXPECT_EQ(f->GetFilterData().maskBits, 0x28);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
    const auto* box = static_cast<const b2PolygonShape*>(f->GetShape());
    EXPECT_NEAR(box->m_vertices[2].x - box->m_vertices[0].x, s, 1e-4f);
    EXPECT_NEAR(box->m_vertices[2].y - box->m_vertices[0].y, 0.3f, 1e-5f);
  }
  // The bottom segment's running surface is the road at the start height.
  const b2Body* bottom = segments[45];
  EXPECT_NEAR(bottom->GetPosition().y + 0.15f, -15.0f, 1e-3f);

  // One rail block per segment, bound to it and covering it.
  ASSERT_EQ(loop->getBlockSprites().size(), 60u);
  PhysicsSprite* block = loop->getBlockSprites()[10];
  EXPECT_EQ(block->body, segments[10]);
  EXPECT_EQ(block->getParent(), loop);
  EXPECT_EQ(block->getZOrder(), 1);
  ASSERT_NE(block->getTexture(), nullptr) << "LoopBlock missing";
  EXPECT_NEAR(block->getContentSize().width * std::fabs(block->getScaleX()), s, 1e-3f);
  EXPECT_NEAR(block->getContentSize().height * std::fabs(block->getScaleY()), 1.95f * 0.3f, 1e-3f);
}

TEST_F(LoopTest, BannersAlternateBetweenTwoRowsFiveUnitsApart) {
  struct Case {
    float startX;
    float firstX;
  } cases[] = {{102.0f, 107.5f}, {104.0f, 112.5f}, {100.6f, 107.5f}, {-11.0f, -5.5f}, {-8.0f, -2.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startX);
    Loop* loop = make(c.startX);
    const float endX = c.startX + 30.0f;
    std::vector<CCPoint> expected;
    for (int j = 0; c.firstX + 5.0f * j + 4.0f < endX; ++j)
      expected.emplace_back(c.firstX + 5.0f * j, -15.0f - 2.0f - 3.0f * static_cast<float>(j % 2));
    const auto& banners = loop->getBanners();
    ASSERT_EQ(banners.size(), expected.size());
    for (std::size_t i = 0; i < banners.size(); ++i) {
      EXPECT_NEAR(banners[i]->getPositionX(), expected[i].x, 1e-4f) << i;
      EXPECT_NEAR(banners[i]->getPositionY(), expected[i].y, 1e-4f) << i;
      EXPECT_EQ(banners[i]->getParent(), static_cast<CCNode*>(layer->contentNode));
      EXPECT_EQ(banners[i]->getZOrder(), 6);
      EXPECT_NEAR(banners[i]->getScale(), 1.0f / 49.0f, 1e-6f);
    }
  }
  // Taking the loop down takes its banners off the world node.
  const unsigned int before = layer->contentNode->getChildrenCount();
  Loop* last = made.back();
  made.pop_back();
  const std::size_t banners = last->getBanners().size();
  last->release();
  EXPECT_EQ(layer->contentNode->getChildrenCount(), before - banners);
}

TEST_F(LoopTest, EntryAndExitConfigurationsOpenOppositeLowerQuarters) {
  Loop* loop = make();
  const std::vector<bool> entry = enabled(loop);
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    // 0.4 n = 24 and 0.75 n = 45 themselves keep their state: on.
    EXPECT_EQ(entry[i], !(i > 24 && i < 45));
  }
  EXPECT_TRUE(loop->isEntryApplied());

  loop->applyExitConfiguration();
  const std::vector<bool> exit = enabled(loop);
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(exit[i], !(i > 45));
  }
  EXPECT_TRUE(loop->isExitApplied());
  EXPECT_FALSE(loop->isEntryApplied());

  // Switching a segment back by hand shows that a repeated call changes nothing.
  loop->getSegments()[50]->SetEnabled(true);
  loop->applyExitConfiguration();
  EXPECT_TRUE(loop->getSegments()[50]->IsEnabled());
  loop->applyEntryConfiguration();
  EXPECT_EQ(enabled(loop), entry);
}

TEST_F(LoopTest, ContactsDecideAndTheNextFrameSwitches) {
  Loop* loop = make();
  const auto& seg = loop->getSegments();
  car->x = 115.0f;  // inside, at the centre

  // Over the top (0.2 n .. 0.3 n) moving left: the way out opens.
  car->velocity.Set(-3.0f, 0.0f);
  loop->onCarContact(seg[15]);
  EXPECT_TRUE(loop->isExitPending());
  EXPECT_FALSE(seg[50]->IsEnabled() == false);  // not switched inside the step
  loop->preFrameUpdate(1.0 / 60.0);
  EXPECT_TRUE(loop->isExitApplied());
  EXPECT_FALSE(loop->isExitPending());
  EXPECT_FALSE(seg[50]->IsEnabled());
  EXPECT_TRUE(seg[30]->IsEnabled());

  // Rolling back down the upper right arc (0.1 n .. 0.2 n) moving right: back to the way in.
  car->velocity.Set(2.0f, -1.0f);
  loop->onCarContact(seg[8]);
  EXPECT_TRUE(loop->isEntryPending());
  loop->preFrameUpdate(1.0 / 60.0);
  EXPECT_TRUE(loop->isEntryApplied());
  EXPECT_TRUE(seg[50]->IsEnabled());
  EXPECT_FALSE(seg[30]->IsEnabled());

  // The top moving right, or the upper right moving left: nothing to decide.
  car->velocity.Set(3.0f, 0.0f);
  loop->onCarContact(seg[15]);
  car->velocity.Set(-3.0f, 0.0f);
  loop->onCarContact(seg[8]);
  loop->onCarContact(seg[40]);
  EXPECT_FALSE(loop->isExitPending());
  EXPECT_FALSE(loop->isEntryPending());

  // Touching the ring from outside changes nothing.
  car->x = 115.0f + 15.5f;
  car->velocity.Set(-3.0f, 0.0f);
  loop->onCarContact(seg[15]);
  EXPECT_FALSE(loop->isExitPending());
  // A body that is not the loop's is ignored.
  car->x = 115.0f;
  b2BodyDef def;
  b2Body* stranger = physics->world->CreateBody(&def);
  loop->onCarContact(stranger);
  EXPECT_FALSE(loop->isExitPending());
}

TEST_F(LoopTest, InsideMeansWithinTheCircle) {
  Loop* loop = make();
  const auto& seg = loop->getSegments();
  car->velocity.Set(-1.0f, 0.0f);
  // The stub car stands at y = 0, the centre height: inside up to the radius.
  for (float dx : {-14.9f, 0.0f, 14.9f, 15.0f}) {
    car->x = 115.0f + dx;
    loop->onCarContact(seg[15]);
    EXPECT_TRUE(loop->isExitPending()) << dx;
    loop->preFrameUpdate(0.0);
    loop->applyEntryConfiguration();
  }
  car->x = 115.0f + 15.01f;
  loop->onCarContact(seg[15]);
  EXPECT_FALSE(loop->isExitPending());
}

TEST_F(LoopTest, TheCarsPlaceBeyondEitherEndSetsTheConfiguration) {
  Loop* loop = make();
  car->x = 130.6f;  // past endX + 0.5
  loop->preFrameUpdate(1.0 / 60.0);
  EXPECT_TRUE(loop->isExitApplied());
  car->x = 130.4f;  // within the slack: stays
  loop->preFrameUpdate(1.0 / 60.0);
  EXPECT_TRUE(loop->isExitApplied());
  car->x = 99.4f;  // before startX - 0.5
  loop->preFrameUpdate(1.0 / 60.0);
  EXPECT_TRUE(loop->isEntryApplied());
}

TEST_F(LoopTest, LowResolutionRingHasHalfAsManyLongerSegmentsAndTheSameBanners) {
  Loop* normal = make();
  std::vector<CCRect> banners;
  for (CCSprite* b : normal->getBanners()) banners.push_back(b->boundingBox());
  AppDelegate app;
  displayFacts().resolutionTier = 0;
  Loop* low = make();
  ASSERT_EQ(low->getSegments().size(), 30u);
  const float s = 15.0f * 6.28318f / 29.0f;
  const auto* box = static_cast<const b2PolygonShape*>(low->getSegments()[3]->GetFixtureList()->GetShape());
  EXPECT_NEAR(box->m_vertices[2].x - box->m_vertices[0].x, s, 1e-4f);
  // The entry opening uses the smaller count: 12 < i < 22.5.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(low->getSegments()[i]->IsEnabled(), !(i > 12 && i < 22.5f)) << i;
  ASSERT_EQ(low->getBanners().size(), banners.size());
  for (std::size_t i = 0; i < banners.size(); ++i) {
    const CCRect r = low->getBanners()[i]->boundingBox();
    EXPECT_NEAR(r.getMidX(), banners[i].getMidX(), 1e-4f);
    EXPECT_NEAR(r.getMidY(), banners[i].getMidY(), 1e-4f);
    // Same size in the world whichever picture the tier loads.
    EXPECT_NEAR(r.size.width, banners[i].size.width, 1e-3f);
  }
}

TEST_F(LoopTest, BadValuesBuildNothingAndTakingItDownFreesTheRing) {
  EXPECT_EQ(Loop::create(parent, nullptr, 60, 0.3f, 15.0f, layer, 0.0f, 0.0f, 30.0f, 0.0f), nullptr);
  EXPECT_EQ(Loop::create(parent, physics.get(), 3, 0.3f, 15.0f, layer, 0.0f, 0.0f, 30.0f, 0.0f), nullptr);
  EXPECT_EQ(Loop::create(parent, physics.get(), 60, 0.3f, std::nanf(""), layer, 0.0f, 0.0f, 30.0f, 0.0f), nullptr);
  EXPECT_EQ(Loop::create(parent, physics.get(), 60, 0.3f, 15.0f, layer, 30.0f, 0.0f, 0.0f, 0.0f), nullptr);
  EXPECT_EQ(physics->world->GetBodyCount(), 0);

  make();
  EXPECT_EQ(physics->world->GetBodyCount(), 60);
  const int spritesListed = [&] {
    int n = 0;
    physics->sprites.forEach([&n](PhysicsSprite*) { ++n; });
    return n;
  }();
  EXPECT_EQ(spritesListed, 60);
  made.back()->release();
  made.clear();
  EXPECT_EQ(physics->world->GetBodyCount(), 0);
  int left = 0;
  physics->sprites.forEach([&left](PhysicsSprite*) { ++left; });
  EXPECT_EQ(left, 0);
}

TEST_F(LoopTest, SpawnerKindTwoBuildsALoopSizedByItsLength) {
  registerComponentCreators();
  const std::string kind = ComponentSpawner::factoryName(ComponentSpawner::kLoop);
  ObjectPlacement p;
  p.parent = parent;
  p.physicsWorld = physics.get();
  p.host = layer;
  p.width = 30;
  p.start = CCPoint(260.0f, 4.0f);
  p.end = CCPoint(290.0f, 4.0f);
  ObjectFactory& factory = ObjectFactory::shared();
  auto* loop = dynamic_cast<Loop*>(factory.createComponent(kind, p));
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->getSegments().size(), 60u);
  EXPECT_FLOAT_EQ(loop->getRadius(), 15.0f);
  EXPECT_FLOAT_EQ(loop->getCentreX(), 275.0f);
  EXPECT_FLOAT_EQ(loop->getCentreY(), 19.0f);
  // A registration replaces it for a while; an empty one restores it.
  factory.replace(kind, [](const ObjectPlacement&) { return CreatedObject{}; });
  EXPECT_EQ(factory.createComponent(kind, p), nullptr);
  factory.replace(kind, nullptr);
  registerComponentCreators();
  EXPECT_NE(dynamic_cast<Loop*>(factory.createComponent(kind, p)), nullptr);
}

// Every dynamic body of the car (chassis, wheels, driver) near the chassis.
std::vector<b2Body*> carBodies(GameContentLayer* layer) {
  std::vector<b2Body*> out;
  const CCPoint at = layer->car->getPosition(false);
  for (b2Body* b = layer->world->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() != b2_dynamicBody) continue;
    if ((b->GetPosition() - b2Vec2(at.x, at.y)).Length() < 4.0f) out.push_back(b);
  }
  return out;
}

// Puts the car upright with its chassis at `target`, every part moving at `speed`.
void placeCar(GameContentLayer* layer, b2Body* chassis, const b2Vec2& target, float speed) {
  const b2Vec2 from = chassis->GetPosition();
  const b2Rot undo(-chassis->GetAngle());
  const float turn = -chassis->GetAngle();
  for (b2Body* b : carBodies(layer)) {
    b->SetTransform(target + b2Mul(undo, b->GetPosition() - from), b->GetAngle() + turn);
    b->SetLinearVelocity(b2Vec2(speed, 0.0f));
    b->SetAngularVelocity(0.0f);
  }
}

// Put on the ring's bottom at 30 m/s, wheels rolling, with an engine set to
// keep that speed: just enough to stay on the ring over the top.
TEST(LoopRunTest, JeepStartedTowardsALoopGoesRoundAndLeavesOnTheRight) {
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  DrivingRun drive(20, 1, harness.scene());  // Rollercoaster, Jeep
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);
  ComponentSpawner* spawner = layer->loopSpawner;
  ASSERT_NE(spawner, nullptr);

  auto* jeep = dynamic_cast<PlayerCarJeep*>(layer->car);
  ASSERT_NE(jeep, nullptr);
  constexpr float kSpeed = 30.0f;
  Loop* loop = nullptr;
  bool launched = false, overTheTop = false, passed = false, exitSeen = false;
  for (int frame = 0; frame < 60 * 90 && !passed; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.driveFrame(frame);
    const CCPoint car = layer->car->getPosition(false);
    ASSERT_TRUE(std::isfinite(car.x) && std::isfinite(car.y)) << frame;
    if (!loop) loop = dynamic_cast<Loop*>(spawner->current);
    if (!loop || car.x > loop->getEndPoint().x + 40.0f) {
      loop = nullptr;
      continue;
    }
    if (!launched) {
      // The road climbs to the loop from a dip the Jeep cannot take: the
      // test puts the car on the ring's bottom at its speed.
      const float x = loop->getCentreX() - 4.0f;
      placeCar(layer, layer->car->chassisBody, b2Vec2(x, layer->getTerrainHeight(x, false, false) + 1.2f), kSpeed);
      // Rolling, not skidding: wheels that stood still would brake the car hard.
      jeep->rearWheel->SetAngularVelocity(-kSpeed / jeep->rearWheelRadius);
      jeep->frontWheel->SetAngularVelocity(-kSpeed / jeep->wheelRadius);
      // An engine that keeps that speed (the plain Jeep's wheels top out near 11 m/s).
      jeep->motorSpeed = kSpeed / jeep->rearWheelRadius;
      launched = true;
      continue;
    }
    if (launched && car.y > loop->getCentreY() + loop->getRadius() * 0.6f) overTheTop = true;
    if (loop->isExitApplied()) exitSeen = true;
    if (launched && car.x > loop->getEndPoint().x + 3.0f) passed = true;
  }
  ASSERT_TRUE(launched) << "no loop reached";
  EXPECT_TRUE(overTheTop);
  EXPECT_TRUE(exitSeen);
  EXPECT_TRUE(passed) << "the Jeep did not leave the loop on the right";
}

}  // namespace
