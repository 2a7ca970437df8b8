// Construction-site buildings: how each is tuned to the one before it
// (height, gap, clamp, ramps), which spans cross a gap and how they are
// built (girder lengths, hooks, ropes, slings, bricks, cranes), the rope
// pictures following their ropes, the low-resolution tier and teardown.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/DisplayFacts.h"
#include "foundation/PhysicsSprite.h"
#include "objects/BuildingConstruction.h"
#include "objects/SiteParts.h"
#include "site_support.h"

using namespace cocos2d;

namespace {

// One ramp segment in world coordinates, with the mask that says what may touch it.
struct Edge {
  b2Vec2 a, b;
  uint16_t mask;
};

class ConstructionSiteTest : public site_test::SiteWorld {
 protected:
  // Builds a site whose left edge is at x and whose width is w, next to `previous`, or on its own
  // when that is null. A refused building comes back as null, so callers can test for it.
  BuildingConstruction* make(BuildingConstruction* previous, float h, int index, float x, float w = 20.0f,
                             const char* name = "construction-building2") {
    return keep(BuildingConstruction::create(nullptr, physics.get(), h, name, nullptr, previous, index, x, 0.0f, w),
                -1);
  }
  // Ramps are edge fixtures on the body of the later building, even where they stand on the roof
  // before it. Asking the earlier building would not find them. The vertices are stored relative
  // to the body, so they are turned into world points.
  static std::vector<Edge> edges(const BuildingConstruction* b) {
    std::vector<Edge> out;
    for (const b2Fixture* f = b->getBody()->GetFixtureList(); f; f = f->GetNext()) {
      if (f->GetType() != b2Shape::e_edge) continue;
      const auto* e = static_cast<const b2EdgeShape*>(f->GetShape());
      out.push_back({b->getBody()->GetWorldPoint(e->m_vertex1), b->getBody()->GetWorldPoint(e->m_vertex2),
                     f->GetFilterData().maskBits});
    }
    return out;
  }
  // Dynamic or static bodies with a fixture of the category, besides the buildings'.
  // Bricks: category 0x1000 like the hooks, but they meet things.
  std::vector<b2Body*> bricksOf(b2BodyType type) const {
    // Looks through the whole world and at the first fixture of each body only. Bricks of sites
    // built earlier in the same test are counted too, so callers that build several sites compare
    // the count before and after.
    std::vector<b2Body*> out;
    for (b2Body* b = physics->world->GetBodyList(); b; b = b->GetNext()) {
      if (b->GetType() != type || !b->GetFixtureList()) continue;
      const b2Filter f = b->GetFixtureList()->GetFilterData();
      if (f.categoryBits == 0x1000 && f.maskBits == 0x3068) out.push_back(b);
    }
    return out;
  }
  // Box2D lays out a box with its lower left corner first and its lower right corner second, so
  // their difference is the full width. The body's first fixture has to be that box.
  static float girderLength(const b2Body* girder) {
    const auto* box = static_cast<const b2PolygonShape*>(girder->GetFixtureList()->GetShape());
    return box->m_vertices[1].x - box->m_vertices[0].x;
  }
};

TEST_F(ConstructionSiteTest, FirstSiteKeepsItsHeightAndStandsAlone) {
  BuildingConstruction* b = make(nullptr, 30.0f, 7, 10.0f);
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->getHeight(), 30.0f);
  EXPECT_FALSE(b->hasGap());
  EXPECT_TRUE(b->getCraneRopes().empty());
  EXPECT_EQ(b->getSlingA(), nullptr);
  EXPECT_TRUE(edges(b).empty()) << "no ramps without a previous site";
  // The index has no say here: with nothing to cross and nothing to step up from, the site adds
  // neither girders nor hooks to the world.
  EXPECT_EQ(bodies(), 1) << "the block only";
  // The road runs 0.3 above the roof.
  EXPECT_FLOAT_EQ(b->getStartPoint().x, 10.0f);
  EXPECT_FLOAT_EQ(b->getStartPoint().y, 30.3f);
  EXPECT_FLOAT_EQ(b->getEndPoint().y, 30.3f);
  EXPECT_FLOAT_EQ(b->getEndPoint().x, 30.0f);
  // The block: type 64 for the contacts, the car and the props meet it.
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(b->getBody()), static_cast<PhysicsObject*>(&b->getIdentity()));
  // What contacts see is a separate identity object inside the building, not the building node.
  // Both report the same type.
  EXPECT_EQ(b->getIdentity().getType(), 64);
  const b2Filter filter = b->getBody()->GetFixtureList()->GetFilterData();
  EXPECT_EQ(filter.categoryBits, 0x0040);
  EXPECT_EQ(filter.maskBits, 0x3028);
  EXPECT_EQ(b->getType(), 64);
}

TEST_F(ConstructionSiteTest, RefusesWhatIsNotASaneBuilding) {
  // Called directly because make() passes a valid physics world each time.
  EXPECT_EQ(BuildingConstruction::create(nullptr, nullptr, 30.0f, "x", nullptr, nullptr, 0, 0, 0, 10), nullptr);
  // A negative width is refused, but zero is allowed: it makes the pillar tested further down.
  EXPECT_EQ(make(nullptr, 30.0f, 0, 0.0f, -1.0f), nullptr);
  EXPECT_EQ(make(nullptr, 30.0f, 0, 0.0f, std::numeric_limits<float>::infinity()), nullptr);
  EXPECT_EQ(make(nullptr, std::numeric_limits<float>::quiet_NaN(), 0, 0.0f), nullptr);
  EXPECT_EQ(make(nullptr, -1.0f, 0, 0.0f), nullptr);
  // Counted after all the refusals, so a body built before its check failed would be found here.
  EXPECT_EQ(bodies(), 0);
}

// One row of the height rule. The gap width is measured from the right edge of the previous site
// to the left edge of the new one.
struct HeightCase {
  const char* name;
  float previousHeight;
  float asked;
  int index;
  float gapWidth;  // 0: touching
  float expected;
};

// Touching roofs stay within six of each other, and an equal height is raised by two so that there
// is a step. Across a gap the highest allowed roof depends on the index: from 30 it is 28 at index
// 25, 30 at 60, 34 at 150 and 36 at 200. The lower limit of six below holds at a gap too.
TEST_F(ConstructionSiteTest, HeightFollowsThePreviousRoof) {
  const HeightCase cases[] = {
      {"touching, equal: two higher", 30.0f, 30.0f, 5, 0.0f, 32.0f},
      {"touching, ten higher: clamped to six", 30.0f, 40.0f, 5, 0.0f, 36.0f},
      {"touching, ten lower: clamped to six", 30.0f, 20.0f, 5, 0.0f, 24.0f},
      {"touching, a little higher: kept", 30.0f, 33.0f, 5, 0.0f, 33.0f},
      {"two units apart still touch", 30.0f, 33.0f, 5, 2.0f, 33.0f},
      {"gap at 25: at least two lower", 30.0f, 35.0f, 25, 15.0f, 28.0f},
      {"gap at 25: a deep drop is clamped", 30.0f, 10.0f, 25, 15.0f, 24.0f},
      {"gap at 60: may stay level", 30.0f, 34.0f, 60, 15.0f, 30.0f},
      {"gap at 150: rises at most four", 30.0f, 45.0f, 150, 15.0f, 34.0f},
      {"gap at 200: rises at most six", 30.0f, 45.0f, 200, 15.0f, 36.0f},
  };
  for (const HeightCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The first site keeps the height it asks for, so the row's previous height is what the second
    // site really meets. It is 20 wide from x = 0, hence the 20 in the next position.
    BuildingConstruction* a = make(nullptr, c.previousHeight, c.index - 1, 0.0f);
    ASSERT_NE(a, nullptr);
    BuildingConstruction* b = make(a, c.asked, c.index, 20.0f + c.gapWidth);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->getHeight(), c.expected);
    // A distance of exactly 2 still counts as touching; a gap begins only beyond that.
    EXPECT_EQ(b->hasGap(), c.gapWidth > 2.0f);
    EXPECT_FLOAT_EQ(b->getStartPoint().y, c.expected + 0.3f);
  }
}

// Asked for 30, 40 and 34 next to a roof of 30, the sites become 32, 36 and 34 high. Rises of two
// and four get a ramp starting 3 before the edge, while the full rise of six starts 4.5 before it,
// which keeps the slope down.
TEST_F(ConstructionSiteTest, APipeRampLeadsUpToAHigherNeighbour) {
  struct Case {
    float asked, x0;
  } cases[] = {{30.0f, 100.0f - 3.0f}, {40.0f, 100.0f - 4.5f}, {34.0f, 100.0f - 3.0f}};
  for (const Case& c : cases) {
    BuildingConstruction* a = make(nullptr, 30.0f, 4, 80.0f);
    BuildingConstruction* b = make(a, c.asked, 5, 100.0f);
    const std::vector<Edge> ramps = edges(b);
    ASSERT_EQ(ramps.size(), 1u) << c.asked;
    EXPECT_NEAR(ramps[0].a.x, c.x0, 1e-4f);
    // The ramp starts on the roof itself at 30, not at the road height of 30.3, and it ends 0.05
    // above the new roof, a quarter unit before the edge.
    EXPECT_NEAR(ramps[0].a.y, 30.0f, 1e-4f) << "starts on the previous roof";
    EXPECT_NEAR(ramps[0].b.x, 100.0f - 0.25f, 1e-4f);
    EXPECT_NEAR(ramps[0].b.y, b->getHeight() + 0.05f, 1e-4f);
    EXPECT_EQ(ramps[0].mask, 0x0028) << "girders and bricks pass through pipes";
  }
  // Down to a lower neighbour: no ramp.
  BuildingConstruction* a = make(nullptr, 30.0f, 4, 300.0f);
  EXPECT_TRUE(edges(make(a, 26.0f, 5, 320.0f)).empty());
}

// The stage makes some sites 0 long: the block is a pillar 0.2 wide, and the
// site built against it steps up from its roof on a pipe ramp.
TEST_F(ConstructionSiteTest, AZeroLongSiteIsAPillarTheNextOneStepsUpFrom) {
  BuildingConstruction* before = make(nullptr, 30.0f, 4, 60.0f);
  BuildingConstruction* pillar = make(before, 30.0f, 5, 80.0f, 0.0f);
  ASSERT_NE(pillar, nullptr);
  // The pillar touches a roof of the same height, so the rule for touching roofs lifts it by two,
  // from 30 to 32.
  EXPECT_FLOAT_EQ(pillar->getHeight(), 32.0f);
  const b2Fixture* block = pillar->getBody()->GetFixtureList();
  while (block && block->GetType() != b2Shape::e_polygon) block = block->GetNext();  // past its pipe ramp
  ASSERT_NE(block, nullptr);
  const auto* box = static_cast<const b2PolygonShape*>(block->GetShape());
  EXPECT_NEAR(box->m_vertices[1].x - box->m_vertices[0].x, 0.2f, 1e-5f);
  EXPECT_FLOAT_EQ(pillar->getStartPoint().x, pillar->getEndPoint().x);
  // The pillar begins and ends at x = 80, so the next site stands at the same x and still counts
  // as touching. Asking for the pillar's own height of 32 again gives two more.
  BuildingConstruction* next = make(pillar, 32.0f, 6, 80.0f);
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->hasGap());
  EXPECT_FLOAT_EQ(next->getHeight(), 34.0f);
  const std::vector<Edge> ramps = edges(next);
  ASSERT_EQ(ramps.size(), 1u);
  // The ramp starts the usual 3 units before the edge, 80 - 3 = 77. That is well to the left of
  // the pillar, which is only 0.2 wide, but the height is still taken from the pillar's roof.
  EXPECT_NEAR(ramps[0].a.x, 77.0f, 1e-4f);
  EXPECT_NEAR(ramps[0].a.y, 32.0f, 1e-4f) << "from the pillar's roof";
}

TEST_F(ConstructionSiteTest, SpanCountByIndexAndResidue) {
  // The count does not simply grow with the index: it goes from one to two between 32 and 33, is
  // three at 118 and at 212, and is back to one at 221 and 1000. A change to the rule has to keep
  // both the steps and the remainders that pick the counts.
  const std::pair<int, int> cases[] = {{0, 1},   {16, 1},  {32, 1},  {33, 2},  {50, 2},  {103, 1},
                                       {104, 1}, {106, 2}, {118, 3}, {123, 2}, {207, 1}, {208, 1},
                                       {224, 2}, {212, 3}, {221, 1}, {1000, 1}};
  for (auto [index, spans] : cases) EXPECT_EQ(BuildingConstruction::spanCountFor(index), spans) << index;
  // Built: one crane-rope record per swinging span.
  for (auto [index, spans] : {std::pair{50, 2}, std::pair{118, 3}, std::pair{30, 1}}) {
    // The pairs stand thousands of units apart, so the spans of one pair cannot touch those of
    // another. The gap is 40 wide, which leaves room for three girders.
    BuildingConstruction* a = make(nullptr, 30.0f, index - 1, 1000.0f * index);
    BuildingConstruction* b = make(a, 28.0f, index, 1000.0f * index + 20.0f + 40.0f);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(static_cast<int>(b->getCraneRopes().size()), spans) << index;
  }
}

// Each length is a whole multiple of 2.5. A swinging span of 17.6 gives 17.5 at index 0, while the
// wider 18 gives only 15 at index 30, so a higher index shortens the girder. Swinging girders stop
// at 20. Slung ones have a lower limit of 10, so a span of 6 still gets 10.
TEST_F(ConstructionSiteTest, GirderLengthsComeInStepsOfTwoAndAHalf) {
  EXPECT_FLOAT_EQ(BuildingConstruction::swingingGirderLength(30.0f, 0), 20.0f);
  EXPECT_FLOAT_EQ(BuildingConstruction::swingingGirderLength(14.0f, 0), 12.5f) << "longer than the span";
  EXPECT_FLOAT_EQ(BuildingConstruction::swingingGirderLength(17.6f, 0), 17.5f);
  EXPECT_FLOAT_EQ(BuildingConstruction::swingingGirderLength(18.0f, 30), 15.0f);
  EXPECT_FLOAT_EQ(BuildingConstruction::slungGirderLength(20.0f, 0.0f, 0), 20.0f);
  EXPECT_FLOAT_EQ(BuildingConstruction::slungGirderLength(6.0f, 0.0f, 0), 10.0f);
  EXPECT_FLOAT_EQ(BuildingConstruction::slungGirderLength(30.0f, 0.0f, 100), 20.0f);
  // The second argument is the height between the two ends, and the length follows the slope: 40
  // across and 30 up make 50.
  EXPECT_FLOAT_EQ(BuildingConstruction::slungGirderLength(40.0f, 30.0f, 0), 50.0f) << "no upper bound";
}

TEST_F(ConstructionSiteTest, SwingingSpanHangsFromAHookFourteenBelowTheCrane) {
  // Index 150: k = 4.5, both ends 1.35 lower.
  BuildingConstruction* a = make(nullptr, 30.0f, 149, 0.0f);
  BuildingConstruction* b = make(a, 30.0f, 150, 45.0f);
  ASSERT_EQ(b->getCraneRopes().size(), 1u);
  const auto& r = b->getCraneRopes()[0];
  ASSERT_NE(r.hookRope, nullptr);
  ASSERT_NE(r.sling1, nullptr);
  ASSERT_NE(r.sling2, nullptr);
  const float h1 = b->getHeight();  // capped at previous + 4
  // The left end lies half a unit below the old roof and the right end 2.5 above the new one, both
  // lowered by 1.35. With both roofs at 30 they are at 28.15 and 31.15.
  const float yl = 30.0f - 0.5f - 1.35f, yr = h1 + 2.5f - 1.35f;
  // The span keeps two units away from each roof edge: the gap from 20 to 45 becomes 22 to 43.
  const float xl = 22.0f, xr = 43.0f;
  const float dy = yr - yl;
  // The girder hangs 1.5 below the middle of the span, and lower still by a fifth of the rise when
  // the right end is higher. For ends at 28.15 and 31.15 that is 29.65 - 0.6 - 1.5 = 27.55. A
  // falling span gets no such extra.
  const float mx = (xl + xr) / 2, my = (yl + yr) / 2 - (dy > 0 ? 0.2f * dy : 0.0f) - 1.5f;
  // The joints form a chain: the hook rope runs from a static body at the crane to the hook, and
  // both slings end at the girder, which is their second body.
  b2Body* girder = r.sling1->GetBodyB();
  EXPECT_NEAR(girder->GetPosition().x, mx, 1e-4f);
  EXPECT_NEAR(girder->GetPosition().y, my, 1e-4f);
  EXPECT_FLOAT_EQ(girderLength(girder), BuildingConstruction::swingingGirderLength(xr - xl, 150));
  // The static end sits 17 above the girder's middle and the rope is 14 long, so the hook starts
  // about 3 above the girder.
  EXPECT_NEAR(r.hookRope->GetBodyA()->GetPosition().y, my + 17.0f, 1e-4f);
  EXPECT_EQ(r.hookRope->GetBodyA()->GetType(), b2_staticBody);
  EXPECT_NEAR(r.hookRope->GetLength(), 14.0f, 1e-4f);
  EXPECT_NEAR(r.sling1->GetAnchorB().x, mx - 0.9f, 1e-4f);
  EXPECT_NEAR(r.sling2->GetAnchorB().x, mx + 0.9f, 1e-4f);
  // Spun: (3 + 0.5k) x L of angular impulse.
  const float expected = (3.0f + 2.25f) * girderLength(girder) / girder->GetInertia();
  EXPECT_NEAR(girder->GetAngularVelocity(), expected, 1e-3f * std::fabs(expected));
  // Girders: type 64 for contacts, meet girders, bricks, buildings and the car.
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(girder), static_cast<PhysicsObject*>(&b->getIdentity()));
  EXPECT_EQ(girder->GetFixtureList()->GetFilterData().categoryBits, 0x2000);
  EXPECT_EQ(girder->GetFixtureList()->GetFilterData().maskBits, 0x3068);
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(r.hookRope->GetBodyB()), nullptr) << "hooks carry no identity";
  // A mask of zero lets the hook collide with nothing, so it cannot knock against the girder it
  // carries or the car.
  EXPECT_EQ(r.hookRope->GetBodyB()->GetFixtureList()->GetFilterData().maskBits, 0);
}

TEST_F(ConstructionSiteTest, SlungSpanAfterTouchingRoofsOnOneOrTwoHooks) {
  // An even index hangs the girder on one hook, an odd one on two. The two values are neighbours,
  // so the rest of the setup hardly differs.
  for (int index : {32, 31}) {
    SCOPED_TRACE(index);
    const float x = 1000.0f * index;
    BuildingConstruction* a = make(nullptr, 30.0f, index - 2, x);
    BuildingConstruction* b = make(a, 33.0f, index - 1, x + 20.0f);  // touching: no gap before it
    BuildingConstruction* c = make(b, 30.0f, index, x + 40.0f + 20.0f);
    ASSERT_TRUE(c->hasGap());
    EXPECT_TRUE(c->getCraneRopes().empty());
    ASSERT_NE(c->getSlingA(), nullptr);
    ASSERT_NE(c->getSlingB(), nullptr);
    // The left end drops with the index, but the factor stops at 3, which is reached at index 100.
    // At 32 it is 0.96, so the end lies at 33 - 0.5 - 1.344 = 31.156. Unlike on the swinging span,
    // the right end is not lowered.
    const float yl = 33.0f - 0.5f - std::min(index * 0.03f, 3.0f) * 1.4f;
    const float yr = c->getHeight() + 2.5f;
    const float gx = (x + 42.0f + x + 58.0f) / 2, gy = (yl + yr - 1.0f) / 2;
    b2Body* girder = c->getSlingA()->GetBodyB();
    EXPECT_NEAR(girder->GetPosition().x, gx, 1e-3f);
    EXPECT_NEAR(girder->GetPosition().y, gy, 1e-3f);
    EXPECT_EQ(girder->GetFixtureList()->GetDensity(), 0.4f);
    const b2Vec2 hookA = c->getSlingA()->GetBodyA()->GetPosition();
    const b2Vec2 hookB = c->getSlingB()->GetBodyA()->GetPosition();
    // This hook is measured from the end point of the road on the old building, while the second
    // hook below is measured from the new building's bare roof.
    EXPECT_NEAR(hookA.y, b->getEndPoint().y + 15.2f, 1e-4f);
    if (index % 2 == 0) {
      EXPECT_EQ(c->getSlingA()->GetBodyA(), c->getSlingB()->GetBodyA()) << "one hook";
      // With a single hook the slings spread out to four tenths of the girder's length on each
      // side of its middle, so they reach further apart on a longer girder.
      EXPECT_NEAR(c->getSlingA()->GetAnchorB().x, gx - 0.4f * girderLength(girder), 1e-3f);
    } else {
      EXPECT_NE(c->getSlingA()->GetBodyA(), c->getSlingB()->GetBodyA()) << "two hooks";
      EXPECT_NEAR(hookA.x, gx - 4.7f, 1e-3f);
      EXPECT_NEAR(hookB.x, gx + 4.7f, 1e-3f);
      EXPECT_NEAR(hookB.y, c->getHeight() + 15.2f, 1e-4f);
    }
    // Rope B takes up the height difference: its rest length is the anchors'
    // distance plus (left - right).
    const float distanceB = (c->getSlingB()->GetAnchorA() - c->getSlingB()->GetAnchorB()).Length();
    // For a new roof of 30 at index 32 the right end is at 32.5, so the rope is 31.156 - 32.5 =
    // -1.344 different, that is, shorter than the distance it spans. It therefore pulls the right
    // end up towards the higher roof. The check needs the untouched pose, before any step.
    EXPECT_NEAR(c->getSlingB()->GetLength(), distanceB + (yl - yr), 1e-3f);
  }
}

TEST_F(ConstructionSiteTest, BricksOnlyOnLevelSpansEveryFourthSiteFromTwentyOne) {
  // 17 has the right remainder but comes too early, 22 is late enough but has the wrong remainder,
  // and 21, 25 and 29 meet both conditions.
  for (int index : {17, 21, 22, 25, 29}) {
    const std::size_t before = bricksOf(b2_dynamicBody).size();
    const float x = 1000.0f * index;
    BuildingConstruction* a = make(nullptr, 30.0f, index - 1, x);
    make(a, 28.0f, index, x + 20.0f + 30.0f);
    const std::size_t bricks = bricksOf(b2_dynamicBody).size() - before;
    const bool expected = index > 20 && index % 4 == 1;
    if (!expected) {
      EXPECT_EQ(bricks, 0u) << index;
      continue;
    }
    // Two stacks, one about two thirds as high as the other: index 21 gives n = 3 and 2 + 3 = 5
    // bricks, 25 gives 3 + 4 = 7, and 29 gives 4 + 5 = 9.
    const int n = index % 3 + 3;
    const std::size_t columns = static_cast<std::size_t>(std::ceil(0.66f * n)) + static_cast<std::size_t>(n);
    EXPECT_EQ(bricks, columns) << index;
  }
  // A steep span (the next roof far above the gap's left end) carries none.
  BuildingConstruction* a = make(nullptr, 10.0f, 100, 90000.0f);
  BuildingConstruction* b = make(a, 16.0f, 101, 90000.0f + 20.0f);  // touching, six higher
  const std::size_t before = bricksOf(b2_dynamicBody).size();
  // Index 121 is above twenty and leaves a remainder of one, so it would carry bricks on a level
  // span. Only the slope can keep them away here.
  make(b, 60.0f, 121, 90000.0f + 40.0f + 14.0f);
  EXPECT_EQ(bricksOf(b2_dynamicBody).size() - before, 0u);
}

TEST_F(ConstructionSiteTest, KickerStandsAtTheEndOfThePreviousRoofByIndex) {
  // The rule has no simple limit: 5, 52, 101 and 152 have no kicker, though higher indexes such as
  // 51, 100, 150 and 201 do. The pairs next to each other, such as 4 and 5 or 51 and 52, catch a
  // condition shifted by one.
  const std::pair<int, bool> rule[] = {{0, true},    {4, true},    {5, false},   {51, true},  {52, false},
                                       {100, true},  {101, false}, {150, true},  {152, false}, {200, true},
                                       {201, true}};
  for (auto [index, kicker] : rule) EXPECT_EQ(BuildingConstruction::kickerFor(index), kicker) << index;
  BuildingConstruction* a = make(nullptr, 30.0f, 3, 0.0f);
  // The first roof runs from 0 to 20 and the new site starts at 40, so the kicker belongs to the
  // jump over a gap of 20.
  BuildingConstruction* b = make(a, 28.0f, 4, 40.0f);
  // The kicker: a static brick 2.5 before the roof's end and a pipe up to it.
  const std::vector<b2Body*> kicker = bricksOf(b2_staticBody);
  ASSERT_EQ(kicker.size(), 1u);
  // The base point is 17.5, and the brick's middle is 2 further on at 19.5, just inside the roof's
  // edge. The pipe starts half a unit before the base point, at 17, and climbs to 30.45.
  EXPECT_NEAR(kicker[0]->GetPosition().x, 20.0f - 2.5f + 2.0f, 1e-4f);
  EXPECT_NEAR(kicker[0]->GetPosition().y, 30.0f + 0.45f - 0.25f, 1e-4f);
  // The pipe is a fixture of the new building's body although it stands on the old roof, so it is
  // looked up through b and disappears together with b.
  const std::vector<Edge> pipes = edges(b);
  ASSERT_EQ(pipes.size(), 1u);
  EXPECT_NEAR(pipes[0].a.x, 17.5f - 0.5f, 1e-4f);
  EXPECT_NEAR(pipes[0].b.y, 30.45f, 1e-4f);
}

TEST_F(ConstructionSiteTest, RopePicturesFollowTheirRopesAfterEveryStep) {
  BuildingConstruction* a = make(nullptr, 30.0f, 29, 0.0f);
  BuildingConstruction* b = make(a, 28.0f, 30, 40.0f);
  ASSERT_EQ(b->getCraneRopes().size(), 1u);
  const auto& r = b->getCraneRopes()[0];
  ASSERT_NE(r.hookRopeSprite, nullptr) << "rope art missing";
  EXPECT_FLOAT_EQ(r.sling1Sprite->getRotation(), 20.0f) << "until the first step";
  // The slings' first rotation is a fixed 20 degrees that has nothing to do with the joints. Only
  // stepping the world brings the pictures to the ropes, so the comparison has to come after it.
  step(30);
  const b2Vec2 a1 = r.hookRope->GetAnchorA(), b1 = r.hookRope->GetAnchorB();
  EXPECT_NEAR(r.hookRopeSprite->getRotation(), site_parts::ropeRotation(a1, b1), 1e-3f);
  // The picture is stretched with the present distance between the anchors, not with the joint's
  // rest length. The hook rope uses 0.031 for each unit, so at 14 units the scale is 0.434; the
  // slings use 0.03.
  EXPECT_NEAR(r.hookRopeSprite->getScaleY(), (a1 - b1).Length() * 0.031f, 1e-4f);
  for (auto [sprite, joint] : {std::pair{r.sling1Sprite, r.sling1}, std::pair{r.sling2Sprite, r.sling2}}) {
    const b2Vec2 p = joint->GetAnchorA(), q = joint->GetAnchorB();
    EXPECT_NEAR(sprite->getRotation(), site_parts::ropeRotation(p, q), 1e-3f);
    EXPECT_NEAR(sprite->getScaleY(), (p - q).Length() * 0.03f, 1e-4f);
    // The picture is pinned to the rope's first anchor, the one at the hook, and turned and
    // stretched from there.
    EXPECT_NEAR(sprite->getPositionX(), p.x, 1e-4f);
    EXPECT_NEAR(sprite->getPositionY(), p.y, 1e-4f);
  }
  // The rule itself: straight down is 0, to the right -90, to the left a
  // half turn the other way.
  EXPECT_FLOAT_EQ(site_parts::ropeRotation(b2Vec2(0, 0), b2Vec2(0, -1)), 0.0f);
  EXPECT_FLOAT_EQ(site_parts::ropeRotation(b2Vec2(0, 0), b2Vec2(1, 0)), -90.0f);
  // A half turn to the left may come out as 90 or as -270 degrees, which look the same. Adding 360
  // and taking the remainder turns both into 90.
  EXPECT_FLOAT_EQ(std::fmod(site_parts::ropeRotation(b2Vec2(0, 0), b2Vec2(-1, 0)) + 360.0f, 360.0f), 90.0f);
}

TEST_F(ConstructionSiteTest, SpansHoldTogetherWhileTheySwing) {
  BuildingConstruction* a = make(nullptr, 30.0f, 117, 0.0f);
  BuildingConstruction* b = make(a, 28.0f, 118, 60.0f);
  ASSERT_EQ(b->getCraneRopes().size(), 3u);
  // Ten seconds at sixty steps each. With three spans side by side the girders have time to swing
  // and to meet, which is where joints that are too stiff or too loose would drift apart or blow
  // up.
  step(60 * 10);
  EXPECT_TRUE(everyBodyFinite());
  for (const auto& r : b->getCraneRopes()) {
    const float hook = (r.hookRope->GetAnchorA() - r.hookRope->GetAnchorB()).Length();
    // The rope may give only a little under load; a larger difference would mean that the joint no
    // longer holds its length.
    EXPECT_NEAR(hook, 14.0f, 0.05f);
    EXPECT_LT(r.sling1->GetBodyB()->GetPosition().y, r.hookRope->GetAnchorB().y) << "the girder hangs below";
  }
}

TEST_F(ConstructionSiteTest, UnflippedTowerStandsOnThePreviousBuildingAndGoesWithIt) {
  BuildingConstruction* a = make(nullptr, 30.0f, 29, 0.0f);
  BuildingConstruction* b = make(a, 33.0f, 30, 20.0f);
  // Counted before the next site is built, because that site adds a child to this one: the near
  // tower belongs to the building it stands on and is released with it, not with the site that
  // asked for the crane.
  const unsigned before = b->getChildrenCount();
  BuildingConstruction* c = make(b, 30.0f, 31, 60.0f);  // odd: two hooks, one unflipped crane
  ASSERT_NE(c->getSlingA(), nullptr);
  EXPECT_EQ(b->getChildrenCount(), before + 1) << "the near tower";
  EXPECT_EQ(c->isLowResolution(), false);
}

TEST_F(ConstructionSiteTest, DecoratedOnlyBuildingOneFromIndexFour) {
  // A sign has no name or tag to go by, so it is recognised by its horizontal scale. Another child
  // with the same scale would be counted too, and a new scale for the sign has to be changed here
  // as well.
  auto signs = [](BuildingConstruction* b) {
    int n = 0;
    for (unsigned i = 0; i < b->getChildrenCount(); ++i) {
      auto* s = dynamic_cast<CCSprite*>(static_cast<CCNode*>(b->getChildren()->objectAtIndex(i)));
      if (s && std::fabs(s->getScaleX() - 0.0118f) < 1e-6f) ++n;
    }
    return n;
  };
  EXPECT_EQ(signs(make(nullptr, 30.0f, 3, 0.0f, 20.0f, "construction-building1")), 0);
  // The same building one index earlier has no sign, and the other building has none even at this
  // index, so both the name and the index are needed.
  EXPECT_EQ(signs(make(nullptr, 30.0f, 4, 100.0f, 20.0f, "construction-building1")), 1);
  EXPECT_EQ(signs(make(nullptr, 30.0f, 4, 200.0f, 20.0f, "construction-building2")), 0);
}

TEST_F(ConstructionSiteTest, LowResolutionTierKeepsEverySize) {
  // The boxes are taken with scale and rotation applied, so artwork with fewer pixels passes only
  // if its scale makes up for it.
  auto boxes = [this](BuildingConstruction* b) {
    std::vector<CCRect> out;
    for (unsigned i = 0; i < b->getChildrenCount(); ++i)
      out.push_back(static_cast<CCNode*>(b->getChildren()->objectAtIndex(i))->boundingBox());
    return out;
  };
  BuildingConstruction* a = make(nullptr, 30.0f, 29, 0.0f);
  const std::vector<CCRect> normal = boxes(make(a, 28.0f, 30, 40.0f));
  std::vector<CCRect> low;
  {
    AppDelegate app;
    // Set before the two sites are built, since the sites have to choose their artwork and scales
    // with this tier in force.
    displayFacts().resolutionTier = 0;
    BuildingConstruction* c = make(nullptr, 30.0f, 29, 0.0f);
    BuildingConstruction* d = make(c, 28.0f, 30, 40.0f);
    EXPECT_TRUE(d->isLowResolution());
    low = boxes(d);
  }
  // The sizes are compared child by child in the order in which they were added, so both tiers
  // have to create the same children in the same sequence.
  ASSERT_EQ(low.size(), normal.size());
  for (std::size_t i = 0; i < low.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(low[i].size.width, normal[i].size.width, 1e-2f);
    EXPECT_NEAR(low[i].size.height, normal[i].size.height, 1e-2f);
  }
}

TEST_F(ConstructionSiteTest, ReleasedItTakesBlockGirdersHooksAndBricksAlong) {
  // The sites come from create() autoreleased. Closing this pool drops that reference, so the
  // parent holds the last one and removal really destroys the building. Without the pool it would
  // live on and the counts below would not fall.
  CCPoolManager::sharedPoolManager()->push();
  BuildingConstruction* a = make(nullptr, 30.0f, 24, 0.0f);
  BuildingConstruction* b = make(a, 28.0f, 25, 45.0f);  // a slung span with bricks
  CCPoolManager::sharedPoolManager()->pop();
  EXPECT_GT(bodies(), 5);
  // The two joints are the slings of the girder; the stacked bricks are held by nothing but their
  // weight.
  EXPECT_EQ(joints(), 2);
  step(10);
  // The later site goes first, while the one it was built against is still there. Its girder,
  // hooks and bricks are bodies of their own, not fixtures of its block, so the building has to
  // destroy them itself.
  b->removeFromParentAndCleanup(true);
  EXPECT_EQ(bodies(), 1) << "only the first block is left";
  EXPECT_EQ(joints(), 0);
  // Stepping on after the removal would run into any joint, contact or rope update still pointing
  // at a destroyed body.
  step(10);
  a->removeFromParentAndCleanup(true);
  EXPECT_EQ(bodies(), 0);
}

}  // namespace
