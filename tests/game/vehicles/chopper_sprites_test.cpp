// The chopper drawn: its pictures at their sizes, offsets and depths, the
// tube strips' stage tints, and the sissy bar's removal, after which
// nothing draws from or reads a seat tube (run under AddressSanitizer).
#include <cmath>

#include "foundation/CurvedSprite.h"
#include "foundation/PhysicsSprite.h"
#include "sprite_layer_fixture.h"
#include "vehicles/attachments/Cape.h"
#include "vehicles/bikes/PlayerCarChopperBike.h"

using vehicle_test::Pedal;

namespace {

// Builds the chopper on a sprite layer and compares each picture with the body it follows: its
// size in metres, offset, angle and drawing order. The two tube strips differ in that they stretch
// between a bodyA and a bodyB. Tints depend on the stage, so that test sets the stage before it
// builds. The last test breaks the bar off, waits until its bodies are gone and keeps stepping and
// drawing, which brings out a sprite that still holds one of them.
class ChopperSpritesTest : public vehicle_test::SpriteLayerFixture {
 protected:
  PlayerCarChopperBike& build() {
    return SpriteLayerFixture::build<PlayerCarChopperBike>(PlayerCarChopperBike::kIndex);
  }
  // A mirrored picture has a negative scale, so the size is taken without its sign.
  static float metresWide(const cocos2d::CCSprite* s) { return std::fabs(s->getContentSize().width * s->getScaleX()); }
  static float metresHigh(const cocos2d::CCSprite* s) { return std::fabs(s->getContentSize().height * s->getScaleY()); }
};

TEST_F(ChopperSpritesTest, PicturesAtTheirSizesOffsetsAndDepths) {
  PlayerCarChopperBike& c = build();
  struct Row {
    const char* name;
    PhysicsSprite* sprite;
    b2Body* body;
    float w, h, ox, oy, angle;
    int z;
  };
  const Row rows[] = {
      {"seat back", c.seatLower().sprite, c.seatLower().body, 0.2906085f, 1.77007f, 0, -58.263851f, 0, 1},
      {"body", c.chassisSprite, c.chassisBody, 3.4133334f, 1.7066667f, -41.6f, 22.4f, 0, 2},
      {"front tyre", c.frontWheelSprite, c.frontWheelBody, 1.1825f, 1.1825f, 0, 0, 0, 0},
      {"rear tyre", c.rearWheelSprite, c.rearWheelBody, 1.075f, 1.075f, 0, 0, 0, 0},
      {"fork top", c.forkTopSprite, c.forkTop, 1.0f, 1.0f, -41.25f, 41.25f, -0.6981317f, 2},
      {"fork bottom", c.forkBottomSprite, c.forkBottom, 0.2015764f, 0.631606f, 0, -81.1267f, 0, 2},
      {"seat tube top", c.seatTubeTopSprite, c.seatUpper().body, 0.2453597f, 0.312276f, -5.150674f, 95.00108f, 0, 2},
  };
  // The tyres are drawn 7.5 percent larger than their wheels: a radius of 0.5 gives a width of
  // 1.075 and the front's 0.55 gives 1.1825. The fork top's picture is turned by -40 degrees
  // against its body.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NE(r.sprite, nullptr);
    EXPECT_EQ(r.sprite->body, r.body);
    EXPECT_NEAR(metresWide(r.sprite), r.w, 1e-4f);
    EXPECT_NEAR(metresHigh(r.sprite), r.h, 1e-4f);
    EXPECT_FLOAT_EQ(r.sprite->offset.x, r.ox);
    EXPECT_FLOAT_EQ(r.sprite->offset.y, r.oy);
    EXPECT_FLOAT_EQ(r.sprite->angleOffset, r.angle);
    EXPECT_EQ(r.sprite->getParent(), layer);
    EXPECT_EQ(r.sprite->getZOrder(), r.z);
  }
  ASSERT_NE(c.seatTubeSprite, nullptr);
  EXPECT_EQ(c.seatTubeSprite->bodyA, c.seatUpper().body);
  EXPECT_EQ(c.seatTubeSprite->bodyB, c.seatLower().body);
  EXPECT_FLOAT_EQ(c.seatTubeSprite->offsetA, 0.91203f);
  EXPECT_FLOAT_EQ(c.seatTubeSprite->offsetB, -0.2f);
  EXPECT_FLOAT_EQ(c.seatTubeSprite->halfWidth, 0.0550595f);
  EXPECT_EQ(c.seatTubeSprite->vertexCount(), 18);
  EXPECT_EQ(c.seatTubeSprite->getZOrder(), 0);
  EXPECT_EQ(c.forkTubeSprite->bodyA, c.forkTop);
  EXPECT_EQ(c.forkTubeSprite->bodyB, c.forkBottom);
  EXPECT_EQ(c.forkTubeSprite->vertexCount(), 34);
  EXPECT_EQ(c.forkTubeSprite->getZOrder(), 1);
  ASSERT_NE(c.flag, nullptr);
  EXPECT_EQ(c.flag->anchorBody, c.seatUpper().body);
  // The flag hangs on the upper tube as its attachment, which ties it to the bar: it is let go
  // together with the tubes.
  EXPECT_EQ(c.seatUpper().attachment, c.flag);
  EXPECT_EQ(c.flag->getZOrder(), 2);
  // With a mask of 0 the cloth accepts no category, so it cannot push the chopper or the rider.
  for (b2Body* cloth : c.flag->getChainBodies()) EXPECT_EQ(cloth->GetFixtureList()->GetFilterData().maskBits, 0);
  for (PhysicsSprite* part : c.rider.sprites) EXPECT_EQ(part->getZOrder(), 3);
  ASSERT_NE(c.smokeEmitter, nullptr);
  EXPECT_EQ(c.smokeEmitter->getZOrder(), 3);
}

TEST_F(ChopperSpritesTest, TheTubeStripsTakeTheStagesTint) {
  struct Case {
    int stageId, gameMode;
    float red, green, blue;
  };
  const Case cases[] = {
      {1, 0, 1, 1, 1}, {21, 0, 100 / 255.0f, 100 / 255.0f, 100 / 255.0f}, {21, 1, 0, 0, 0}, {31, 1, 1, 0, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stageId * 10 + k.gameMode);
    // Must come before build, as the strips have their colour as soon as the car is made. Stage 21
    // appears in both modes, grey at 100/255 in one and black in the other, so the stage number
    // alone does not decide the tint.
    stage.stageId = k.stageId;
    stage.gameMode = k.gameMode;
    PlayerCarChopperBike& c = build();
    for (CurvedSprite* tube : {c.seatTubeSprite, c.forkTubeSprite}) {
      EXPECT_FLOAT_EQ(tube->color[0], k.red);
      EXPECT_FLOAT_EQ(tube->color[1], k.green);
      EXPECT_FLOAT_EQ(tube->color[2], k.blue);
    }
  }
}

// After the bar is gone the world steps and draws on; every sprite that
// read a seat tube has let go of it.
TEST_F(ChopperSpritesTest, NothingReadsTheSeatTubesOnceTheBarIsGone) {
  vw.addFlatGround();
  PlayerCarChopperBike& c = build();
  // The layer has to hang in the scene for drawFrame to reach the sprites.
  harness->scene()->addChild(layer);
  vw.drive(Pedal::none, 1.0);
  harness->drawFrame();
  // Both addresses are kept now, because the car's own pointers are null once the bar is gone and
  // readsBody needs the old ones to compare.
  b2Body* lower = c.seatLower().body;
  b2Body* upper = c.seatUpper().body;
  c.seatDurability = 0.0f;
  c.onImpact(64, lower, 1.0f);
  vw.step();
  ASSERT_EQ(c.seatLower().joint, nullptr);
  // Removal is due 3 s after the break, or 180 steps. The loop allows ten more and stops as soon
  // as the body is gone.
  for (int i = 0; i < 190 && c.seatLower().body; ++i) vw.step();
  ASSERT_EQ(c.seatLower().body, nullptr);
  EXPECT_EQ(c.seatUpper().body, nullptr);
  // The sprites outlive their bodies: they stay as objects, hidden and with no body to follow.
  for (PhysicsSprite* sprite : {static_cast<PhysicsSprite*>(c.seatTubeSprite), c.seatTubeTopSprite,
                                c.seatLower().sprite, static_cast<PhysicsSprite*>(c.flag)}) {
    EXPECT_FALSE(sprite->readsBody(lower));
    EXPECT_FALSE(sprite->readsBody(upper));
    EXPECT_EQ(sprite->body, nullptr);
    EXPECT_FALSE(sprite->isVisible());
  }
  EXPECT_EQ(c.seatTubeSprite->bodyB, nullptr);
  for (int frame = 0; frame < 30; ++frame) {
    vw.physics.step(1.0 / 60.0);
    vw.drive(Pedal::gas, 1.0 / 60.0);
    harness->drawFrame();
  }
  EXPECT_TRUE(std::isfinite(c.chassisBody->GetPosition().x));
  // The test put the layer into the scene, so it takes it out again; false leaves the layer's
  // actions and timers as they are.
  harness->scene()->removeChild(layer, false);
}

}  // namespace
