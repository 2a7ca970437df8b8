// The graveyard by running index, on good and reduced displays: tombstones,
// the jointed tree, lightning, bats and the zombies' rise, sinking and end.
#include <b2compat/b2compat.h>

#include <cmath>
#include <initializer_list>

#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/PhysicsSprite.h"
#include "haunted_support.h"
#include "objects/haunted/HauntedGraveyard.h"
#include "objects/haunted/Zombie.h"

using namespace cocos2d;
using haunted_test::HauntedWorld;

namespace {

// The tests set car->x by hand and call preFrameUpdate, where the graveyard compares distances and
// starts its events. The physics world moves only in step and play, so bodies stay put between
// plain preFrameUpdate calls.
class GraveyardTest : public HauntedWorld {
 protected:
  HauntedGraveyard* make(int index, float startX = 100.0f) {
    // The C++ remainder keeps the sign, so -1 % 5 is -1 and gives the short span of 10, as index 5
    // does; index 2 gives 20.
    const float length = index % 5 > 0 ? 20.0f : 10.0f;
    return HauntedGraveyard::create(parent, physics.get(), stage, layer, index, CCPoint(startX, 0.0f),
                                    CCPoint(startX + length, 0.0f));
  }
  static int brokenParts(HauntedGraveyard* g) {
    int n = 0;
    for (HauntedTreePart* p : g->treeParts) n += p->broken ? 1 : 0;
    return n;
  }
  // Turns the parts (a snapped piece with what it carries) without moving
  // their own joints: only the first one's joint to its parent bends.
  static void bend(HauntedGraveyard* g, std::initializer_list<int> parts, float angle) {
    // All listed parts gain the same angle, so the angles between them do not change, while the
    // joint to an unlisted parent sees the full bend. Call preFrameUpdate without a step in
    // between, or the solver could pull the joint back first.
    for (int i : parts) {
      b2Body* body = g->treeParts[static_cast<size_t>(i)]->body;
      body->SetTransform(body->GetPosition(), body->GetAngle() + angle);
    }
  }
};

TEST_F(GraveyardTest, VariantsByRunningIndex) {
  struct Case {
    int index;
    bool tree, lightning;
    int zombies, tombstones, bats;
  };
  // The bat counts fit 5 + index % 6: index 9 gives 5 + 3 = 8, and -1 gives 5 - 1 = 4. The rows
  // with the short span, 5 and -1, are the ones without a tree, with two zombies and five
  // tombstones. Index -1 is odd and still has no lightning.
  for (const Case& c : {Case{2, true, false, 1, 10, 7}, Case{5, false, false, 2, 5, 10}, Case{9, true, true, 1, 10, 8},
                        Case{13, true, true, 1, 10, 6}, Case{-1, false, false, 2, 5, 4}}) {
    SCOPED_TRACE(c.index);
    HauntedGraveyard* g = make(c.index);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->hasTree, c.tree);
    EXPECT_EQ(g->hasLightning, c.lightning);
    EXPECT_EQ(g->lightning != nullptr, c.lightning);
    EXPECT_EQ(g->zombieCount, c.zombies);
    EXPECT_EQ(g->tombstones.size(), static_cast<size_t>(c.tombstones));
    EXPECT_EQ(g->batCount, c.bats);
    EXPECT_EQ(g->treeParts.size(), c.tree ? 7u : 0u);
    EXPECT_EQ(g->getParent(), parent);
    EXPECT_EQ(g->batchNode->getParent(), parent);
    EXPECT_EQ(g->batchNode->getZOrder(), 6);
  }
}

TEST_F(GraveyardTest, TreePartsStandJointedAndStillUntilDisturbed) {
  HauntedGraveyard* g = make(2);
  ASSERT_EQ(g->treeParts.size(), 7u);
  // Part 0 is the root, 1 the lower trunk and 2 the upper trunk. The level 4 parts hang on the
  // upper trunk and the level 3 parts on the lower one, so the order in the list does not follow
  // the levels.
  const int levels[] = {0, 1, 2, 4, 4, 3, 3};
  for (size_t i = 0; i < 7; ++i) {
    HauntedTreePart* p = g->treeParts[i];
    EXPECT_EQ(p->level, levels[i]);
    // The static root holds up the whole tree and is the one part without a joint to a parent.
    EXPECT_EQ(p->body->GetType(), i == 0 ? b2_staticBody : b2_dynamicBody);
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(p->body), &g->treeObject);
    EXPECT_EQ(i == 0, p->revoluteJoint == nullptr);
    EXPECT_EQ(p->body->GetFixtureList()->GetFilterData().maskBits, 0x8978);
  }
  EXPECT_EQ(g->treeObject.getType(), 8192);
  EXPECT_EQ(g->treeObject.getSubtype(), 4);
  EXPECT_NEAR(g->treeParts[1]->body->GetPosition().x, g->centreX - 0.03f, 1e-4f);
  EXPECT_NEAR(g->treeParts[1]->body->GetPosition().y, -0.1f + 1.3f, 1e-4f);
  // 300 steps under gravity: a joint that gave way under the tree's own weight would show up here
  // as a broken part.
  play(g, 5.0f);
  EXPECT_EQ(brokenParts(g), 0);
  for (HauntedTreePart* p : g->treeParts) EXPECT_TRUE(p->sprite->isVisible());
}

TEST_F(GraveyardTest, ReducedDisplaysGetNoZombiesBatsOrSmallBranches) {
  struct Case {
    int tier, longSide;
    float tombstoneScale;
  };
  // Two ways to count as reduced: tier 0 although the screen is 1280 long, and tier 1 on a screen
  // only 640 long. The tombstone scale is halved in the second case.
  for (const Case& c : {Case{0, 1280, 0.036f}, Case{1, 640, 0.018f}}) {
    SCOPED_TRACE(c.tier);
    AppDelegate app;
    displayFacts().resolutionTier = c.tier;
    displayFacts().screenLongSide = c.longSide;
    HauntedGraveyard* g = make(9);
    EXPECT_EQ(g->zombieCount, 0);
    EXPECT_EQ(g->batCount, 0);
    EXPECT_EQ(g->treeParts.size(), 5u);
    EXPECT_TRUE(g->hasLightning);  // the lightning still strikes on odd indices
    EXPECT_NEAR(g->tombstones.front()->getScale(), c.tombstoneScale, 1e-6f);
    // At the start point the car is near enough for both the strike and the zombies' rise, so a
    // single update shows that one happens and the other does not.
    car->x = g->getStartPoint().x;
    g->preFrameUpdate(1.0 / 60.0);
    EXPECT_TRUE(g->zombies.empty());
    EXPECT_TRUE(g->struck);
  }
  {
    AppDelegate app;
    displayFacts().screenLongSide = 800;  // 800 x 480 is not small
    // Index 9 has one zombie on a good display, so a count of 1 means nothing was cut.
    EXPECT_EQ(make(9)->zombieCount, 1);
  }
}

TEST_F(GraveyardTest, LowResolutionTreePartsUseTheSmallerDivisor) {
  // Built, and its scale read, before the tier changes, so that the two graveyards differ in the
  // tier they were created under.
  HauntedGraveyard* normal = make(2);
  const float normalScale = normal->treeParts[1]->sprite->getScaleY();
  AppDelegate app;
  displayFacts().resolutionTier = 0;
  HauntedGraveyard* low = make(2, 200.0f);
  // Same sheet in the test, so half the divisor draws twice as large.
  EXPECT_NEAR(low->treeParts[1]->sprite->getScaleY(), 2.0f * normalScale, 1e-4f);
  // The root is outside this rule and keeps the same scale at both tiers.
  EXPECT_NEAR(low->treeParts[0]->sprite->getScaleY(), normal->treeParts[0]->sprite->getScaleY(), 1e-6f);
}

TEST_F(GraveyardTest, ZombiesRiseWithin70SinkAt30BehindAndGoAt40) {
  struct Case {
    int index;
    std::vector<float> xs;
  };
  for (const Case& c : {Case{2, {-5.5f}}, Case{5, {-2.5f, 1.5f}}}) {
    SCOPED_TRACE(c.index);
    // The graveyards start at x 600 and 1500, far apart, because the first is still attached to
    // the parent when the second is made.
    HauntedGraveyard* g = make(c.index, 300.0f * static_cast<float>(c.index));
    const float start = g->getStartPoint().x;
    // The limit of 70 is bracketed by half a unit on each side: for a start at 600 the car stands
    // at 529.5, then at 530.5.
    car->x = start - 70.5f;
    g->preFrameUpdate(1.0 / 60.0);
    EXPECT_FALSE(g->zombiesRaised);
    car->x = start - 69.5f;
    g->preFrameUpdate(1.0 / 60.0);
    ASSERT_TRUE(g->zombiesRaised);
    ASSERT_EQ(g->zombies.size(), c.xs.size());
    ASSERT_EQ(g->platforms.size(), c.xs.size());
    for (size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_NEAR(g->zombies[i]->torso->GetPosition().x, g->centreX + c.xs[i], 1e-4f);
      // The first torso starts at 2.5 and the second, two units higher, at 4.5.
      EXPECT_NEAR(g->zombies[i]->torso->GetPosition().y, -1.0f + 2.0f * static_cast<float>(i) + 3.5f, 1e-4f);
      // The platform has the ground's category, so whatever may stand on the ground asks for it
      // too, but its mask accepts only the 0x8000 of zombie parts.
      const b2Filter f = g->platforms[i]->GetFixtureList()->GetFilterData();
      EXPECT_EQ(f.categoryBits, 0x0040);
      EXPECT_EQ(f.maskBits, 0x8000);
      EXPECT_EQ(b2compat::getUserData<PhysicsObject>(g->platforms[i]), &g->platformObject);
    }
    // Sinking is measured from the torso, not from the graveyard's start, and with the car already
    // past it.
    const float torsoX = g->zombies[0]->torso->GetPosition().x;
    car->x = torsoX + 29.0f;
    g->preFrameUpdate(1.0 / 60.0);
    EXPECT_FALSE(g->zombiesSunk);
    car->x = torsoX + 31.0f;
    g->preFrameUpdate(1.0 / 60.0);
    ASSERT_TRUE(g->zombiesSunk);
    // Zero category and mask bits match no other filter, so neither the ground nor the platform
    // holds the body up any more.
    for (b2Body* body : g->zombies[0]->bodies) {
      EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, 0);
      EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 0);
    }
    // Read again after the sinking, so that the limit of 40 is tested from where the torso is now.
    const float sunkX = g->zombies[0]->torso->GetPosition().x;
    car->x = sunkX + 39.0f;
    g->preFrameUpdate(1.0 / 60.0);
    EXPECT_EQ(g->zombies.size(), c.xs.size());
    car->x = sunkX + 41.0f;
    g->preFrameUpdate(1.0 / 60.0);
    EXPECT_TRUE(g->zombies.empty());
    EXPECT_EQ(g->zombieCount, 0);
    EXPECT_EQ(g->platforms.size(), c.xs.size());  // they stay with the graveyard
  }
}

TEST_F(GraveyardTest, PlatformsCarryZombiePartsOnly) {
  HauntedGraveyard* g = make(2);
  car->x = g->getStartPoint().x;
  g->preFrameUpdate(1.0 / 60.0);
  ASSERT_EQ(g->platforms.size(), 1u);
  const b2Vec2 top = g->platforms[0]->GetPosition() + b2Vec2(0.0f, 3.0f);
  // The boxes below have no PhysicsObject behind them, so the stage reports no zombie contacts and
  // the test rests on the filter bits.
  stage->zombies = false;
  // Box2D needs each fixture's mask to accept the other's category. Both boxes accept the
  // platform's 0x0040, but the platform's mask 0x8000 shares no bit with 0x0008, so only the
  // zombie part can land. The boxes do not accept each other either.
  auto drop = [&](uint16_t category) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = top;
    b2Body* body = physics->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.2f, 0.2f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    fixture.filter.categoryBits = category;
    fixture.filter.maskBits = 0x0040;
    body->CreateFixture(&fixture);
    return body;
  };
  // Lift the platform clear of the ground so that what it holds is its own doing.
  g->platforms[0]->SetTransform(g->platforms[0]->GetPosition() + b2Vec2(0.0f, 20.0f), 0.0f);
  b2Body* carPart = drop(0x0008);
  b2Body* zombiePart = drop(0x8000);
  carPart->SetTransform(g->platforms[0]->GetPosition() + b2Vec2(0.0f, 1.0f), 0.0f);
  zombiePart->SetTransform(g->platforms[0]->GetPosition() + b2Vec2(0.5f, 1.0f), 0.0f);
  // 90 steps are 1.5 s, in which free fall under gravity 10 covers about 11 units, well beyond the
  // 5 asked of the car part.
  step(90);
  EXPECT_LT(carPart->GetPosition().y, g->platforms[0]->GetPosition().y - 5.0f);
  // The box rests with its centre 0.3 above the platform's: its own half height of 0.2 and 0.1 up
  // to the platform's top.
  EXPECT_NEAR(zombiePart->GetPosition().y, g->platforms[0]->GetPosition().y + 0.3f, 0.05f);
}

TEST_F(GraveyardTest, LightningBreaksEveryJointedPartButReleasesNoBats) {
  HauntedGraveyard* g = make(9);
  ASSERT_TRUE(g->hasLightning);
  // The strike comes about 3 units before the start: not yet at 3.5, but at 2.5.
  car->x = g->getStartPoint().x - 3.5f;
  g->preFrameUpdate(1.0 / 60.0);
  EXPECT_FALSE(g->struck);
  car->x = g->getStartPoint().x - 2.5f;
  g->preFrameUpdate(1.0 / 60.0);
  ASSERT_TRUE(g->struck);
  EXPECT_TRUE(g->lightning->isVisible());
  EXPECT_EQ(brokenParts(g), 6);
  EXPECT_FALSE(g->treeParts[0]->broken);  // the root stays
  // The strike takes both joints from each part, so the pieces fall separately. After a snap, by
  // contrast, the branches stay jointed to their trunk.
  for (HauntedTreePart* p : g->treeParts) {
    EXPECT_EQ(p->revoluteJoint, nullptr);
    EXPECT_EQ(p->distanceJoint, nullptr);
  }
  play(g, 0.35f);
  EXPECT_FALSE(g->lightning->isVisible());
  EXPECT_TRUE(g->bats.empty());
  EXPECT_EQ(g->batCount, 8);  // never released now
  // Broken parts fade out over their last 2 s and are gone after 4 s.
  play(g, 2.5f);
  // 0.35 + 2.5 = 2.85 s have passed, which is inside the fade. The next 1.5 s bring it to 4.35 s,
  // past the end.
  HauntedTreePart* trunk = g->treeParts[1];
  EXPECT_LT(trunk->sprite->getOpacity(), 255);
  EXPECT_EQ(trunk->body->GetFixtureList()->GetFilterData().maskBits, 0);
  play(g, 1.5f);
  EXPECT_FALSE(trunk->sprite->isVisible());
  // The body is disabled, not destroyed, so the pointer in the part stays usable until the
  // graveyard goes.
  EXPECT_FALSE(trunk->body->IsEnabled());
}

TEST_F(GraveyardTest, ASnapReleasesTheBatsOnceAndATrunkDoomsItsBranches) {
  HauntedGraveyard* g = make(2);
  bend(g, {1, 2, 3, 4, 5, 6}, 0.2f);  // the lower trunk with all it carries
  g->preFrameUpdate(1.0 / 60.0);
  HauntedTreePart* lower = g->treeParts[1];
  EXPECT_TRUE(lower->broken);
  EXPECT_EQ(lower->revoluteJoint, nullptr);
  EXPECT_EQ(lower->distanceJoint, nullptr);
  for (HauntedTreePart* p : g->treeParts) {
    if (p->level != 3) continue;
    EXPECT_TRUE(p->broken);
    EXPECT_NE(p->revoluteJoint, nullptr);  // still jointed to the falling trunk
  }
  // The upper trunk is not doomed with the lower one, so it can still snap by itself later.
  EXPECT_FALSE(g->treeParts[2]->broken);
  ASSERT_EQ(g->bats.size(), 7u);
  EXPECT_EQ(g->batCount, 0);
  for (const HauntedBat& bat : g->bats) {
    ASSERT_NE(bat.sprite, nullptr);
    // The bats hang on the root's sprite, which stays, and so do not fade with the broken pieces.
    EXPECT_EQ(bat.sprite->getParent(), g->treeParts[0]->sprite);
    EXPECT_GE(bat.velocity.y, 0.5f);
  }
  bend(g, {2, 3, 4}, 0.2f);
  g->preFrameUpdate(1.0 / 60.0);
  EXPECT_TRUE(g->treeParts[2]->broken);
  EXPECT_TRUE(g->treeParts[3]->broken);
  EXPECT_EQ(g->bats.size(), 7u);  // once only
}

TEST_F(GraveyardTest, BatsFlyPerFrameThenFadeAndGo) {
  HauntedGraveyard* g = make(2);
  bend(g, {3}, 0.2f);  // one small branch
  g->preFrameUpdate(1.0 / 60.0);
  ASSERT_FALSE(g->bats.empty());
  const CCPoint p0 = g->bats[0].sprite->getPosition();
  // Frames of any length move a bat alike.
  g->preFrameUpdate(0.5);
  const CCPoint p1 = g->bats[0].sprite->getPosition();
  // The tolerance lets each frame add between 0 and 2 to the bat's own velocity, whatever the
  // frame's length.
  EXPECT_NEAR(p1.y - p0.y, 1.0f + g->bats[0].velocity.y, 1.0001f);
  EXPECT_GT(p1.y, p0.y);
  for (int i = 0; i < 21; ++i) g->preFrameUpdate(0.5);  // 11 s of flight
  ASSERT_NE(g->bats[0].sprite, nullptr);
  EXPECT_LT(g->bats[0].sprite->getOpacity(), 255);
  EXPECT_GT(g->bats[0].sprite->getOpacity(), 0);
  for (int i = 0; i < 12; ++i) g->preFrameUpdate(0.5);
  // A finished bat keeps its entry with a null sprite, so code that walks the list must check for
  // null.
  for (const HauntedBat& bat : g->bats) EXPECT_EQ(bat.sprite, nullptr);
  EXPECT_EQ(g->treeParts[0]->sprite->getChildrenCount(), 0u);
}

TEST_F(GraveyardTest, TearingDownLeavesNoBodyJointOrListedSprite) {
  const int bodies = physics->world->GetBodyCount();
  const int joints = physics->world->GetJointCount();
  const size_t sprites = physics->sprites.size();
  HauntedGraveyard* g = make(9);
  // Ten units before the start is within the zombies' 70 but short of the strike, so the teardown
  // meets a tree still jointed, a risen zombie and its platform.
  car->x = g->getStartPoint().x - 10.0f;
  play(g, 1.0f);
  ASSERT_EQ(g->zombies.size(), 1u);
  g->removeFromParentAndCleanup(true);
  // The autorelease pool may still hold the graveyard after it leaves its parent; popping lets go
  // of it. The push puts a pool back for TearDown to pop.
  CCPoolManager::sharedPoolManager()->pop();
  CCPoolManager::sharedPoolManager()->push();
  EXPECT_EQ(physics->world->GetBodyCount(), bodies);
  EXPECT_EQ(physics->world->GetJointCount(), joints);
  EXPECT_EQ(physics->sprites.size(), sprites);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

}  // namespace
