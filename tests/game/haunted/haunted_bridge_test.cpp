// The haunted bridge by running index: planks, ground offset, how the chain
// hangs, the mist, and the road after it in the haunted stage's own world.
#include <b2compat/b2compat.h>

#include <cmath>

#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/PhysicsSprite.h"
#include "haunted_support.h"
#include "gameplay/ComponentSpawner.h"
#include "objects/haunted/HauntedBridge.h"
#include "objects/haunted/HauntedWorldAccess.h"

using namespace cocos2d;
using haunted_test::HauntedWorld;

namespace {

class HauntedBridgeTest : public HauntedWorld {
 protected:
  // Both end points have the same height, so a difference between the bridge's ends comes from the
  // index alone.
  HauntedBridge* make(int index, CCPoint start = CCPoint(100.0f, 2.0f), float length = 30.0f) {
    return HauntedBridge::create(parent, physics.get(), stage, layer, index, start,
                                 CCPoint(start.x + length, start.y));
  }
};

TEST_F(HauntedBridgeTest, PlankCountAndGroundOffsetByIndex) {
  struct Case {
    int index, planks;
    float offset;
  };
  // The planks fit 13 + 2 * (index % 3) and the offsets 7 * (index % 4) - 13. The remainder keeps
  // its sign, so index -1 gives 13 - 2 = 11 planks and -7 - 13 = -20.
  for (const Case& c : {Case{0, 13, -13.0f}, Case{1, 15, -6.0f}, Case{2, 17, 1.0f}, Case{3, 13, 8.0f},
                        Case{4, 15, -13.0f}, Case{5, 17, -6.0f}, Case{-1, 11, -20.0f}, Case{-6, 13, -27.0f}}) {
    SCOPED_TRACE(c.index);
    HauntedBridge* b = make(c.index);
    ASSERT_NE(b, nullptr);
    // The list holds the two anchors first and then the planks, so plank k is bodies[k + 2]. A
    // chain of n planks between two anchors needs n + 1 joints.
    EXPECT_EQ(b->bodies.size(), static_cast<size_t>(c.planks + 2));
    EXPECT_EQ(b->plankSprites.size(), static_cast<size_t>(c.planks));
    EXPECT_EQ(b->joints.size(), static_cast<size_t>(c.planks + 1));
    EXPECT_FLOAT_EQ(b->getGroundOffset(), c.offset);
    EXPECT_EQ(b->getParent(), parent);
    EXPECT_EQ(b->getZOrder(), 4);
    // The anchors: 0.5 right of the span's ends, 0.2 down, the end at the offset height.
    EXPECT_NEAR(b->startAnchor->GetPosition().x, 100.5f, 1e-5f);
    EXPECT_NEAR(b->startAnchor->GetPosition().y, 1.8f, 1e-5f);
    EXPECT_NEAR(b->endAnchor->GetPosition().x, 130.5f, 1e-5f);
    EXPECT_NEAR(b->endAnchor->GetPosition().y, 2.0f + c.offset - 0.2f, 1e-5f);
    for (b2Body* body : b->bodies) {
      EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), &b->identity);
      EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 0x2000);
      EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, 0x0938);
    }
    // Each bridge is taken away before the next one is made, since all of them span the same
    // place.
    b->removeFromParentAndCleanup(true);
  }
}

TEST_F(HauntedBridgeTest, JointsHangEachPlankFromThePreviousOne) {
  HauntedBridge* b = make(0);
  const int n = 13;
  ASSERT_EQ(b->joints.size(), static_cast<size_t>(n + 1));
  // Joint 0 runs from the start anchor to the first plank, joint i from plank i - 1 to plank i,
  // and joint 13 from the last plank to the end anchor.
  for (int i = 0; i <= n; ++i) {
    SCOPED_TRACE(i);
    auto* rod = static_cast<b2DistanceJoint*>(b->joints[i]);
    EXPECT_EQ(rod->GetType(), e_distanceJoint);
    // Zero frequency makes the joint a stiff rod instead of a spring.
    EXPECT_EQ(b2compat::springFrequency(rod), 0.0f);
    EXPECT_FALSE(rod->GetCollideConnected());
    if (i == 0) {
      EXPECT_EQ(rod->GetBodyA(), b->startAnchor);
      EXPECT_NEAR(rod->GetLocalAnchorA().x, 0.0f, 1e-6f);
    } else {
      EXPECT_EQ(rod->GetBodyA(), b->bodies[static_cast<size_t>(i) + 1]);
      EXPECT_NEAR(rod->GetLocalAnchorA().x, 0.8f, 1e-5f);
    }
    if (i < n) {
      EXPECT_EQ(rod->GetBodyB(), b->bodies[static_cast<size_t>(i) + 2]);
      EXPECT_NEAR(rod->GetLocalAnchorB().x, -0.5f, 1e-5f);
    } else {
      EXPECT_EQ(rod->GetBodyB(), b->endAnchor);
      EXPECT_NEAR(rod->GetLocalAnchorB().Length(), 0.0f, 1e-5f);
    }
    // The rod's length is the distance between its anchors as placed, so the chain starts without
    // tension.
    EXPECT_NEAR(rod->GetLength(), (rod->GetAnchorA() - rod->GetAnchorB()).Length(), 1e-3f);
  }
  b2Body* first = b->bodies[2];
  EXPECT_NEAR(first->GetLinearDamping(), 2.0f, 1e-6f);
  EXPECT_NEAR(first->GetAngularDamping(), 100.0f, 1e-6f);
  // The planks are laid along the slope between the ends, here about -0.41 radians, rather than
  // level.
  const float theta = std::atan2(-13.0f, 30.0f);
  EXPECT_NEAR(first->GetAngle(), theta, 1e-5f);
  EXPECT_NEAR(b->bodies[3]->GetPosition().x - first->GetPosition().x, (30.0f + 1.5f) / 13.0f, 1e-4f);
}

TEST_F(HauntedBridgeTest, MistSitsInTheDipAndNeverAboveTheStart) {
  for (int index : {0, 1, 2, 3}) {
    SCOPED_TRACE(index);
    HauntedBridge* b = make(index);
    ASSERT_NE(b->mist, nullptr);
    const float g = HauntedBridge::groundOffsetFor(index);
    EXPECT_NEAR(b->mist->getPositionX(), (100.5f + 130.5f) * 0.5f, 1e-4f);
    // Only a drop moves the mist: index 0 puts it at -0.2 - 13 = -13.2, while index 3, whose far
    // end is 8 higher, leaves it at -0.2.
    EXPECT_NEAR(b->mist->getPositionY(), 1.8f - 2.0f + std::min(0.0f, g), 1e-4f);
    EXPECT_NEAR(b->mist->getScaleX(), 0.3f, 1e-6f);
    EXPECT_NEAR(b->mist->getScaleY(), 0.5f, 1e-6f);
    const ccColor3B c = b->mist->getColor();
    // The test does not fix which of the three tints is chosen, so it accepts each of them.
    const bool known = (c.r == 0 && c.g == 0 && c.b == 0) || (c.r == 200 && c.g == 255 && c.b == 200) ||
                       (c.r == 255 && c.g == 255 && c.b == 255);
    EXPECT_TRUE(known);
  }
  AppDelegate app;
  displayFacts().resolutionTier = 0;
  HauntedBridge* low = make(0, CCPoint(300.0f, 2.0f));
  // The lowest tier doubles both scales.
  EXPECT_NEAR(low->mist->getScaleX(), 0.6f, 1e-6f);
  EXPECT_NEAR(low->mist->getScaleY(), 1.0f, 1e-6f);
}

TEST_F(HauntedBridgeTest, TheFireTrucksWaterLandsOnThePlanks) {
  // Chosen before the bridge is created, so that its fixtures get the extra mask bit 0x1000 on top
  // of 0x0938. TearDown puts the car back.
  selectedCarIndex = 18;
  HauntedBridge* b = make(1);
  for (b2Body* body : b->bodies) EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, 0x1938);
}

TEST_F(HauntedBridgeTest, TheChainSagsAndHoldsALoad) {
  HauntedBridge* b = make(2);
  // A car-sized load in the middle of the span.
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(115.0f, 4.0f);
  b2Body* load = physics->world->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(1.0f, 0.4f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.density = 5.0f;
  fixture.filter.categoryBits = 0x0008;
  // The load accepts the planks' category and not the ground's 0x0040, so nothing but the bridge
  // can stop it. Falling freely for 240 steps, or 4 s, it would drop about 80 units, far below the
  // -20 checked at the end.
  fixture.filter.maskBits = 0x2000;
  load->CreateFixture(&fixture);
  step(240);
  for (b2Body* body : b->bodies) {
    EXPECT_TRUE(std::isfinite(body->GetPosition().x));
    EXPECT_TRUE(std::isfinite(body->GetPosition().y));
  }
  EXPECT_LT(load->GetPosition().y, 4.0f);
  EXPECT_GT(load->GetPosition().y, -20.0f);  // held by the planks, not fallen through
}

// Level objects ask for the ground every step; at a bridge's end that must not
// add the bridge's offset to the later road again and again.
TEST_F(HauntedBridgeTest, ObjectsAskingForTheGroundAtABridgesEndLeaveTheRoadWhereItIs) {
  HauntedBridge* b = make(0);
  ComponentSpawner* spawner = ComponentSpawner::create(7, stage, parent, layer);
  layer->spawners.push_back(spawner);
  b->retain();
  // The spawner is set up by hand with the bridge as its current component, and the retain above
  // adds a reference beside the parent's.
  spawner->current = b;
  const float end = b->getEndPoint().x;
  const float before = layer->terrainYOffset;
  // Index 0 has an offset of -13. If a query added it to the road, the second answer would already
  // be 26 lower instead of 13.
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(haunted::groundAt(layer, end), before - 13.0f, 1e-5f);
  EXPECT_EQ(layer->terrainYOffset, before);
  // The streaming's own accumulating query moves the later road, once per query.
  layer->getTerrainHeight(end, false, true);
  EXPECT_NEAR(layer->terrainYOffset, before - 13.0f, 1e-5f);
  layer->terrainYOffset = before;
}

TEST_F(HauntedBridgeTest, TearingDownLeavesNoBodyJointOrListedSprite) {
  const int bodies = physics->world->GetBodyCount();
  const int joints = physics->world->GetJointCount();
  HauntedBridge* b = make(3);
  step(30);
  // The list is copied and its sprites retained because they must outlive the bridge. A sprite
  // that survives has to have its body pointer cleared, or it would point at a destroyed body.
  std::vector<PhysicsSprite*> sprites = b->plankSprites;
  for (PhysicsSprite* s : sprites) s->retain();
  b->removeFromParentAndCleanup(true);
  CCPoolManager::sharedPoolManager()->pop();
  CCPoolManager::sharedPoolManager()->push();
  EXPECT_EQ(physics->world->GetBodyCount(), bodies);
  EXPECT_EQ(physics->world->GetJointCount(), joints);
  for (PhysicsSprite* s : sprites) {
    EXPECT_EQ(s->body, nullptr);
    s->release();
  }
}

}  // namespace
