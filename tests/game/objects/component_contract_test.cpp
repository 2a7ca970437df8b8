// The contract every track component keeps with the spawner and the world
// layer: its half-open span, the default ground over and after it, the
// pause flag that arrives every frame, and the identity its bodies carry.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include "../runworld/runworld_support.h"
#include "foundation/PhysicsWorld.h"
#include "objects/ComponentIdentity.h"
#include "world/GameComponent.h"

using namespace cocos2d;
using namespace runworld_test;

namespace {

TEST(ComponentContract, PlainComponentReportsItsStartHeightAndNoStep) {
  CCPoolManager::sharedPoolManager()->push();
  GameComponent* c = GameComponent::create(CCPoint(10.0f, 3.0f), CCPoint(20.0f, 3.0f));
  ASSERT_NE(c, nullptr);
  for (float x : {10.0f, 15.0f, 19.99f}) EXPECT_FLOAT_EQ(c->getHeightAt(x), 3.0f) << x;
  EXPECT_FLOAT_EQ(c->getGroundOffset(), 0.0f);
  EXPECT_FLOAT_EQ(c->getStartPoint().x, 10.0f);
  EXPECT_FLOAT_EQ(c->getEndPoint().x, 20.0f);
  EXPECT_EQ(c->getPosition().x, 0.0f);  // the node stays at the origin; its bodies are in world units
  c->setPaused(false);
  c->setPaused(false);
  c->setPaused(true);
  c->setPaused(true);
  EXPECT_FLOAT_EQ(c->getHeightAt(12.0f), 3.0f);
  CCPoolManager::sharedPoolManager()->pop();
}

// Two plain components of a window spawner, end to end: [10, 20) at height
// 3 and [20, 30) at height 5, over a road whose formula is 0.1 x.
class SpawnerExtentTest : public BareWorld {
 protected:
  void SetUp() override {
    BareWorld::SetUp();
    stage->height = [](float x) { return 0.1f * x; };
    spawner = addSpawner(ComponentSpawner::kBlockSection);
    first = add(CCPoint(10.0f, 3.0f), CCPoint(20.0f, 3.0f));
    second = add(CCPoint(20.0f, 5.0f), CCPoint(30.0f, 5.0f));
  }
  GameComponent* add(const CCPoint& start, const CCPoint& end) {
    GameComponent* c = GameComponent::create(start, end);
    c->retain();  // the window holds its components
    spawner->window.push_back(c);
    parent->addChild(c);
    return c;
  }
  ComponentSpawner* spawner = nullptr;
  GameComponent* first = nullptr;
  GameComponent* second = nullptr;
};

TEST_F(SpawnerExtentTest, AQueryAtEndXBelongsToTheNextComponent) {
  struct Case {
    float x;
    int component;  // 0 none, 1 the first, 2 the second
    float ground;
  };
  const Case cases[] = {
      {9.999f, 0, 0.9999f},  // before the first: the road's own formula
      {10.0f, 1, 3.0f},      {19.999f, 1, 3.0f}, {20.0f, 2, 5.0f},
      {29.999f, 2, 5.0f},    {30.0f, 0, 3.0f},
  };
  const GameComponent* byIndex[] = {nullptr, first, second};
  for (const Case& c : cases) {
    const GameComponent* expected = byIndex[c.component];
    EXPECT_EQ(spawner->componentAt(c.x), expected) << c.x;
    EXPECT_NEAR(layer->getGroundHeight(c.x), c.ground, 1e-4f) << c.x;
  }
}

TEST_F(SpawnerExtentTest, WithoutAnOffsetTheRoadAfterAComponentKeepsItsHeight) {
  // A plain component as the spawner's gap component: the road right at its
  // end gets no step and the terrain keeps no shift, however often asked.
  ComponentSpawner* gaps = addSpawner(ComponentSpawner::kPit);
  GameComponent* pit = GameComponent::create(CCPoint(40.0f, 4.0f), CCPoint(50.0f, 4.0f));
  pit->retain();
  gaps->current = pit;
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(layer->getTerrainHeight(50.0f, true, true), 5.0f);
  EXPECT_FLOAT_EQ(layer->terrainYOffset, 0.0f);
  EXPECT_FLOAT_EQ(layer->getTerrainHeight(60.0f, true, true), 6.0f);
}

TEST_F(SpawnerExtentTest, APauseFlagRepeatedEveryFrameIsHarmless) {
  ObjectPlacement span;
  span.start = CCPoint(30.0f, 5.0f);
  span.end = CCPoint(40.0f, 5.0f);
  TestComponent* third = TestComponent::create(span);
  third->retain();
  spawner->window.push_back(third);
  for (bool paused : {false, false, false, true, true, false}) spawner->setPaused(paused);
  EXPECT_EQ(third->pausedCalls, (std::vector<bool>{false, false, false, true, true, false}));
  // The plain components answer as before.
  EXPECT_EQ(spawner->componentAt(15.0f), first);
  EXPECT_FLOAT_EQ(first->getHeightAt(15.0f), 3.0f);
  EXPECT_EQ(first->getChildrenCount(), 0u);
}

TEST(ComponentIdentity, MarksTheComponentsBodiesWithoutJoiningTheWorld) {
  PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
  struct Case {
    int type, subtype;
  };
  for (const Case& c : {Case{128, 0}, Case{64, 0}, Case{1024, 1}, Case{512, 5}}) {
    ComponentIdentity identity(c.type, c.subtype);
    EXPECT_EQ(identity.getType(), c.type);
    EXPECT_EQ(identity.getSubtype(), c.subtype);
    EXPECT_EQ(identity.physicsWorld, nullptr);
    EXPECT_TRUE(physics.objects.empty());

    b2BodyDef def;
    b2Body* plank = physics.world->CreateBody(&def);
    b2Body* other = physics.world->CreateBody(&def);
    identity.claim(plank);
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(plank), static_cast<PhysicsObject*>(&identity));
    EXPECT_TRUE(identity.owns(plank));
    EXPECT_FALSE(identity.owns(other));
    EXPECT_FALSE(identity.owns(nullptr));
    physics.world->DestroyBody(plank);
    physics.world->DestroyBody(other);
  }
  physics.step(1.0 / 60.0);  // no registered object: nothing to call
  EXPECT_TRUE(physics.objects.empty());
}

}  // namespace
