// The sky's scenery: clouds placed by height mode, drifting and coming back
// at the right edge; the sun's corner, blend and rays; the planet turning
// with the car and folding its rotation back into [135, 315].
#include <gtest/gtest.h>

#include <set>

#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "foundation/QZSprite.h"
#include "objects/backdrops/Cloud.h"
#include "objects/backdrops/Earth.h"
#include "objects/backdrops/Sun.h"
#include "terrain/terrain_test_support.h"
#include "vehicles/core/PlayerCar.h"

namespace {

using namespace cocos2d;

// Places clouds, sun and planet over a sky of 800 by 480 and moves them with a car whose position
// the test sets by hand. Each decoration reads the car through the content layer and reacts to how
// far it moved since the last frame, so the order of position changes and updates matters. Clouds
// take their looks from the game's seeded random numbers, which makes runs repeatable and lets two
// clouds be compared draw for draw. Coordinates have their origin in the middle of the screen, so
// the right edge is at 400 and the top at 240.
class PlacedCar : public PlayerCar {
 public:
  // The plain position is far off on purpose: a decoration that read it in place of the
  // interpolated one would jump and fail the checks.
  CCPoint getPosition(bool interpolated) override { return interpolated ? at : CCPoint(-999, -999); }
  CCPoint at;
};

class SkyDecorationTest : public terrain_test::GLTest {
 protected:
  void SetUp() override {
    terrain_test::GLTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    content->car = &car;
  }
  void TearDown() override {
    // The car is a member of the fixture, so the layer's pointer to it is cleared before the base
    // class tears down. The layer may be null if SetUp stopped early.
    if (content) content->car = nullptr;
    terrain_test::GLTest::TearDown();
  }
  Cloud* clouds(int mode) { return Cloud::create(content, harness->scene(), kSize, mode); }

  const CCSize kSize{800, 480};
  PlacedCar car;
};

TEST_F(SkyDecorationTest, CloudHeightsScalesAndDepthsFollowTheMode) {
  struct Case {
    int mode;
    std::set<float> heights;
  };
  // Mode 0 spreads five heights 70 apart from -200, and mode 1 spreads five 30 apart from 50. Mode
  // 7 shows that another number falls in with mode 1.
  const Case cases[] = {{0, {-200, -130, -60, 10, 80}}, {1, {50, 80, 110, 140, 170}}, {7, {50, 80, 110, 140, 170}}};
  for (const Case& c : cases) {
    std::set<float> seen;
    // Thirty seeds with four clouds each give 120 draws, enough for all five heights to turn up,
    // and the fixed seeds make the outcome the same on every run.
    for (unsigned seed = 1; seed <= 30; ++seed) {
      gameSrand(seed);
      Cloud* node = clouds(c.mode);
      ASSERT_EQ(node->clouds.size(), 4u);
      for (std::size_t k = 0; k < node->clouds.size(); ++k) {
        const CloudEntry& e = *node->clouds[k];
        const float y = e.sprite->getPositionY();
        EXPECT_TRUE(c.heights.count(y)) << "mode " << c.mode << " y " << y;
        seen.insert(y);
        // The clouds split the width into five equal parts: 160, 320, 480 and 640.
        EXPECT_FLOAT_EQ(e.sprite->getPositionX(), static_cast<float>(k + 1) * 800.0f / 5.0f);
        const float scale = e.sprite->getScale();
        EXPECT_GE(scale, 0.999f);
        EXPECT_LE(scale, 1.901f);
        // Ten times the scale must be a whole number, which with the bounds above allows 1.0 to
        // 1.9.
        EXPECT_NEAR(scale * 10.0f, std::round(scale * 10.0f), 1e-3);  // steps of 0.1
        EXPECT_GE(e.depth, 0);
        EXPECT_LE(e.depth, 3);
        EXPECT_EQ(e.sprite->getZOrder(), e.depth);
        // The entry keeps the width as drawn, scale included; the return at the right edge relies
        // on it.
        EXPECT_FLOAT_EQ(e.width, e.sprite->getContentSize().width * scale);
      }
    }
    EXPECT_EQ(seen, c.heights) << "mode " << c.mode;  // every height turns up
  }
}

TEST_F(SkyDecorationTest, CloudsOfLowResolutionArtAreTwiceAsLarge) {
  gameSrand(5);
  Cloud* normal = clouds(0);
  AppDelegate app;
  displayFacts().resolutionTier = 0;
  // Seeding again with 5 repeats the same draws, so each pair of clouds differs in nothing but the
  // doubling.
  gameSrand(5);
  Cloud* low = clouds(0);
  EXPECT_TRUE(low->lowResolution);
  EXPECT_FALSE(normal->lowResolution);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_FLOAT_EQ(low->clouds[k]->sprite->getScale(), 2.0f * normal->clouds[k]->sprite->getScale());
}

TEST_F(SkyDecorationTest, StandingCarStillSeesCloudsDriftByDepth) {
  gameSrand(3);
  Cloud* node = clouds(1);
  std::vector<CCPoint> before;
  for (auto& e : node->clouds) before.push_back(e->sprite->getPosition());
  node->preFrameUpdate(1.0);  // the car stands at the origin the first frame is measured from
  for (std::size_t k = 0; k < 4; ++k) {
    const CloudEntry& e = *node->clouds[k];
    // Depth sets the speed: the factor runs from 1.0 at depth 0 to 1.6 at depth 3, so in one
    // second a cloud drifts 5 to 8 units to the left.
    const float factor = (static_cast<float>(e.depth) + 5.0f) * 0.2f;
    EXPECT_NEAR(e.sprite->getPositionX(), before[k].x - 5.0f * factor, 1e-3) << k;
    EXPECT_FLOAT_EQ(e.sprite->getPositionY(), before[k].y);
  }
  // Driving 10 right and 4 up: twice the drive plus the drift, and half the climb down.
  car.at = CCPoint(10, 4);
  // Put at a known place, so the move can be read off directly. Across, 2 * 10 for the drive plus
  // 5 * 0.5 for the drift is 22.5 times the factor; down, 100 - 4 / 2 = 98, whatever the depth.
  for (auto& e : node->clouds) e->sprite->setPosition(CCPoint(0, 100));
  node->preFrameUpdate(0.5);
  for (auto& e : node->clouds) {
    const float factor = (static_cast<float>(e->depth) + 5.0f) * 0.2f;
    EXPECT_NEAR(e->sprite->getPositionX(), -factor * (20.0f + 2.5f), 1e-3);
    EXPECT_FLOAT_EQ(e->sprite->getPositionY(), 98.0f);
  }
}

TEST_F(SkyDecorationTest, CloudComesBackAtTheRightEdgeOnlyPastTheLeftLimit) {
  gameSrand(9);
  Cloud* node = clouds(0);
  CloudEntry& e = *node->clouds[0];
  // The left screen edge less half the cloud's width: a cloud 200 wide has its limit at -500.
  const float limit = -400.0f - e.width / 2.0f;
  e.sprite->setPositionX(limit);
  node->preFrameUpdate(0.0);  // no drive, no time: it stays exactly on the limit
  EXPECT_FLOAT_EQ(e.sprite->getPositionX(), limit);

  e.sprite->setPositionX(limit - 0.5f);
  node->preFrameUpdate(0.0);
  // The width is read after the update, because coming back draws the cloud's looks afresh. The
  // new width decides where it re-enters, not the one the limit was worked out from.
  EXPECT_FLOAT_EQ(e.sprite->getPositionX(), 400.0f + e.width / 2.0f);
  EXPECT_FLOAT_EQ(e.width, e.sprite->getContentSize().width * e.sprite->getScale());
  EXPECT_EQ(e.sprite->getZOrder(), e.depth);
  EXPECT_TRUE(std::set<float>({-200, -130, -60, 10, 80}).count(e.sprite->getPositionY()));
}

TEST_F(SkyDecorationTest, SunSitsInTheTopRightCornerWithItsRaysOnTheDisc) {
  Sun* sun = Sun::create(content, harness->scene(), kSize);
  ASSERT_NE(sun->sun, nullptr);
  ASSERT_EQ(sun->rays.size(), 1u);
  CCSprite* disc = sun->sun;
  CCSprite* rays = sun->rays[0];
  EXPECT_EQ(disc->getAnchorPoint(), CCPoint(1, 1));
  // With its anchor at its own top right corner, the disc fills the screen's corner without
  // crossing the edge.
  EXPECT_EQ(disc->getPosition(), CCPoint(400, 240));
  auto* qz = static_cast<QZSprite*>(disc);
  EXPECT_FLOAT_EQ(disc->getScale(), 0.8f * qz->resolutionFactor);
  for (CCSprite* s : {disc, rays}) {
    EXPECT_EQ(s->getBlendFunc().src, static_cast<GLenum>(GL_DST_ALPHA));
    EXPECT_EQ(s->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
  }
  const CCSize shown = qz->normalContentSize();
  // The rays are placed from the corner by a fraction of the disc's shown size, not its raw
  // content size, so they stay on the disc at any art resolution.
  EXPECT_NEAR(rays->getPositionX(), 400.0f - 0.4219f * shown.width * 0.8f, 1e-3);
  EXPECT_NEAR(rays->getPositionY(), 240.0f - 0.44726f * shown.height * 0.8f, 1e-3);
  EXPECT_FLOAT_EQ(rays->getScale(), 5.0f * static_cast<QZSprite*>(rays)->resolutionFactor);
  EXPECT_EQ(rays->getOpacity(), 30);
  // The disc first, the rays over it; neither moves with the car.
  ASSERT_EQ(sun->getChildrenCount(), 2u);
  EXPECT_EQ(sun->getChildren()->objectAtIndex(0), disc);
  car.at = CCPoint(300, 50);
  sun->preFrameUpdate(1.0);
  EXPECT_EQ(disc->getPosition(), CCPoint(400, 240));
}

TEST_F(SkyDecorationTest, PlanetPiecesStartTiltedBelowTheScreen) {
  Earth* earth = Earth::create(content, harness->scene(), kSize);
  ASSERT_EQ(earth->planetPieces.size(), 2u);
  ASSERT_EQ(earth->terrainPieces.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    CCSprite* planet = earth->planetPieces[i];
    CCSprite* hills = earth->terrainPieces[i];
    // The two pieces start a quarter turn apart and turn about the same point below the screen, at
    // -576 for the globe and -624 for the hills.
    EXPECT_FLOAT_EQ(planet->getRotation(), i == 0 ? 225.0f : 315.0f);
    EXPECT_FLOAT_EQ(hills->getRotation(), i == 0 ? 225.0f : 315.0f);
    EXPECT_EQ(planet->getAnchorPoint(), CCPoint(0, 1));
    EXPECT_EQ(planet->getPosition(), CCPoint(0, -1.2f * 480));
    EXPECT_EQ(hills->getPosition(), CCPoint(0, -1.3f * 480));
    EXPECT_FLOAT_EQ(planet->getScale(), 1.1f * static_cast<QZSprite*>(planet)->resolutionFactor);
    EXPECT_FLOAT_EQ(hills->getScale(), 1.85f * static_cast<QZSprite*>(hills)->resolutionFactor);
    EXPECT_EQ(hills->getColor().r, 89);
    EXPECT_EQ(hills->getColor().g, 132);
    EXPECT_EQ(hills->getColor().b, 16);
  }
  // The globe under its hills.
  EXPECT_EQ(earth->getChildren()->indexOfObject(earth->planetPieces[1]) + 1,
            earth->getChildren()->indexOfObject(earth->terrainPieces[0]));
}

TEST_F(SkyDecorationTest, PlanetTurnsAgainstTheDriveAndWrapsByHalfTurns) {
  Earth* earth = Earth::create(content, harness->scene(), kSize);
  ASSERT_EQ(earth->planetPieces.size(), 2u);
  // Driving 10 to the right turns the pieces by 2 degrees, or 0.2 for each unit: 225 becomes 223.
  car.at = CCPoint(10, 30);
  earth->preFrameUpdate(1.0 / 60.0);
  EXPECT_FLOAT_EQ(earth->planetPieces[0]->getRotation(), 223.0f);
  EXPECT_FLOAT_EQ(earth->planetPieces[1]->getRotation(), 313.0f);
  EXPECT_FLOAT_EQ(earth->terrainPieces[0]->getRotation(), 223.0f);
  EXPECT_FLOAT_EQ(earth->terrainPieces[1]->getRotation(), 313.0f);
  car.at = CCPoint(10, -500);  // climbing does not turn it
  earth->preFrameUpdate(1.0 / 60.0);
  EXPECT_FLOAT_EQ(earth->planetPieces[0]->getRotation(), 223.0f);

  earth->planetPieces[0]->setRotation(136.0f);
  car.at = CCPoint(20, 0);
  earth->preFrameUpdate(1.0 / 60.0);
  EXPECT_FLOAT_EQ(earth->planetPieces[0]->getRotation(), 314.0f);  // 134 + 180
  // The car goes back by 20, which adds 4 degrees: 314 + 4 = 318 is past 315, so half a turn comes
  // off.
  car.at = CCPoint(0, 0);  // backing up turns the other way
  earth->preFrameUpdate(1.0 / 60.0);
  EXPECT_FLOAT_EQ(earth->planetPieces[0]->getRotation(), 138.0f);  // 318 - 180

  struct Case {
    float rotation, delta, expected;
  };
  // Both ends of [135, 315] are kept as they are. Large moves fold as often as needed: 140 - 400 =
  // -260 takes three half turns up to 280, and 300 + 1000 = 1300 takes six down to 220.
  const Case cases[] = {{136, -2, 314}, {135, 0, 135}, {315, 0, 315}, {314, 2, 136}, {200, -5, 195},
                        {140, -400, 280}, {300, 1000, 220}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Earth::wrapRotation(c.rotation, c.delta), c.expected) << c.rotation << " " << c.delta;
  // A delta that is not a number leaves the rotation unchanged, so one bad frame cannot spoil the
  // angle for good.
  EXPECT_FLOAT_EQ(Earth::wrapRotation(200, std::nanf("")), 200.0f);
}

}  // namespace
