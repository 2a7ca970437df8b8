// Background-file parallax layers: continuous scrolling, the row layout,
// recycling, one-shot, camera-relative height, animation, and pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/QZSprite.h"
#include "terrain_test_support.h"
#include "vehicles/core/PlayerCar.h"
#include "world/backdrops/NewParallax.h"
#include "world/stages/ProceduralStages.h"

namespace {

using namespace cocos2d;

// Checks how a row of background pictures is laid out and how it moves against the vehicle. A test
// fills in the shared record, builds a layer from it, then places a fake car and calls the layer's
// frame update directly, without drawing. The layer works from the change in car position since
// its last update, so the order of moves matters and each new layer measures its first step from
// (0, 0). Expected places are in points from the middle of the view, which puts the edges of a
// 1024-wide view at -512 and 512.
class MovingCar : public PlayerCar {
 public:
  CCPoint getPosition(bool spriteSource) override { return spriteSource ? at : CCPoint(-1, -1); }
  CCPoint at;
};

class NewParallaxTest : public terrain_test::GLTest {
 protected:
  void SetUp() override {
    terrain_test::GLTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    content->car = &car;
    record.texture = "sky-bg";  // 512 × 512
  }
  void TearDown() override {
    // Content only borrows the fixture's car, so the pointer is cleared before the base tear-down.
    // Content can be null after a skipped set-up.
    if (content) content->car = nullptr;
    terrain_test::GLTest::TearDown();
  }
  // Reads the record as it stands at the call, so a test must finish editing it first.
  NewParallax* make(CCSize view = CCSize(1024, 640), int layerCount = 4) {
    return NewParallax::create(content, harness->scene(), view, &stage, &record, layerCount);
  }
  void moveTo(NewParallax* layer, float x, float y = 0, double dt = 1.0 / 60.0) {
    // The car has to be moved before the update, which takes its distance from the new place.
    car.at = CCPoint(x, y);
    layer->preFrameUpdate(dt);
  }

  MovingCar car;
  StageCountrySide stage;
  BackgroundLayer record;
};

TEST_F(NewParallaxTest, ContinuousLayerScrollsAndWrapsItsTextureNotItsSprite) {
  record.continuousParallax = true;
  record.speedX = 1;
  record.scaleY = 1.5f;
  NewParallax* layer = make();
  ASSERT_EQ(layer->entries.size(), 1u);
  QZSprite* sprite = layer->entries[0].sprite;
  // The picture is 512 wide and the view 1024, so the base scale is 2; the record's 1.5 multiplies
  // only the vertical one, giving 3.
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);  // half the window wide
  EXPECT_FLOAT_EQ(sprite->getScaleY(), 3.0f);
  EXPECT_FLOAT_EQ(layer->entries[0].width, 1024.0f);
  EXPECT_EQ(sprite->getPosition(), CCPoint(0, -320));
  EXPECT_TRUE(sprite->isFlipX());
  EXPECT_EQ(sprite->getColor().r, 130);
  GLint wrap = 0;
  // The queries below answer for the bound texture, so the layer's own must be bound first.
  ccGLBindTexture2D(sprite->getTexture()->getName());
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_REPEAT);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
  EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);

  moveTo(layer, 100);  // depth 0 of layer 1 of 4: f = 1, the rectangle moves by −100 and wraps
  // The start of the rectangle goes from 0 to -100, and one picture width is added: 512 - 100 =
  // 412.
  EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, 412.0f);
  moveTo(layer, -400);  // +500: past the width, wraps back
  // The car went back 500 units: 412 + 500 = 912, less 512, gives 400.
  EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, 400.0f);
  EXPECT_EQ(sprite->getPosition(), CCPoint(0, -320));
}

TEST_F(NewParallaxTest, RowLaysOutDepthScaleAndGrey) {
  record.count = 3;
  record.maxDistance = 3;
  record.positionOffsetX = 10;
  record.positionOffsetY = 85.3f;
  record.scaleX = 2;
  NewParallax* layer = make(CCSize(853, 480));
  ASSERT_EQ(layer->entries.size(), 3u);
  // Each step away from the greatest depth takes off 0.8 / 3, so depths 1, 2 and 3 have scales of
  // about 0.47, 0.73 and 1.
  const float scales[] = {1 - 0.8f * 2 / 3, 1 - 0.8f / 3, 1};
  for (int j = 0; j < 3; ++j) {
    const NewParallax::Entry& entry = layer->entries[j];
    EXPECT_EQ(entry.depth, j + 1);
    EXPECT_EQ(entry.sprite->getZOrder(), j + 1);
    EXPECT_NEAR(entry.sprite->getScaleY(), scales[j], 1e-6f);
    EXPECT_NEAR(entry.sprite->getScaleX(), 2 * scales[j], 1e-6f);
    // The stored width uses the depth scale alone; the record's horizontal scale of 2 stretches
    // the sprite but is left out here.
    EXPECT_NEAR(entry.width, 512 * scales[j], 1e-3f);
    EXPECT_EQ(entry.sprite->getColor().r, 170 + 40 * j);
    // Neighbours stand 1.5 × 853 / 4 = 319.875 points apart, counted from the left edge at -426.5
    // plus the record's offset of 10.
    EXPECT_NEAR(entry.sprite->getPositionX(), 10 - 426.5f + (j + 1) * 1.5f * 853 / 4, 1e-3f);
    EXPECT_NEAR(entry.sprite->getPositionY(), 85.3f - 240, 1e-3f);  // (W/853)² = 1
    EXPECT_EQ(entry.sprite->isFlipX(), j % 2 == 0);
  }
}

TEST_F(NewParallaxTest, DeepRowsClampTheirGreyAndRecordColourShowsWithoutFade) {
  record.count = 5;
  NewParallax* layer = make();
  // Grey is 130 + 40 × depth, so the fourth entry would reach 290 and the fifth 330; both stop at
  // 255.
  EXPECT_EQ(layer->entries[3].sprite->getColor().r, 255);  // 290 would wrap to 34
  EXPECT_EQ(layer->entries[4].sprite->getColor().r, 255);
  BackgroundLayer tinted = record;
  tinted.disableFade = true;
  tinted.colorR = 10;
  tinted.colorG = 20;
  tinted.colorB = 30;
  tinted.alpha = 99;
  NewParallax* plain = NewParallax::create(content, harness->scene(), CCSize(1024, 640), &stage, &tinted, 1);
  const ccColor3B c = plain->entries[0].sprite->getColor();
  EXPECT_EQ(c.r, 10);
  EXPECT_EQ(c.g, 20);
  EXPECT_EQ(c.b, 30);
  EXPECT_EQ(plain->entries[0].sprite->getOpacity(), 99);
}

TEST_F(NewParallaxTest, SpeedsFollowDepthAndTheFirstFrameStartsAtTheOrigin) {
  record.count = 1;
  record.speedX = 1;
  NewParallax* still = nullptr;
  {
    BackgroundLayer zero = record;
    zero.speedX = 0;
    still = NewParallax::create(content, harness->scene(), CCSize(1024, 640), &stage, &zero, 4);
  }
  NewParallax* layer = make();
  const float x0 = layer->entries[0].sprite->getPositionX();
  const float still0 = still->entries[0].sprite->getPositionX();
  car.at = CCPoint(4, 0);
  layer->preFrameUpdate(1.0 / 60.0);  // measured from (0, 0): dx = 4
  still->preFrameUpdate(1.0 / 60.0);
  EXPECT_FLOAT_EQ(layer->entries[0].sprite->getPositionX(), x0 - 1.5f * 4);
  EXPECT_EQ(layer->lastVehiclePosition, CCPoint(4, 0));
  moveTo(layer, 6);
  // The second step is only 2 units, from 4 to 6, and the shifts add up to 1.5 × 6 = 9 points.
  EXPECT_FLOAT_EQ(layer->entries[0].sprite->getPositionX(), x0 - 1.5f * 6);
  EXPECT_FLOAT_EQ(still->entries[0].sprite->getPositionX(), still0);
}

TEST_F(NewParallaxTest, RecyclesOnTheLeftAndOneShotHidesForGood) {
  record.count = 2;
  record.speedX = 1;  // 1.5 points per unit at depth 1: slow enough to be recycled, not wrapped
  NewParallax* layer = make();
  NewParallax::Entry& first = layer->entries[0];
  float x = 0;
  float previous = first.sprite->getPositionX();
  for (int i = 0; i < 2000; ++i) {
    moveTo(layer, x += 1);
    // The sprite drifts left while the car drives on, so the first move to the right marks the
    // recycling. The loop limit makes a layer that does not recycle fail the check below instead
    // of hanging.
    if (first.sprite->getPositionX() > previous) break;
    previous = first.sprite->getPositionX();
  }
  // Its centre is half a width past the right edge, so it comes back just out of view. Depth,
  // order and grey stay as they were.
  EXPECT_NEAR(first.sprite->getPositionX(), 512 + first.width / 2, 1e-3f);
  EXPECT_EQ(first.depth, 1);
  EXPECT_EQ(first.sprite->getZOrder(), 1);
  EXPECT_EQ(first.sprite->getColor().r, 170);

  BackgroundLayer once = record;
  once.oneShot = true;
  NewParallax* oneShot = NewParallax::create(content, harness->scene(), CCSize(1024, 640), &stage, &once, 4);
  // The car is still where the first loop left it; going back to the origin makes the new layer's
  // first step zero.
  car.at = CCPoint(0, 0);
  oneShot->preFrameUpdate(0);
  x = 0;
  for (int i = 0; i < 2000 && oneShot->isVisible(); ++i) moveTo(oneShot, x += 1);
  ASSERT_FALSE(oneShot->isVisible());
  const float parked = oneShot->entries[1].sprite->getPositionX();
  moveTo(oneShot, x + 50);
  // The car drove on another 50 units, which would have shifted a live entry.
  EXPECT_EQ(oneShot->entries[1].sprite->getPositionX(), parked);  // no longer moved
}

TEST_F(NewParallaxTest, ReversingPastTheRightEdgeReappearsOnTheLeft) {
  record.count = 1;
  record.speedX = 1;
  NewParallax* layer = make();
  QZSprite* sprite = layer->entries[0].sprite;
  // Half the width as shown on screen, which includes the sprite's horizontal scale.
  const float hw = sprite->getContentSize().width * sprite->getScaleX() / 2;
  float x = 0;
  float previous = sprite->getPositionX();
  for (int i = 0; i < 1000; ++i) {
    moveTo(layer, x -= 5);
    if (sprite->getPositionX() < previous) break;
    previous = sprite->getPositionX();
  }
  // Each frame moves the sprite 1.5 × 5 = 7.5 points to the right, and the limit lies 2 points
  // beyond the place where it is fully out of view.
  EXPECT_GT(previous + 1.5f * 5, 512 + hw + 2);  // this frame carried it past the right edge
  EXPECT_NEAR(sprite->getPositionX(), -512 - hw - 2, 1e-3f);
}

TEST_F(NewParallaxTest, CameraRelativeHeightAndAnimation) {
  record.count = 1;
  record.yRelativeToCamera = true;
  NewParallax* layer = make();
  content->prevCameraTarget = CCPoint(0, 10);
  content->cameraTarget = CCPoint(0, 12);
  moveTo(layer, 0);
  // Worked out: 0.8 × 28 = 22.4, less 320 and 200, gives -497.6.
  EXPECT_FLOAT_EQ(layer->entries[0].sprite->getPositionY(), 0.8f * (20 * 2 - 12) - 320 - 200);

  BackgroundLayer bobbing = record;
  bobbing.yRelativeToCamera = false;
  bobbing.hasAnimation = true;
  bobbing.animationAmp = 5;
  bobbing.animationSpeed = 2;
  NewParallax* animated = NewParallax::create(content, harness->scene(), CCSize(1024, 640), &stage, &bobbing, 4);
  const float y0 = animated->entries[0].sprite->getPositionY();
  animated->preFrameUpdate(0.1);
  EXPECT_NEAR(animated->animationTime, 0.1f, 1e-6f);
  // The stored time is plain seconds; the speed is applied inside the sine: 0.1 × 2 = 0.2, so the
  // sprite rises 5 × sin(0.2), about 0.99 points.
  EXPECT_NEAR(animated->entries[0].sprite->getPositionY(), y0 + 5 * std::sin(0.2), 1e-4f);
}

TEST_F(NewParallaxTest, TextureAndOpacityReachEverySprite) {
  record.count = 3;
  NewParallax* layer = make();
  layer->setLayerOpacity(0);
  for (auto& entry : layer->entries) EXPECT_EQ(entry.sprite->getOpacity(), 0);
  layer->setLayerOpacity(200);
  for (auto& entry : layer->entries) EXPECT_EQ(entry.sprite->getOpacity(), 200);
  layer->setTexture("sky-bg-cave");
  // The texture cache hands out one object per picture, so comparing pointers is enough to show
  // that the sprites changed.
  CCTexture2D* cave = CCTextureCache::sharedTextureCache()->addImage("sky-bg-cave.png");
  for (auto& entry : layer->entries) EXPECT_EQ(entry.sprite->getTexture(), cave);
  layer->setTexture("no-such-picture");
  // A name that cannot be loaded clears the old picture instead of leaving it up.
  for (auto& entry : layer->entries) EXPECT_EQ(entry.sprite->getTexture(), nullptr);
}

TEST_F(NewParallaxTest, MissingPictureOrNoLayersGiveAQuietEmptyLayer) {
  record.texture = "no-such-picture";
  for (bool continuous : {true, false}) {
    record.continuousParallax = continuous;
    NewParallax* layer = make(CCSize(1024, 640), 0);
    EXPECT_TRUE(layer->entries.empty());
    // With no entries, moving and fading have nothing to work on; the test only asks that both
    // calls return normally.
    moveTo(layer, 30);
    layer->setLayerOpacity(5);
  }
}

}  // namespace
