// Terrain streaming on a real Box2D world: the first point, the ring, the
// segment fixtures and the end wall.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "terrain_test_support.h"
#include "world/stages/BlockStages.h"
#include "world/stages/ProceduralStages.h"
#include "world/terrain/Terrain.h"

namespace {

using terrain_test::fixtureCount;
using terrain_test::ScopedStageIndex;

// Feeds points to a terrain and inspects what it leaves behind: the ring of records, the edge
// fixtures on its static body and the wall. The first point only sets a height; each later one
// adds a record one spacing further on and, on a stage with a terrain surface, an edge from the
// point before. A full ring drops its oldest record and that record's fixture. The wall is placed
// by a separate call after the points, at a ring index that depends on the globally selected
// stage, so tests set that index before calling it.
class TerrainStreamingTest : public terrain_test::GLTest {
 protected:
  // The defaults leave room for 199 records, one fewer than the capacity, and put the first point
  // at x = -40 with 0.5 between points.
  Terrain* makeTerrain(Stage& stage, int capacity = 200, float startX = -40.0f) {
    return Terrain::create(content, physics.world(), 0.5f, capacity, startX, Terrain::kGroundSide,
                           stage.getGroundTexture(), stage.getSurfaceTexture(), stage.getSurfaceHeightOffset(),
                           stage.getSurfaceTextureScale(), stage.getSurfaceTextureWidthScale(), &stage);
  }
  // A member, so that the stage whose address the terrain receives lives through the whole test
  // body and TearDown.
  StageCountrySide countryside;
};

TEST_F(TerrainStreamingTest, FirstPointOnlyFixesTheStartHeight) {
  Terrain* terrain = makeTerrain(countryside, 200, 10.0f);
  ASSERT_NE(terrain, nullptr);
  // The count starts at -1 so that the first point, which makes no record, brings it to 0.
  EXPECT_EQ(terrain->getCount(), -1);
  EXPECT_FLOAT_EQ(terrain->getLastX(), 10.0f);

  terrain->addPoint(3.0f, 0.9f);
  EXPECT_EQ(terrain->getCount(), 0);
  EXPECT_EQ(fixtureCount(terrain->getBody()), 0);
  EXPECT_FALSE(terrain->isDirty());

  terrain->addPoint(4.0f, 0.9f);
  EXPECT_EQ(terrain->getCount(), 1);
  EXPECT_TRUE(terrain->isDirty());
  ASSERT_EQ(fixtureCount(terrain->getBody()), 1);
  b2Fixture* segment = terrain->getBody()->GetFixtureList();
  ASSERT_EQ(segment->GetType(), b2Shape::e_edge);
  auto* edge = static_cast<b2EdgeShape*>(segment->GetShape());
  EXPECT_FALSE(edge->m_oneSided);
  // The first point's height of 3 is used at the start x of 10; the second point stands one
  // spacing further, at 10.5.
  EXPECT_EQ(edge->m_vertex1, b2Vec2(10.0f, 3.0f));
  EXPECT_EQ(edge->m_vertex2, b2Vec2(10.5f, 4.0f));
  // A record owns the segment that ends at it, not the one that starts there.
  EXPECT_EQ(terrain->records()[0].fixture, segment);
  EXPECT_FLOAT_EQ(terrain->getLastX(), 10.5f);
  EXPECT_FLOAT_EQ(terrain->getLastY(), 4.0f);
}

TEST_F(TerrainStreamingTest, SegmentsCarryTheGroundFilterFrictionAndOwners) {
  Terrain* terrain = makeTerrain(countryside);
  terrain->addPoint(0, 0.2f);
  terrain->addPoint(1, 0.75f);
  b2Fixture* segment = terrain->getBody()->GetFixtureList();
  // The segment takes the friction of the point that ends it; the first point's 0.2 is not used.
  EXPECT_FLOAT_EQ(segment->GetFriction(), 0.75f);
  EXPECT_FLOAT_EQ(segment->GetRestitution(), 0.0f);
  EXPECT_FLOAT_EQ(segment->GetDensity(), 0.0f);
  EXPECT_FALSE(segment->IsSensor());
  EXPECT_EQ(segment->GetFilterData().categoryBits, 0x0040);
  EXPECT_EQ(segment->GetFilterData().maskBits, 0xF928);
  // With group 0, Box2D decides collisions by the category and mask bits alone.
  EXPECT_EQ(segment->GetFilterData().groupIndex, 0);
  // The fixture's user data is the Terrain, while the body's is its PhysicsObject, so a lookup
  // must ask for the type that matches.
  EXPECT_EQ(b2compat::getUserData<Terrain>(segment), terrain);

  b2Body* body = terrain->getBody();
  EXPECT_EQ(body->GetType(), b2_staticBody);
  // With the body at the origin, edge vertices in body space equal world coordinates, which lets
  // these tests compare them with the records directly.
  EXPECT_EQ(body->GetPosition(), b2Vec2(0, 0));
  auto* record = b2compat::getUserData<PhysicsObject>(body);
  ASSERT_EQ(record, &terrain->physicsRecord());
  EXPECT_EQ(record->getType(), 64);
  EXPECT_EQ(record->getSubtype(), 0);
  EXPECT_EQ(record->physicsWorld, nullptr);
}

TEST_F(TerrainStreamingTest, RingKeepsTheNewestCapacityMinusOneRecords) {
  Terrain* terrain = makeTerrain(countryside, 200, 0.0f);
  // 250 calls make 249 records, and 199 are kept, so the first 50 are dropped. The oldest left
  // comes from call 52: x = 51 × 0.5 = 25.5.
  for (int call = 1; call <= 250; ++call) terrain->addPoint(static_cast<float>(call), 0.6f);
  EXPECT_EQ(terrain->getCount(), 199);
  ASSERT_EQ(terrain->records().size(), 199u);
  EXPECT_EQ(fixtureCount(terrain->getBody()), 199);
  // Call k (k >= 2) makes the record at x = (k - 1) × spacing, height k.
  EXPECT_FLOAT_EQ(terrain->records().oldest().y, 52.0f);
  EXPECT_FLOAT_EQ(terrain->records().oldest().x, 25.5f);
  EXPECT_FLOAT_EQ(terrain->records().newest().y, 250.0f);
  for (std::size_t i = 1; i < terrain->records().size(); ++i)
    ASSERT_FLOAT_EQ(terrain->records()[i].x - terrain->records()[i - 1].x, 0.5f) << i;
  // The oldest kept segment starts at the point dropped last.
  auto* oldestEdge = static_cast<b2EdgeShape*>(terrain->records().oldest().fixture->GetShape());
  EXPECT_EQ(oldestEdge->m_vertex1, b2Vec2(25.0f, 51.0f));
}

TEST_F(TerrainStreamingTest, BlockBuiltTerrainHasRecordsAndOnlyItsWall) {
  StageFactory factory;
  ASSERT_FALSE(factory.hasTerrainSurface());
  // The stage object decides whether segments exist, but the wall's place follows this global
  // index. At index 19 a wall needs 16 records, and the 29 made here are enough.
  ScopedStageIndex stage(19);
  Terrain* terrain = makeTerrain(factory);
  ASSERT_FALSE(terrain->isEnabled());
  for (int i = 0; i < 30; ++i) terrain->addPoint(0, 0.6f);
  EXPECT_EQ(terrain->getCount(), 29);
  for (std::size_t i = 0; i < terrain->records().size(); ++i) EXPECT_EQ(terrain->records()[i].fixture, nullptr);
  EXPECT_EQ(fixtureCount(terrain->getBody()), 0);
  terrain->addWalls();
  EXPECT_NE(terrain->getWallFixture(), nullptr);
  EXPECT_EQ(fixtureCount(terrain->getBody()), 1);

  harness->scene()->addChild(terrain);
  const unsigned before = cocos2d::g_uNumberOfDraws;
  terrain->draw();
  EXPECT_EQ(cocos2d::g_uNumberOfDraws, before);
  EXPECT_TRUE(terrain->isDirty());  // nothing was written either
}

struct WallCase {
  int stageIndex;
  int records;
  int wallIndex;  // -1: no wall
  float reach;
};

// The base fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class TerrainWallTest : public TerrainStreamingTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(TerrainWallTest, WallStandsAtTheStagesRecordWithItsReach) {
  const WallCase c = GetParam();
  ScopedStageIndex stage(c.stageIndex);
  Terrain* terrain = makeTerrain(countryside, 200, 0.0f);
  terrain->addPoint(0, 0.6f);
  // Height and friction differ at every point, so a wall at the wrong record or with an old
  // friction shows up. With 21 records the wall stands at index 20, x = 10.5 and y = 5.25, and
  // reaches from -994.75 to 1005.25.
  for (int i = 1; i <= c.records; ++i) terrain->addPoint(static_cast<float>(i) * 0.25f, 0.6f + i * 0.01f);
  ASSERT_EQ(terrain->getCount(), c.records);
  terrain->addWalls();
  terrain->addWalls();  // every frame: still exactly one wall
  if (c.wallIndex < 0) {
    EXPECT_EQ(terrain->getWallFixture(), nullptr);
    EXPECT_EQ(fixtureCount(terrain->getBody()), c.records);
    return;
  }
  ASSERT_NE(terrain->getWallFixture(), nullptr);
  EXPECT_EQ(fixtureCount(terrain->getBody()), c.records + 1);
  const TerrainPoint& at = terrain->records()[c.wallIndex];
  auto* wall = static_cast<b2EdgeShape*>(terrain->getWallFixture()->GetShape());
  EXPECT_EQ(wall->m_vertex1, b2Vec2(at.x, at.y - c.reach));
  EXPECT_EQ(wall->m_vertex2, b2Vec2(at.x, at.y + c.reach));
  EXPECT_FALSE(wall->m_oneSided);
  // The wall takes the friction of the last point added.
  EXPECT_FLOAT_EQ(terrain->getWallFixture()->GetFriction(), 0.6f + c.records * 0.01f);
  EXPECT_EQ(terrain->getWallFixture()->GetFilterData().categoryBits, 0x0040);
}

// Rows sit on both sides of each threshold: 20 and 21 records for stage 1, 15 and 16 for stages 19
// and 15. The threshold is not always the wall's index plus one: stage 19 waits for 16 records but
// uses index 2. The row with 60 records shows that a longer ring leaves the index alone.
INSTANTIATE_TEST_SUITE_P(Stages, TerrainWallTest,
                         ::testing::Values(WallCase{1, 20, -1, 0}, WallCase{1, 21, 20, 1000.0f},
                                           WallCase{1, 60, 20, 1000.0f}, WallCase{19, 15, -1, 0},
                                           WallCase{19, 16, 2, 5000.0f}, WallCase{15, 15, -1, 0},
                                           WallCase{15, 16, 15, 5000.0f}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // needs unique names, so no two rows may share both stage and record
                           // count.
                           return "Stage" + std::to_string(info.param.stageIndex) + "With" +
                                  std::to_string(info.param.records) + "Records";
                         });

TEST_F(TerrainStreamingTest, WallMovesForwardWithTheRing) {
  Terrain* terrain = makeTerrain(countryside, 50, 0.0f);
  // 200 calls make 199 records, of which the newest 49 stay. The oldest is then at x = 75.5 and
  // index 20 at 85.5; the total of 50 fixtures shows that earlier walls were removed on the way.
  for (int i = 0; i < 200; ++i) {
    terrain->addPoint(0, 0.6f);
    terrain->addWalls();
  }
  auto* wall = static_cast<b2EdgeShape*>(terrain->getWallFixture()->GetShape());
  EXPECT_FLOAT_EQ(wall->m_vertex1.x, terrain->records()[20].x);
  EXPECT_EQ(fixtureCount(terrain->getBody()), 49 + 1);
}

TEST_F(TerrainStreamingTest, WallThatStaysIsKeptAndOneThatChangesIsMadeAgain) {
  Terrain* terrain = makeTerrain(countryside, 50, 0.0f);
  for (int i = 0; i < 30; ++i) terrain->addPoint(static_cast<float>(i) * 0.1f, 0.6f);
  terrain->addWalls();
  b2Fixture* const first = terrain->getWallFixture();
  ASSERT_NE(first, nullptr);
  terrain->addWalls();  // a frame without a new point: made again in place
  EXPECT_EQ(terrain->getWallFixture(), first);
  EXPECT_EQ(fixtureCount(terrain->getBody()), 29 + 1);

  // A point with another friction leaves the wall's record where it was,
  // but the wall takes the new friction.
  terrain->addPoint(3.0f, 0.9f);
  // There are now 30 records, fewer than the 49 that fit, so index 20 still names the same record
  // and only the friction differs.
  terrain->addWalls();
  ASSERT_NE(terrain->getWallFixture(), nullptr);
  EXPECT_FLOAT_EQ(terrain->getWallFixture()->GetFriction(), 0.9f);
  EXPECT_EQ(fixtureCount(terrain->getBody()), 30 + 1);

  // Once the ring is full every point moves it to the next record.
  for (int i = 0; i < 25; ++i) terrain->addPoint(1.0f, 0.9f);
  // The 25 points bring the total to 55 records, so six have been dropped since the wall was last
  // placed. One call has to carry it from x = 10.5 to 13.5.
  terrain->addWalls();
  auto* wall = static_cast<b2EdgeShape*>(terrain->getWallFixture()->GetShape());
  EXPECT_EQ(wall->m_vertex1, b2Vec2(terrain->records()[20].x, terrain->records()[20].y - 1000.0f));
  EXPECT_EQ(fixtureCount(terrain->getBody()), 49 + 1);
}

TEST_F(TerrainStreamingTest, AFullRingsSegmentsEachJoinTheirTwoRecords) {
  Terrain* terrain = makeTerrain(countryside, 12, 0.0f);
  // The heights repeat every seven points, so neighbours always differ, and the friction rises
  // with each call, which tells the segments apart.
  for (int i = 0; i < 40; ++i) terrain->addPoint(0.1f * static_cast<float>(i % 7), 0.5f + 0.01f * static_cast<float>(i));
  const TerrainRing& ring = terrain->records();
  ASSERT_EQ(ring.size(), 11u);
  EXPECT_EQ(fixtureCount(terrain->getBody()), 11);
  // Starts at 1 because the point where the oldest segment begins is no longer in the ring.
  for (std::size_t i = 1; i < ring.size(); ++i) {
    b2Fixture* fixture = ring[i].fixture;
    ASSERT_NE(fixture, nullptr) << i;
    auto* edge = static_cast<b2EdgeShape*>(fixture->GetShape());
    EXPECT_EQ(edge->m_vertex1, b2Vec2(ring[i - 1].x, ring[i - 1].y)) << i;
    EXPECT_EQ(edge->m_vertex2, b2Vec2(ring[i].x, ring[i].y)) << i;
    EXPECT_FALSE(edge->m_oneSided);
    // Of the 40 calls the last 11 remain, so ring[i] comes from the loop's value 29 + i; ring[1]
    // has friction 0.5 + 0.30 = 0.8.
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.5f + 0.01f * static_cast<float>(40 - 11 + static_cast<int>(i)));
    // The broad phase finds contacts through this box, so it must match the current vertices as
    // well. Box2D widens an edge's box by the polygon radius, and x grows along the ring, so the
    // left end is the earlier record.
    EXPECT_EQ(fixture->GetAABB(0).lowerBound.x, ring[i - 1].x - b2_polygonRadius) << i;
    // Every record's fixture is one the body holds.
    bool held = false;
    for (b2Fixture* f = terrain->getBody()->GetFixtureList(); f; f = f->GetNext()) held = held || f == fixture;
    EXPECT_TRUE(held) << i;
  }
}

TEST_F(TerrainStreamingTest, ElectricPhaseWrapsOnceItReachesOne) {
  StageAlienPlanet alien;
  Terrain* terrain = makeTerrain(alien);
  // The third step reaches 1.2 and keeps the remainder of 0.2; a reset to zero would give 0 and
  // then 0.4.
  const float expected[] = {0.4f, 0.8f, 0.2f, 0.6f};
  for (float phase : expected) {
    terrain->preFrameUpdate(0.4);
    EXPECT_NEAR(terrain->getElectricPhase(), phase, 1e-5f);
  }
  Terrain* plain = makeTerrain(countryside);
  plain->preFrameUpdate(0.4);
  // On a stage without the electric effect the same update leaves the phase at exactly zero.
  EXPECT_EQ(plain->getElectricPhase(), 0.0f);
}

}  // namespace
