// The stage-driven parallax layer: creation in both modes, scrolling by
// depth, wraps, driving backwards, opacity and new pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/GameRandom.h"
#include "foundation/QZSprite.h"
#include "terrain_test_support.h"
#include "vehicles/core/PlayerCar.h"
#include "world/backdrops/Parallax.h"
#include "world/stages/ProceduralStages.h"

namespace {

using namespace cocos2d;

// The position comes from x only when spriteSource is true. The other answer is a fixed (-1, -1),
// so a layer asking for the wrong one would see a car that never moves.
class MovingCar : public PlayerCar {
 public:
  CCPoint getPosition(bool spriteSource) override { return spriteSource ? CCPoint(x, 0) : CCPoint(-1, -1); }
  float x = 0;
};

// Speed and scale are fixed here because the tests work out exact distances from them; only the
// mode, count, picture and shading vary.
class ParallaxStage : public StageCountrySide {
 public:
  ParallaxStage(bool panorama, int count, const char* texture = "sky-bg", bool shading = true)
      : panorama_(panorama), count_(count), texture_(texture), shading_(shading) {}
  bool hasParallax() override { return true; }
  bool isParallaxPanorama() override { return panorama_; }
  const char* getParallaxTexture() override { return texture_; }
  int getParallaxCount() override { return count_; }
  float getParallaxScale() override { return 0.8f; }
  float getParallaxSpeed() override { return 4.0f; }
  bool hasParallaxShading() override { return shading_; }

 private:
  bool panorama_;
  int count_;
  const char* texture_;
  bool shading_;
};

class ParallaxTest : public terrain_test::GLTest {
 protected:
  void SetUp() override {
    terrain_test::GLTest::SetUp();
    // The base set-up can skip or fail, and content may then not exist.
    if (IsSkipped() || HasFatalFailure()) return;
    content->car = &car;
    // A fixed seed makes the random choices repeat, so each run sees the same depths and sizes.
    gameSrand(11);
  }
  void TearDown() override {
    // The car belongs to the fixture, so content lets go of it before the base tear-down. A
    // skipped set-up can leave content null.
    if (content) content->car = nullptr;
    terrain_test::GLTest::TearDown();
  }
  // The layer takes the car's position as its starting point on creation, so a test wanting a
  // start other than 0 sets car.x first.
  Parallax* make(Stage& stage, CCSize screen = CCSize(480, 320)) {
    return Parallax::create(content, screen, &stage);
  }
  // x is an absolute position. The layer scrolls by the difference from the position it saw last,
  // so driveTo(2) from 0 moves it by two units' worth.
  void driveTo(Parallax* layer, float x) {
    car.x = x;
    layer->preFrameUpdate(1.0 / 60.0);
  }
  MovingCar car;
};

TEST_F(ParallaxTest, PanoramaPairsSpanTheScreenAndAbut) {
  ParallaxStage stage(true, 1);
  car.x = 5;
  Parallax* layer = make(stage);
  // Starting from the car's own position keeps the first update from scrolling by the whole 5
  // units.
  EXPECT_FLOAT_EQ(layer->lastVehicleX, 5.0f);
  ASSERT_EQ(layer->sprites.size(), 2u);
  const ParallaxSprite& a = *layer->sprites[0];
  const ParallaxSprite& b = *layer->sprites[1];
  EXPECT_FLOAT_EQ(a.width, 480.0f);
  EXPECT_FLOAT_EQ(b.width, 480.0f);
  // Scrolling speed follows depth, so partners of unequal depth would drift apart.
  EXPECT_EQ(a.depth, b.depth);
  EXPECT_EQ(a.partner, b.sprite);
  EXPECT_EQ(b.partner, a.sprite);
  // Half of 480 is 240: this one's right edge is at -150 + 240 = 90, and its partner's left edge
  // at 330 - 240 = 90. The height is minus half the screen's 320.
  EXPECT_EQ(a.sprite->getPosition(), CCPoint(-150.0f, -160.0f));
  EXPECT_EQ(b.sprite->getPosition(), CCPoint(330.0f, -160.0f));
  EXPECT_FLOAT_EQ(a.sprite->getPositionX() + a.width / 2, b.sprite->getPositionX() - b.width / 2);  // W/2 − 150
  EXPECT_EQ(a.sprite->getAnchorPoint(), CCPoint(0.5f, 0.0f));
  EXPECT_TRUE(a.sprite->isFlipX());  // layer 0 is even
  EXPECT_NEAR(a.sprite->getScaleY(), a.sprite->getScaleX() * 0.8f, 1e-5f);

  // Far to the right: every wrap tucks a sprite 10 points into its partner.
  int wraps = 0;
  // 600 frames of 1.5 units drive 900 units, which at depth 0 is 3600 points of scrolling, enough
  // for both sprites to wrap more than once.
  for (int frame = 1; frame <= 600; ++frame) {
    const float aBefore = a.sprite->getPositionX();
    const float bBefore = b.sprite->getPositionX();
    driveTo(layer, 5.0f + frame * 1.5f);
    // Driving right moves the sprites left, so an x that grows within a frame can only be a wrap.
    wraps += (a.sprite->getPositionX() > aBefore) + (b.sprite->getPositionX() > bBefore);
    const float distance = std::fabs(b.sprite->getPositionX() - a.sprite->getPositionX());
    if (wraps == 0) {
      ASSERT_NEAR(distance, 480.0f, 0.01f) << frame;
    } else {
      // Overlapping, never apart: 10 points, less the partner's own move when
      // the partner is updated after the wrap in the same frame.
      ASSERT_GE(distance, 470.0f - 0.01f) << frame;
      ASSERT_LT(distance, 480.0f) << frame;
    }
  }
  EXPECT_GE(wraps, 4);
}

TEST_F(ParallaxTest, ScatteredSpritesSpreadEvenlyAndFlipAlternately) {
  ParallaxStage stage(false, 4);
  Parallax* layer = make(stage, CCSize(1280, 720));
  ASSERT_EQ(layer->sprites.size(), 4u);
  // Four sprites cut the width into five parts: 1280 / 5 = 256, and each sprite stands one part
  // further along.
  const float expectedX[] = {256, 512, 768, 1024};
  for (int i = 0; i < 4; ++i) {
    const ParallaxSprite& record = *layer->sprites[i];
    EXPECT_FLOAT_EQ(record.sprite->getPositionX(), expectedX[i]);
    EXPECT_FLOAT_EQ(record.sprite->getPositionY(), -360.0f);
    EXPECT_EQ(record.sprite->isFlipX(), i % 2 == 0);
    EXPECT_EQ(record.partner, nullptr);
    // A higher z order is drawn later, so the faster, deeper-numbered sprites cover the slower
    // ones.
    EXPECT_EQ(record.sprite->getZOrder(), record.depth);
    const float s = record.sprite->getScaleX();
    EXPECT_GE(s, 1.2f - 1e-5f);
    EXPECT_LE(s, 1.875f + 1e-5f);
    EXPECT_FLOAT_EQ(record.width, 512.0f * s);
  }
}

TEST_F(ParallaxTest, DeeperSpritesScrollFasterAndAreShadedLighter) {
  ParallaxStage stage(false, 12);
  Parallax* layer = make(stage);
  std::vector<float> before;
  for (auto& record : layer->sprites) before.push_back(record->sprite->getPositionX());
  driveTo(layer, 2.0f);
  bool sawDepth0 = false, sawDepth3 = false;
  for (std::size_t i = 0; i < layer->sprites.size(); ++i) {
    const ParallaxSprite& record = *layer->sprites[i];
    const float moved = before[i] - record.sprite->getPositionX();
    EXPECT_NEAR(moved, 4.0f * (record.depth + 10) * 0.1f * 2.0f, 1e-4f);  // 8 at depth 0, 10.4 at depth 3
    const GLubyte grey = record.sprite->getColor().r;
    // The greys run 130, 170, 210 and 250 for depths 0 to 3. A depth of 4 would need 290, more
    // than a GLubyte holds.
    EXPECT_EQ(grey, 130 + 40 * record.depth);
    sawDepth0 |= record.depth == 0;
    sawDepth3 |= record.depth == 3;
  }
  // Without both ends of the depth range in the sample, the checks above could pass on sprites
  // that are all alike.
  EXPECT_TRUE(sawDepth0 && sawDepth3);
}

TEST_F(ParallaxTest, StandingStillOrReversingNeverWraps) {
  ParallaxStage stage(false, 4);
  Parallax* layer = make(stage);
  std::vector<float> start;
  for (auto& record : layer->sprites) start.push_back(record->sprite->getPositionX());
  // Scrolling depends on the car's movement and not on elapsed time, so even five seconds must
  // leave every position exactly as it was.
  layer->preFrameUpdate(5.0);  // a long frame, no movement
  for (std::size_t i = 0; i < start.size(); ++i) EXPECT_EQ(layer->sprites[i]->sprite->getPositionX(), start[i]);
  // This backs up 400 units, at least 1600 points to the right at depth 0. A wrap back to the left
  // would break the bound of 1000.
  for (int frame = 1; frame <= 200; ++frame) driveTo(layer, -frame * 2.0f);
  for (std::size_t i = 0; i < start.size(); ++i) EXPECT_GT(layer->sprites[i]->sprite->getPositionX(), start[i] + 1000);
}

TEST_F(ParallaxTest, ScatteredSpriteRespawnsBeyondTheRightEdge) {
  ParallaxStage stage(false, 1);
  Parallax* layer = make(stage);
  ParallaxSprite& record = *layer->sprites[0];
  // 240 points to the left edge at 4 × (d + 10) × 0.1 points per unit.
  float x = 0;
  while (record.sprite->getPositionX() > 0) driveTo(layer, x += 1.0f);
  const float before = record.sprite->getPositionX();
  // Steps on until x jumps up, which is the respawn. The limit of 400 steps turns a missing
  // respawn into a failure instead of an endless loop.
  for (int i = 0; i < 400 && record.sprite->getPositionX() <= before; ++i) driveTo(layer, x += 1.0f);
  // The sprite's left edge lands on 240, half the screen's width, whatever its own width is.
  EXPECT_FLOAT_EQ(record.sprite->getPositionX(), record.width / 2 + 240.0f);
  // The record is held by reference, so this reads the depth it has after the respawn; order and
  // grey must agree with that one.
  EXPECT_EQ(record.sprite->getZOrder(), record.depth);
  EXPECT_EQ(record.sprite->getColor().r, 130 + 40 * record.depth);
}

TEST_F(ParallaxTest, OpacityReachesEverySprite) {
  ParallaxStage stage(true, 2);
  Parallax* layer = make(stage);
  // Zero comes first because sprites start out opaque: checking 255 alone would pass even if the
  // call did nothing.
  layer->setLayerOpacity(0);
  for (auto& record : layer->sprites) EXPECT_EQ(record->sprite->getOpacity(), 0);
  layer->setLayerOpacity(255);
  for (auto& record : layer->sprites) EXPECT_EQ(record->sprite->getOpacity(), 255);
}

TEST_F(ParallaxTest, SetTextureSwapsPicturesOrClearsThemForAMissingFile) {
  ParallaxStage stage(true, 1);
  Parallax* layer = make(stage);
  const CCRect rect = layer->sprites[0]->sprite->getTextureRect();
  layer->setTexture("sky-bg-cave");
  // The texture cache hands out one object per file, so comparing pointers shows which picture a
  // sprite has.
  CCTexture2D* cave = CCTextureCache::sharedTextureCache()->addImage("sky-bg-cave.png");
  ASSERT_NE(cave, nullptr);
  for (auto& record : layer->sprites) EXPECT_EQ(record->sprite->getTexture(), cave);
  EXPECT_EQ(layer->sprites[0]->sprite->getTextureRect().size.width, rect.size.width);
  // A missing file must take the old picture away, not leave the cave showing.
  layer->setTexture("no-such-sky");
  for (auto& record : layer->sprites) EXPECT_EQ(record->sprite->getTexture(), nullptr);
  harness->scene()->addChild(layer);
  harness->drawFrame();  // drawing untextured sprites is fine
}

TEST_F(ParallaxTest, MissingPictureGivesAnEmptyLayerThatStillUpdates) {
  for (bool panorama : {true, false}) {
    ParallaxStage stage(panorama, 3, "no-such-picture");
    Parallax* layer = make(stage);
    EXPECT_TRUE(layer->sprites.empty());
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // With no sprites to work on, these calls have nothing to check afterwards; getting through
    // them is the test.
    driveTo(layer, 500.0f);
    layer->setLayerOpacity(10);
    layer->setTexture("sky-bg");
  }
  // Here the picture exists and the count alone leaves the layer empty.
  ParallaxStage none(true, 0);
  EXPECT_TRUE(make(none)->sprites.empty());
}

}  // namespace
