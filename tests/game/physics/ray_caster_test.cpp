// Vertical ray casts on a small world: sensors, no-coin track edges, the
// excluded type, the coin test, empty columns, and the long rays.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/RayCaster.h"

namespace {

// Places static boxes in a small world and asks RayCaster what lies at a given x. Each box carries
// a PhysicsObject record, on its body or also on its fixture, and the record's type and subtype
// help decide whether a hit counts. findSurface returns success and writes a height, while
// topSurfaceY returns a height and takes a type to leave out, with -1 leaving out none.
class RayCasterTest : public ::testing::Test {
 protected:
  // The stage index is a global that changes what findSurface accepts and how far it reaches, so
  // it is put back after each test.
  void SetUp() override { savedStage = selectedStageIndex; }
  void TearDown() override { selectedStageIndex = savedStage; }

  // A static box of half size 1 centred at (x, top − 1), its record on the body.
  b2Body* box(float x, float top, PhysicsObject* record, bool sensor = false) {
    b2BodyDef def;
    def.position.Set(x, top - 1.0f);
    b2Body* body = world.world->CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(1.0f, 1.0f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = sensor;
    body->CreateFixture(&fixture);
    b2compat::setUserData(body, record);
    return body;
  }

  // Fetched anew for each query, because the fetch is what points the shared instance at this
  // test's world.
  RayCaster* caster() { return RayCaster::getInstance(world.world); }

  PhysicsWorld world{b2Vec2(0, -10), nullptr, nullptr};
  PhysicsObject ground{64, 0};
  PhysicsObject coin{2, 0};
  PhysicsObject sensor{256, 15};
  PhysicsObject trackPart{64, 0};
  PhysicsObject noCoinEdge{64, 3};
  int savedStage = 0;
};

// Box2D reports ray hits in no fixed order, so the highest box is created neither first nor last.
TEST_F(RayCasterTest, HighestPointWinsWhateverTheOrder) {
  box(0, 2, &ground);
  box(0, 7, &coin);
  box(0, -4, &ground);
  float y = -1;
  EXPECT_TRUE(caster()->findSurface(0, y));
  EXPECT_NEAR(y, 7.0f, 1e-3);
  EXPECT_TRUE(caster()->isCoinOnTop(0));
  EXPECT_NEAR(caster()->topSurfaceY(0, -1), 7.0f, 1e-3);
  // Leaving coins out finds the ground under them.
  EXPECT_NEAR(caster()->topSurfaceY(0, 2), 2.0f, 1e-3);
}

TEST_F(RayCasterTest, NothingBelowGivesTheDefaults) {
  // This box spans x from 9 to 11, so a ray at 0 misses it. The height starts at -1 to show that a
  // miss overwrites it with 0.
  box(10, 3, &ground);
  float y = -1;
  EXPECT_FALSE(caster()->findSurface(0, y));
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(caster()->topSurfaceY(0, -1), 0.0f);
  EXPECT_FALSE(caster()->isCoinOnTop(0));
  EXPECT_EQ(caster()->topType, -1);
}

TEST_F(RayCasterTest, SensorsAreNeverSurfaces) {
  box(0, 5, &sensor, true);
  float y = -1;
  EXPECT_FALSE(caster()->findSurface(0, y));
  box(0, 1, &ground);
  EXPECT_TRUE(caster()->findSurface(0, y));
  EXPECT_NEAR(y, 1.0f, 1e-3);
  EXPECT_NEAR(caster()->topSurfaceY(0, -1), 1.0f, 1e-3);
}

TEST_F(RayCasterTest, NoCoinTrackEdgesAreSkippedBySurfaceSearchOnly) {
  b2Body* track = box(0, 6, &trackPart);
  // The body's record has subtype 0 and only the fixture's has subtype 3. findSurface passes
  // through to 2, while topSurfaceY still stops at 6.
  b2compat::setUserData(track->GetFixtureList(), &noCoinEdge);  // the edge's own record
  box(0, 2, &ground);
  float y = -1;
  EXPECT_TRUE(caster()->findSurface(0, y));
  EXPECT_NEAR(y, 2.0f, 1e-3);
  EXPECT_NEAR(caster()->topSurfaceY(0, -1), 6.0f, 1e-3);
  // A fixture carrying its body's own record changes nothing.
  b2Body* terrain = box(3, 4, &noCoinEdge);
  b2compat::setUserData(terrain->GetFixtureList(), &noCoinEdge);
  EXPECT_TRUE(caster()->findSurface(3, y));
  EXPECT_NEAR(y, 4.0f, 1e-3);
}

TEST_F(RayCasterTest, BodySubtypesCountOnlyOnTheRagnarokStage) {
  box(0, 6, &noCoinEdge);  // a body record of subtype 3
  float y = -1;
  // The same box is a surface on stage 1 and is skipped on stage 15, so the body's subtype matters
  // only together with the stage.
  selectedStageIndex = 1;
  EXPECT_TRUE(caster()->findSurface(0, y));
  selectedStageIndex = 15;
  EXPECT_FALSE(caster()->findSurface(0, y));
}

TEST_F(RayCasterTest, LongRaysOnTheStagesBuiltHighOrDeep) {
  // Both tops lie beyond 500 units, one above and one below, in separate columns. A stage with
  // long rays must therefore reach in both directions.
  box(0, 1200, &ground);
  box(5, -1500, &ground);
  struct Case {
    int stage;
    bool reaches;
  };
  const Case cases[] = {{0, true},  {2, true},  {15, true}, {19, true}, {29, true},
                        {30, true}, {1, false}, {3, false}, {31, false}};
  for (const Case& c : cases) {
    selectedStageIndex = c.stage;
    float y = 0;
    EXPECT_EQ(caster()->findSurface(0, y), c.reaches) << c.stage;
    EXPECT_NEAR(y, c.reaches ? 1200.0f : 0.0f, 1e-3) << c.stage;
    EXPECT_EQ(caster()->findSurface(5, y), c.reaches) << c.stage;
    // The other queries keep to ±500.
    EXPECT_EQ(caster()->topSurfaceY(0, -1), 0.0f) << c.stage;
  }
}

TEST_F(RayCasterTest, InstanceFollowsTheLatestWorld) {
  PhysicsWorld other(b2Vec2(0, 0), nullptr, nullptr);
  RayCaster* first = RayCaster::getInstance(world.world);
  RayCaster* second = RayCaster::getInstance(other.world);
  // There is one shared instance, so a pointer kept from an earlier fetch now queries the other
  // world too.
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->world, other.world);
}

}  // namespace
