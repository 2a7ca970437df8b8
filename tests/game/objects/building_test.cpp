// Roof-top buildings: how each one is tuned to the one before it (heights,
// kicker ramps, planks, chimneys), the low-resolution art, the chimney smoke
// and the pause, taking one down, and the Jeep driving along the roofs of a
// RoofTops run.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "objects/Building.h"
#include "objects/ComponentCreators.h"
#include "runworld/runworld_support.h"
#include "vehicles/core/PlayerCar.h"

using namespace cocos2d;

namespace {

// A fixture of a building in world coordinates.
struct Piece {
  b2Shape::Type type;
  uint16_t category;
  uint16_t mask;
  // Spans the shape's own vertices. Box2D's polygon radius is left out, so the tests can compare
  // with exact sizes such as 99.9 to 120.1.
  b2AABB box;
};

class BuildingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CCPoolManager::sharedPoolManager()->push();
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
  }
  void TearDown() override {
    CCPoolManager::sharedPoolManager()->pop();
    physics.reset();
  }
  // Returns null when the building is refused. Otherwise the test holds a reference of its own,
  // which releaseAll() gives back.
  Building* make(float w, float h, Building* previous, int index, float startX, float startY = 0.0f) {
    Building* b = Building::create(nullptr, physics.get(), w, h, "building-01", nullptr, previous, index, startX, startY);
    if (b) b->retain();  // outlives the pool of the test body
    // A refused building is recorded as null too, so releaseAll() has to test each entry.
    made.push_back(b);
    return b;
  }
  // Keeps Box2D's list order, newest fixture first. The wall block is made first, so callers find
  // it at back().
  static std::vector<Piece> pieces(const Building* b) {
    std::vector<Piece> out;
    for (const b2Fixture* f = b->getBody()->GetFixtureList(); f; f = f->GetNext()) {
      Piece p{f->GetType(), f->GetFilterData().categoryBits, f->GetFilterData().maskBits, {}};
      // Starts inside out, lower corner at the largest float and upper at its negative, so the
      // first vertex sets both corners.
      p.box.lowerBound.Set(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
      p.box.upperBound = -p.box.lowerBound;
      // Shape vertices are local to the body. Without this transform a building at x = 100 would
      // report a block starting near 0.
      const b2Transform& xf = b->getBody()->GetTransform();
      auto add = [&](const b2Vec2& v) {
        const b2Vec2 w = b2Mul(xf, v);
        p.box.lowerBound = b2Min(p.box.lowerBound, w);
        p.box.upperBound = b2Max(p.box.upperBound, w);
      };
      // Polygons and edges are the shapes measured here. A fixture of another type would still be
      // listed, but with its box left inside out.
      if (f->GetType() == b2Shape::e_polygon) {
        const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
        for (int i = 0; i < poly->m_count; ++i) add(poly->m_vertices[i]);
      } else if (f->GetType() == b2Shape::e_edge) {
        const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
        add(edge->m_vertex1);
        add(edge->m_vertex2);
      }
      out.push_back(p);
    }
    return out;
  }
  // The ramp is the only car-only polygon wider than a roof edge.
  static std::vector<Piece> ramps(const Building* b) {
    // The kicker is 5 units long, from 15 to 20 on a roof 20 wide, which clears the 4 unit limit
    // below.
    std::vector<Piece> out;
    for (const Piece& p : pieces(b))
      if (p.type == b2Shape::e_polygon && p.mask == Building::kCarMask && p.box.upperBound.x - p.box.lowerBound.x > 4.0f)
        out.push_back(p);
    return out;
  }
  // Finds both the plank up to a taller neighbour and the board at a chimney, since both are edge
  // shapes. A test that wants one of them must choose heights that rule out the other.
  static std::vector<Piece> edges(const Building* b) {
    std::vector<Piece> out;
    for (const Piece& p : pieces(b))
      if (p.type == b2Shape::e_edge) out.push_back(p);
    return out;
  }
  // A chimney is told from other polygons with the same mask by being 2 units wide, so changing
  // its width means changing this filter.
  static std::vector<Piece> chimneys(const Building* b) {
    std::vector<Piece> out;
    for (const Piece& p : pieces(b))
      if (p.type == b2Shape::e_polygon && p.mask == Building::kBlockMask &&
          std::fabs(p.box.upperBound.x - p.box.lowerBound.x - 2.0f) < 1e-3f)
        out.push_back(p);
    return out;
  }
  // Releases newest first, so a building goes before the previous one it was linked to. The list
  // is cleared so a second call releases nothing twice.
  void releaseAll() {
    for (auto it = made.rbegin(); it != made.rend(); ++it)
      if (*it) (*it)->release();
    made.clear();
  }

  std::unique_ptr<PhysicsWorld> physics;
  std::vector<Building*> made;
};

TEST_F(BuildingTest, BlockStandsOnTheStartAndTheRoofIsTheRoad) {
  Building* b = make(20.0f, 8.0f, nullptr, 0, 100.0f, 5.0f);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getIdentity().getType(), 64);
  EXPECT_EQ(b->getIdentity().getSubtype(), 0);
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(b->getBody()), static_cast<PhysicsObject*>(&b->getIdentity()));
  EXPECT_EQ(b->getBody()->GetType(), b2_staticBody);

  const std::vector<Piece> all = pieces(b);
  ASSERT_EQ(all.size(), 3u);  // block and two roof edges, nothing linked
  const Piece& block = all.back();  // Box2D lists the newest fixture first
  EXPECT_EQ(block.category, 0x40);
  EXPECT_EQ(block.mask, 0x1028);
  EXPECT_NEAR(block.box.lowerBound.y, 5.0f, 1e-4f);
  // The solid top is 15.35, while the road height checked below is 14.3. Tests use height + 2.35
  // for collision and height + 1.3 for start and end points.
  EXPECT_NEAR(block.box.upperBound.y, 5.0f + 8.0f + 2.35f, 1e-4f);
  // The block sticks out 0.1 past each end of the building's 100 to 120 span.
  EXPECT_NEAR(block.box.lowerBound.x, 99.9f, 1e-4f);
  EXPECT_NEAR(block.box.upperBound.x, 120.1f, 1e-4f);

  EXPECT_FLOAT_EQ(b->getStartPoint().y, 5.0f + 8.0f + 1.3f);
  EXPECT_FLOAT_EQ(b->getEndPoint().y, 5.0f + 8.0f + 1.3f);
  EXPECT_FLOAT_EQ(b->getEndPoint().x, 120.0f);
  EXPECT_FLOAT_EQ(b->getHeightAt(110.0f), 5.0f + 8.0f + 1.3f);
  EXPECT_FALSE(b->isGapRamp());
}

TEST_F(BuildingTest, NoWorldOrNoSaneSizeBuildsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Building::create(nullptr, nullptr, 10.0f, 5.0f, "building-01", nullptr, nullptr, 0, 0.0f, 0.0f), nullptr);
  EXPECT_EQ(make(0.0f, 5.0f, nullptr, 0, 0.0f), nullptr);
  // Every ordered comparison with NaN is false, so a plain "width <= 0" test would let it through.
  // That is why NaN is tried apart from zero and negative sizes.
  EXPECT_EQ(make(nan, 5.0f, nullptr, 0, 0.0f), nullptr);
  EXPECT_EQ(make(10.0f, std::numeric_limits<float>::infinity(), nullptr, 0, 0.0f), nullptr);
  EXPECT_EQ(make(10.0f, -1.0f, nullptr, 0, 0.0f), nullptr);  // a stage's "no building"
  EXPECT_EQ(make(10.0f, 5.0f, nullptr, 0, nan), nullptr);
  // This fixture makes no ground body, so the count must be exactly zero: a refused building may
  // not leave a half-made body behind.
  EXPECT_EQ(physics->world->GetBodyCount(), 0);
}

struct HeightCase {
  const char* name;
  float startX;  // the previous building spans 0..20 at height 10
  float asked;
  // Place in the run. It decides how high a roof after a jump may be; the previous building gets
  // index - 1.
  int index;
  float expected;
  // Whether the space before the building counts as a jump. Starting at 22, two units after the
  // previous end, does not; starting at 30 does.
  bool gap;
};

class BuildingHeightTest : public BuildingTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(BuildingHeightTest, FollowsThePreviousRoof) {
  const HeightCase c = GetParam();
  Building* p = make(20.0f, 10.0f, nullptr, c.index - 1, 0.0f);
  Building* b = make(15.0f, c.asked, p, c.index, c.startX);
  ASSERT_NE(b, nullptr);
  // The asked height is only a wish. After the roof at 10, an adjacent 10 becomes 13, while at
  // index 5 a jump asking for 15 is cut to 10 - 3 = 7.
  EXPECT_FLOAT_EQ(b->getHeight(), c.expected);
  EXPECT_EQ(b->isGapRamp(), c.gap);
  EXPECT_FLOAT_EQ(b->getStartPoint().y, c.expected + 1.3f);
}

// The limit after a jump loosens with the index: 3 below the previous roof at 5, level at 60, and
// at 100 a roof 1 higher is kept. Adjacent or not, no case ends more than 10 above the previous
// roof.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildingHeightTest,
    ::testing::Values(HeightCase{"AdjacentEqualGoesThreeHigher", 20.0f, 10.0f, 5, 13.0f, false},
                      HeightCase{"TwoUnitsApartStillAdjacent", 22.0f, 10.0f, 5, 13.0f, false},
                      HeightCase{"AdjacentLowerStays", 20.0f, 6.0f, 5, 6.0f, false},
                      HeightCase{"AdjacentRiseCappedAtTen", 20.0f, 25.0f, 5, 20.0f, false},
                      HeightCase{"EarlyJumpMustLandLower", 30.0f, 15.0f, 5, 7.0f, true},
                      HeightCase{"EarlyJumpAlreadyLowEnough", 30.0f, 4.0f, 19, 4.0f, true},
                      HeightCase{"JumpAtSixtyMayLandLevel", 30.0f, 12.0f, 60, 10.0f, true},
                      HeightCase{"JumpAtHundredMayRiseTwo", 30.0f, 11.0f, 100, 11.0f, true},
                      HeightCase{"LateJumpStillCappedAtTen", 30.0f, 25.0f, 300, 20.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildingTest, AJumpAfterALowRoofLandsOnTheStreetAtWorst) {
  Building* p = make(20.0f, 1.0f, nullptr, 4, 0.0f);
  Building* b = make(15.0f, 5.0f, p, 5, 30.0f);  // the cap asks for 1 - 3
  ASSERT_NE(b, nullptr);
  // 1 - 3 gives -2, which is raised to 0. A negative height passed in is refused, but one that
  // comes from the cap must still give a building, or the run would have a hole.
  EXPECT_FLOAT_EQ(b->getHeight(), 0.0f);
  const std::vector<Piece> all = pieces(b);
  const Piece& block = all.back();
  EXPECT_NEAR(block.box.lowerBound.y, 0.0f, 1e-4f);
  // With height 0 only the 2.35 above the wall is left, standing on the street.
  EXPECT_NEAR(block.box.upperBound.y, 2.35f, 1e-4f);
}

struct RampCase {
  const char* name;
  float startX;  // previous spans 0..20 at height 10
  float asked;
  int index;
  bool ramp;
};

class BuildingRampTest : public BuildingTest, public ::testing::WithParamInterface<RampCase> {};

// The ramp's fixture belongs to the new building's body, though it stands on the previous roof,
// and its picture is a child of the previous building. Both sides are checked for that reason.
TEST_P(BuildingRampTest, KickerOnThePreviousRoofBeforeAJump) {
  const RampCase c = GetParam();
  Building* p = make(20.0f, 10.0f, nullptr, c.index - 1, 0.0f, 2.0f);
  // Must be read before the next building is made, because making it is what adds the ramp picture
  // to this one.
  const int previousChildren = static_cast<int>(p->getChildrenCount());
  Building* b = make(15.0f, c.asked, p, c.index, c.startX, 2.0f);
  ASSERT_NE(b, nullptr);
  const std::vector<Piece> found = ramps(b);
  ASSERT_EQ(found.size(), c.ramp ? 1u : 0u);
  // Its picture stands on the previous roof.
  EXPECT_EQ(static_cast<int>(p->getChildrenCount()), previousChildren + (c.ramp ? 1 : 0));
  // Without a ramp the list is empty and found[0] below would be out of range.
  if (!c.ramp) return;
  const Piece& r = found[0];
  const float roofTop = 2.0f + 10.0f + 2.35f;
  EXPECT_NEAR(r.box.upperBound.x, 20.0f, 1e-4f);
  EXPECT_NEAR(r.box.lowerBound.x, 15.0f, 1e-4f);
  // Sunk a little into the slab, rising a good two units above the roof.
  EXPECT_LT(r.box.lowerBound.y, roofTop);
  // The tip is at 16.47 and the roof top at 14.35, so the ramp rises 2.12 above the slab.
  EXPECT_NEAR(r.box.upperBound.y, 2.0f + 10.0f + 1.95f + 2.52f, 1e-4f);
  EXPECT_EQ(r.category, 0x40);
}

// A gap of 12 gets a ramp even to a far lower roof. A gap of 5 gets one only if the landing is at
// most one lower: at index 60, 9 after 10 does and 8 does not. At index 5 the height cap turns 10
// into 7, so no ramp is made.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildingRampTest,
    ::testing::Values(RampCase{"WideGapAlwaysGetsOne", 32.0f, 4.0f, 5, true},
                      RampCase{"NarrowGapToAMuchLowerRoofNone", 25.0f, 4.0f, 5, false},
                      RampCase{"EarlyCapMakesTheRoofLowEnough", 25.0f, 10.0f, 5, false},
                      RampCase{"NarrowGapToALevelRoof", 25.0f, 10.0f, 60, true},
                      RampCase{"NarrowGapOneLower", 25.0f, 9.0f, 60, true},
                      RampCase{"NarrowGapTwoLowerNone", 25.0f, 8.0f, 60, false},
                      RampCase{"AdjacentNeverGetsOne", 20.0f, 10.0f, 60, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlankCase {
  const char* name;
  float asked;  // previous: 0..20 at height 10, the new one adjacent at 20
  // Left end of the plank. The right end stays at 19.5, so 17 means 2.5 units across and 14.5
  // means 5.
  float expectedX0;
};

class BuildingPlankTest : public BuildingTest, public ::testing::WithParamInterface<PlankCase> {};

TEST_P(BuildingPlankTest, APlankLeadsUpToATallerNeighbour) {
  const PlankCase c = GetParam();
  Building* p = make(20.0f, 10.0f, nullptr, 4, 0.0f);
  Building* b = make(15.0f, c.asked, p, 5, 20.0f);
  ASSERT_NE(b, nullptr);
  const std::vector<Piece> planks = edges(b);
  ASSERT_EQ(planks.size(), 1u);
  const Piece& e = planks[0];
  EXPECT_NEAR(e.box.lowerBound.x, c.expectedX0, 1e-4f);
  EXPECT_NEAR(e.box.upperBound.x, 19.5f, 1e-4f);
  EXPECT_NEAR(e.box.lowerBound.y, 10.0f + 2.35f, 1e-4f);  // on the old roof
  // Ends 0.05 above the new slab's top. For equal asked heights the new roof goes to 13, so the
  // plank climbs from 12.35 to 15.4.
  EXPECT_NEAR(e.box.upperBound.y, b->getHeight() + 2.4f, 1e-4f);  // onto the new one
  EXPECT_EQ(e.mask, Building::kCarMask);

  // Its board picture covers the plank end to end, and not much more.
  QZSprite* board = nullptr;
  CCObject* child = nullptr;
  // The building's children are of several kinds, and the cast keeps only a QZSprite. If there
  // were more than one, the last would be used.
  CCARRAY_FOREACH(b->getChildren(), child) {
    if (auto* q = dynamic_cast<QZSprite*>(child)) board = q;
  }
  ASSERT_NE(board, nullptr) << "BridgeWoodBlock missing";
  const CCRect r = board->boundingBox();
  EXPECT_LE(r.getMinX(), e.box.lowerBound.x);
  EXPECT_GE(r.getMaxX(), e.box.upperBound.x);
  EXPECT_LT(r.size.width, e.box.upperBound.x - e.box.lowerBound.x + 1.0f);
  EXPECT_LE(r.getMinY(), e.box.lowerBound.y);
  EXPECT_GE(r.getMaxY(), e.box.upperBound.y);
}

// The plank grows with the real rise, not the asked one: 3 up gives 2.5 across, 6 up gives 4, 8 up
// gives 5. Asking for 30 is capped at 20, a rise of 10, and the length stays at 5.
INSTANTIATE_TEST_SUITE_P(Cases, BuildingPlankTest,
                         ::testing::Values(PlankCase{"EqualHeightsThreeUp", 10.0f, 17.0f},
                                           PlankCase{"SixUpLonger", 16.0f, 15.5f},
                                           PlankCase{"EightUpLongest", 18.0f, 14.5f},
                                           PlankCase{"CappedAtTenUp", 30.0f, 14.5f}));

// An adjacent roof that asks for less keeps its height, so this is a real drop from 10 to 8 and
// the car needs nothing to climb.
TEST_F(BuildingTest, NoPlankDownToALowerNeighbour) {
  Building* p = make(20.0f, 10.0f, nullptr, 4, 0.0f);
  Building* b = make(15.0f, 8.0f, p, 5, 20.0f);
  EXPECT_TRUE(edges(b).empty());
}

struct ChimneyCase {
  const char* name;
  int index;
  float previousWidth;
  float asked;  // previous height is 10, the new building adjacent
  bool chimney;
  // Shifts the chimney along the roof. It differs by index: -4 at 6, -2 at 13 and 6 at 41.
  float offset;  // from the previous building's centre
};

class BuildingChimneyTest : public BuildingTest, public ::testing::WithParamInterface<ChimneyCase> {};

// The indices that get a chimney, 6, 13 and 41, all leave 6 when divided by 7. The previous roof
// must also be wide enough, and the new one must not be taller, since a plank would then take that
// place.
TEST_P(BuildingChimneyTest, EverySeventhPutsASmokingChimneyOnTheWideRoofBefore) {
  const ChimneyCase c = GetParam();
  Building* p = make(c.previousWidth, 10.0f, nullptr, c.index - 1, 0.0f);
  Building* b = make(12.0f, c.asked, p, c.index, c.previousWidth);
  ASSERT_NE(b, nullptr);
  const std::vector<Piece> found = chimneys(b);
  ASSERT_EQ(found.size(), c.chimney ? 1u : 0u);
  EXPECT_EQ(b->getSmoke() != nullptr, c.chimney);
  if (!c.chimney) return;
  const Piece& box = found[0];
  // For index 6 this is 20 / 2 - 4 = 6, and for index 41 it is 16, still on the 20 wide roof.
  const float x = c.previousWidth / 2.0f + c.offset;
  const float y = 10.0f + 2.86f;
  EXPECT_NEAR((box.box.lowerBound.x + box.box.upperBound.x) / 2.0f, x, 1e-4f);
  EXPECT_NEAR((box.box.lowerBound.y + box.box.upperBound.y) / 2.0f, y, 1e-4f);
  EXPECT_EQ(box.category, 0x40);
  // The chimney's base sits on the slab; its board leads up from the roof.
  EXPECT_LT(box.box.lowerBound.y, 10.0f + 2.35f);
  // The new roof is lower here, so there is no neighbour plank and the single edge must be the
  // chimney's board.
  ASSERT_EQ(edges(b).size(), 1u);
  // The board starts at 12.38, just above the slab's top at 12.35.
  EXPECT_NEAR(edges(b)[0].box.lowerBound.y, y - 0.48f, 1e-4f);
  EXPECT_NEAR(b->getSmokeSource().x, x, 1e-4f);
  EXPECT_NEAR(b->getSmokeSource().y, y + 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildingChimneyTest,
    ::testing::Values(ChimneyCase{"SixthGetsOne", 6, 20.0f, 8.0f, true, -4.0f},
                      ChimneyCase{"ThirteenthShifted", 13, 20.0f, 8.0f, true, -2.0f},
                      ChimneyCase{"FortyOneShiftedFurthest", 41, 20.0f, 8.0f, true, 6.0f},
                      ChimneyCase{"OtherIndexNone", 5, 20.0f, 8.0f, false, 0.0f},
                      ChimneyCase{"NarrowRoofNone", 6, 10.0f, 8.0f, false, 0.0f},
                      ChimneyCase{"TallerNeighbourGetsAPlankInstead", 6, 20.0f, 12.0f, false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildingTest, TriggerChimneyIsASensorCategory) {
  Building* b = make(20.0f, 10.0f, nullptr, 0, 0.0f);
  // Called directly, so no previous building or special index is needed. The height 12.86 is the
  // roof's 10 plus the 2.86 used for linked chimneys.
  b->addDecoration("building-chimney", true, 5.0f, 12.86f);
  const std::vector<Piece> found = chimneys(b);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].category, Building::kTriggerCategory);
  EXPECT_TRUE(b->hasTriggerChimney());
}

TEST_F(BuildingTest, SmokeRisesFromTheChimneyAndStopsWhilePaused) {
  Building* b = make(20.0f, 10.0f, nullptr, 0, 0.0f);
  b->addDecoration("building-chimney", false, 5.0f, 12.86f);
  CCParticleSystemQuad* smoke = b->getSmoke();
  ASSERT_NE(smoke, nullptr) << "dieselsmoke.plist missing";

  // Paused before the first update, so a particle count of zero proves that none was ever emitted,
  // not that old ones died out.
  b->setPaused(true);
  for (int i = 0; i < 30; ++i) {
    // The test drives both updates by hand, building first and emitter second, for 30 steps of
    // 1/30, one second in all.
    b->preFrameUpdate(1.0 / 30.0);
    smoke->update(1.0f / 30.0f);
  }
  EXPECT_TRUE(smoke->isPaused());
  EXPECT_EQ(smoke->getParticleCount(), 0u);

  b->setPaused(false);
  for (int i = 0; i < 30; ++i) {
    b->preFrameUpdate(1.0 / 30.0);
    smoke->update(1.0f / 30.0f);
  }
  EXPECT_GT(smoke->getParticleCount(), 0u);
  EXPECT_EQ(smoke->getSourcePosition(), b->getSmokeSource());
  // Positive gravity pulls the particles upwards, which is what makes the smoke rise.
  EXPECT_GT(smoke->getGravity().y, 0.0f);
}

TEST_F(BuildingTest, LowResolutionTierLooksTheSameSize) {
  std::vector<CCRect> normal;
  Building* a = make(12.0f, 7.0f, nullptr, 0, 0.0f);
  // Rectangles are copied as values while the normal tier is in force, to be compared by position
  // in the list with the low-resolution sprites.
  for (CCSprite* s : a->getSprites()) normal.push_back(s->boundingBox());
  ASSERT_FALSE(normal.empty()) << "building art missing";
  {
    AppDelegate app;
    // Has to be set before the next building is made, since that one is expected to come out in
    // low resolution.
    displayFacts().resolutionTier = 0;
    Building* low = make(12.0f, 7.0f, nullptr, 0, 0.0f);
    EXPECT_TRUE(low->isLowResolution());
    const auto& sprites = low->getSprites();
    ASSERT_EQ(sprites.size(), normal.size());
    // The wall's rectangle is half as many texture pixels at twice the scale.
    EXPECT_FLOAT_EQ(sprites[0]->getTextureRect().size.width, 51.2f * 12.0f * 0.5f);
    EXPECT_FLOAT_EQ(sprites[0]->getTextureRect().size.height, 50.0f * 7.0f * 0.5f);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      SCOPED_TRACE(i);
      const CCRect r = sprites[i]->boundingBox();
      // Decorations load the same normal art at twice the scale: only the
      // tiled pieces keep their size.
      if (i == 0 || i == 1 || i == 2 || i == 3) {
        EXPECT_NEAR(r.size.width, normal[i].size.width, 1e-3f);
        EXPECT_NEAR(r.size.height, normal[i].size.height, 1e-3f);
      }
      // The horizontal centre must match for each sprite, even for decorations whose size differs
      // between the tiers.
      EXPECT_NEAR(r.getMidX(), normal[i].getMidX(), 1e-3f);
    }
  }
  // The wall covers the block: as wide (a little overlap) and as tall.
  EXPECT_NEAR(normal[0].size.width, 12.0f * 1.024f, 1e-3f);
  EXPECT_NEAR(normal[0].size.height, 7.0f, 1e-3f);
  EXPECT_NEAR(normal[0].getMinY(), 0.0f, 1e-3f);
}

TEST_F(BuildingTest, ReleasedItTakesItsBodyAlong) {
  // An inner pool, so the autoreleased references can be dropped in the middle of the test and the
  // counts depend on the retained ones alone.
  CCPoolManager::sharedPoolManager()->push();
  Building* p = make(20.0f, 10.0f, nullptr, 5, 0.0f);
  make(15.0f, 10.0f, p, 6, 32.0f);
  CCPoolManager::sharedPoolManager()->pop();  // only the test's references are left
  // A gap of 12 puts a ramp on the first roof, yet there are two bodies, not three: the ramp is a
  // fixture of the second building's body.
  EXPECT_EQ(physics->world->GetBodyCount(), 2);
  releaseAll();
  EXPECT_EQ(physics->world->GetBodyCount(), 0);
}

TEST(BuildingRunTest, JeepDrivesAlongTheRoofTopsWithoutFallingThrough) {
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  runworld_test::DrivingRun drive(22, 1, harness.scene());
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);
  ComponentSpawner* spawner = nullptr;
  for (ComponentSpawner* s : layer->spawners)
    if (s->kind == ComponentSpawner::kBuilding) spawner = s;
  ASSERT_NE(spawner, nullptr);
  ASSERT_FALSE(spawner->window.empty());

  // Roofs the car has driven on, by building index, and how it got there:
  // over a jump or up a plank. Once on a roof it never sinks into that block.
  std::map<int, float> roofs;
  int jumpsLanded = 0, planksClimbed = 0;
  // 3600 frames of 1/60 second, one minute of driving.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.driveFrame(frame);
    const CCPoint car = layer->car->getPosition(false);
    ASSERT_TRUE(std::isfinite(car.x) && std::isfinite(car.y)) << frame;
    // Catches a NaN or infinite position in any body on the frame it appears, before it spreads
    // through contacts and joints.
    for (b2Body* body = layer->physicsWorld->world->GetBodyList(); body; body = body->GetNext())
      ASSERT_TRUE(body->GetPosition().IsValid()) << frame;
    for (GameComponent* c : spawner->window) {
      auto* b = dynamic_cast<Building*>(c);
      // Leaves out one unit at each end, where the car may still be landing, climbing or dropping
      // off the edge.
      if (!b || car.x <= b->getStartPoint().x + 1.0f || car.x >= b->getEndPoint().x - 1.0f) continue;
      const float roof = b->getStartPoint().y;
      // The car counts as on the roof from 0.5 below to 3 above the road height. The emplace
      // succeeds only once per index, so no roof is counted twice. It runs before the index test,
      // so building 0 is remembered but never counted as reached by jump or plank.
      if (car.y > roof - 0.5f && car.y < roof + 3.0f && roofs.emplace(b->getIndex(), roof).second && b->getIndex() > 0) {
        auto before = roofs.find(b->getIndex() - 1);
        // A jump counts whether or not the previous roof was recorded. A climb needs that record,
        // because only it shows that this roof is higher.
        if (b->isGapRamp()) ++jumpsLanded;
        else if (before != roofs.end() && roof > before->second) ++planksClimbed;
      }
      auto on = roofs.find(b->getIndex());
      // The sinking check starts once the car has been on this roof, so flying in low or missing a
      // building does not trip it.
      if (on != roofs.end()) {
        ASSERT_GT(car.y, on->second - 1.5f) << "fell into building " << b->getIndex();
      }
    }
  }
  // Gas alone, no balancing: the car gets a dozen roofs along, no further.
  EXPECT_GE(spawner->count, 15);
  EXPECT_GE(roofs.size(), 8u);
  EXPECT_GE(jumpsLanded, 1);
  EXPECT_GE(planksClimbed, 1);

}

}  // namespace
