// The lowrider drawn: its pictures and their order, the night, hazard and
// Neon tints, the stretched pistons, the pop-up text made once the run has
// the car, and the measuring stick through a real hop and jump: when it arms,
// how it tells a hop from a jump, what ends each and what the pop-up shows.
#include <cmath>
#include <string>

#include "foundation/CurvedSprite.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/SplashText.h"
#include "foundation/TranslatedFormat.h"
#include "lowrider_support.h"
#include "sprite_layer_fixture.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/special/PlayerCarLowrider.h"

using vehicle_test::Pedal;
using vehicle_test::PedalRun;

namespace {


// Reporting headlights is what makes the night row of the tint test dark; stage id and mode are
// still set by hand.
struct NightStage : vehicle_test::TestStage {
  bool hasHeadlights() override { return true; }
};

class LowriderDrawnTest : public vehicle_test::SpriteLayerFixture {
 protected:
  void SetUp() override {
    SpriteLayerFixture::SetUp();
    // The base set-up may have skipped the test. A skip does not leave this function by itself, so
    // it returns before touching anything further.
    if (IsSkipped()) return;
    stage.gravity = -10.0f;
    lowriderHopRecord = 0;
    lowriderJumpRecord = 0;
  }
  void TearDown() override {
    // The tier and both records are globals that outlive a test. Without putting them back, a
    // later test would build its car at the low tier or measure against a height left over from
    // here.
    displayFacts().resolutionTier = 1;
    lowriderHopRecord = 0;
    lowriderJumpRecord = 0;
    SpriteLayerFixture::TearDown();
  }
  // The layers are handed over after construction because the pop-up is made by the first update
  // that finds a content layer. The two seconds without a pedal let the car drop and settle, and
  // they also leave the pop-up ready, so tests may use it straight away.
  PlayerCarLowrider& onFlatGround() {
    vw.addFlatGround();
    PlayerCarLowrider& low = build<PlayerCarLowrider>(PlayerCarLowrider::kIndex);
    low.contentLayer = &vw.queries;
    low.gameLayer = &run;
    hold(Pedal::none, 2.0);
    return low;
  }
  void hold(Pedal pedal, double seconds) {
    // The hydraulics read the pedal bytes of the run, while the world is driven with the pedal
    // itself. Both must say the same, or the car would be driven by one pedal while its struts
    // follow another.
    run.press(pedal);
    vw.drive(pedal, seconds);
  }
  PlayerCarLowrider& atHeights(int rear, int front);
  // The text sits in one of two labels, the bitmap one where it exists and otherwise the system
  // one. The pop-up must already have been made, so the content layer has to be set before this is
  // called.
  static std::string shown(PlayerCarLowrider& low) { return low.popup->textNode->bitmapLabel ? low.popup->textNode->bitmapLabel->getString() : low.popup->textNode->systemLabel->getString(); }
  PedalRun run;
};

// The lowrider at these height levels, settled on flat ground.
PlayerCarLowrider& LowriderDrawnTest::atHeights(int rear, int front) {
  // The catalogue is global, so it is built anew to drop levels set earlier. The new levels, entry
  // 2 for the rear and 3 for the front, must be in place before onFlatGround() constructs the car.
  carCatalog.clear();
  CarCatalog::build();
  carCatalog[PlayerCarLowrider::kIndex].upgrades[2].level = rear;
  carCatalog[PlayerCarLowrider::kIndex].upgrades[3].level = front;
  return onFlatGround();
}

TEST_F(LowriderDrawnTest, PicturesStandInTheirOrderAndPlaces) {
  PlayerCarLowrider& low = onFlatGround();
  const cocos2d::CCNode* order[] = {low.frontDust,           low.rearDust,           low.rearTireSprite,
                                    low.frontTireSprite,     low.chassisSprite,      low.chassisBackSprite,
                                    low.rearBottomPiston.sprite, low.rearTopPiston.sprite, low.frontBottomPiston.sprite,
                                    low.frontTopPiston.sprite, low.rearShaft.sprite,  low.frontShaft.sprite,
                                    low.gauge.stick,         low.gauge.arrow,        low.gauge.line,
                                    low.gauge.recordArrow,   low.gauge.recordLine};
  // Starting at -1 lets the first picture stand at place 0. After that each place must be higher
  // than the one before, so two swapped pictures fail at the second of the pair.
  long last = -1;
  for (const cocos2d::CCNode* node : order) {
    ASSERT_NE(node, nullptr);
    const long place = at(const_cast<cocos2d::CCNode*>(node));
    EXPECT_GT(place, last);
    last = place;
  }
  // Cocos draws a higher z over a lower one, so the main body covers the tyres and the tyres cover
  // the back picture.
  EXPECT_EQ(low.chassisSprite->getZOrder(), 2);
  EXPECT_EQ(low.rearTireSprite->getZOrder(), 1);
  EXPECT_EQ(low.chassisBackSprite->getZOrder(), 0);
  EXPECT_EQ(low.gauge.arrow->getZOrder(), 5);
  EXPECT_EQ(low.gauge.recordArrow->getZOrder(), 4);
  EXPECT_EQ(low.gauge.line->getZOrder(), 1);
  EXPECT_FLOAT_EQ(low.chassisSprite->offset.x, -9.0f);
  EXPECT_FLOAT_EQ(low.chassisSprite->offset.y, 48.0f);
  EXPECT_FLOAT_EQ(low.chassisBackSprite->offset.x, -8.0f);
  EXPECT_FLOAT_EQ(low.rearShaft.sprite->angleOffset, -0.35f);
  EXPECT_FLOAT_EQ(low.frontShaft.sprite->angleOffset, 0.1f);
  EXPECT_TRUE(low.frontShaft.sprite->isFlipX());
  EXPECT_FALSE(low.rearShaft.sprite->isFlipX());
  EXPECT_FLOAT_EQ(low.frontShaft.sprite->offset.x, -20.0f);
  // The gauge: hidden until a measurement, the stick standing on its foot.
  for (PhysicsSprite* sprite : {low.gauge.stick, low.gauge.arrow, low.gauge.line, low.gauge.recordArrow,
                                low.gauge.recordLine})
    EXPECT_FALSE(sprite->isVisible());
  EXPECT_FLOAT_EQ(low.gauge.stick->getAnchorPoint().y, 0.0f);
  // The red channel tells the marks apart: 0 on those of the current measurement, 255 on those of
  // the record.
  EXPECT_EQ(low.gauge.arrow->getColor().r, 0);
  EXPECT_EQ(low.gauge.recordArrow->getColor().r, 255);
  EXPECT_EQ(low.gauge.recordLine->getColor().r, 255);
  EXPECT_EQ(low.gauge.recordLine->getColor().g, 0);
  EXPECT_EQ(low.gauge.line->getColor().r, 0);
  // The driver's leg hangs on the main picture.
  EXPECT_NE(low.chassisSprite->getChildren(), nullptr);
}

TEST_F(LowriderDrawnTest, TheLowTierHalvesTheBodysOffsetsNotTheShafts) {
  // The tier has to be set before the car is built, since the offsets are checked without a single
  // update. For example, the chassis offset of (-9, 48) becomes (-4.5, 24), while the front shaft
  // keeps its -20.
  displayFacts().resolutionTier = 0;
  PlayerCarLowrider& low = build<PlayerCarLowrider>(PlayerCarLowrider::kIndex);
  EXPECT_TRUE(low.lowRes);
  EXPECT_FLOAT_EQ(low.chassisSprite->offset.x, -4.5f);
  EXPECT_FLOAT_EQ(low.chassisSprite->offset.y, 24.0f);
  EXPECT_FLOAT_EQ(low.chassisBackSprite->offset.y, 12.0f);
  EXPECT_FLOAT_EQ(low.rearShaft.sprite->offset.y, 8.0f);
  EXPECT_FLOAT_EQ(low.frontShaft.sprite->offset.x, -20.0f);
}

TEST_F(LowriderDrawnTest, NightHazardAndNeonTints) {
  struct Case {
    const char* name;
    bool night;
    int mode;
    int stageId;
    cocos2d::ccColor3B parts;
    cocos2d::ccColor3B antenna;
  };
  // The parts and the antenna are tinted by separate rules. Night and the hazard mode darken the
  // parts and leave the antenna white; stage 31 leaves the parts white and takes the green out of
  // the antenna.
  const Case cases[] = {
      {"day", false, 0, 1, {255, 255, 255}, {255, 255, 255}},
      {"night", true, 0, 21, {100, 100, 100}, {255, 255, 255}},
      {"hazard mode", false, 1, 1, {0, 0, 0}, {255, 255, 255}},
      {"neon", false, 0, 31, {255, 255, 255}, {255, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both stages live for one pass of the loop, so the car that was given a pointer to one of
    // them is destroyed at the end of the pass.
    NightStage night;
    vehicle_test::TestStage day;
    vehicle_test::TestStage& on = c.night ? night : day;
    on.gameMode = c.mode;
    on.stageId = c.stageId;
    car.reset();
    selectedCarIndex = PlayerCarLowrider::kIndex;
    car.reset(createVehicle(PlayerCarLowrider::kIndex, &vw.physics, layer, nullptr, &on, cocos2d::CCPoint(0, 0), false));
    vw.car = car.get();
    // Casting to a reference throws if the factory returns another type, which fails the test here
    // rather than at some later field.
    auto& low = dynamic_cast<PlayerCarLowrider&>(*car);
    for (PhysicsSprite* part : {low.rearShaft.sprite, low.rearBottomPiston.sprite, low.rearTopPiston.sprite,
                                low.frontBottomPiston.sprite, low.frontTopPiston.sprite, low.frontShaft.sprite}) {
      EXPECT_EQ(part->getColor().r, c.parts.r);
      EXPECT_EQ(part->getColor().g, c.parts.g);
    }
    int bands = 0;
    cocos2d::CCArray* children = layer->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
      auto* band = dynamic_cast<CurvedSprite*>(static_cast<cocos2d::CCNode*>(children->objectAtIndex(i)));
      // Other curved sprites may hang on the layer too, so a band counts if its first body is the
      // second or third antenna segment.
      if (!band || (band->bodyA != low.antenna[1] && band->bodyA != low.antenna[2])) continue;
      ++bands;
      EXPECT_EQ(band->getZOrder(), -1);
      // The band holds its colour as fractions of one, so 255 is compared as 1 and a missing green
      // as 0.
      EXPECT_NEAR(band->color[0], c.antenna.r / 255.0f, 1e-3f);
      EXPECT_NEAR(band->color[1], c.antenna.g / 255.0f, 1e-3f);
    }
    EXPECT_EQ(bands, 2) << "the second and third segments each draw a band";
    // The world lets go of the car before it is destroyed, so no stale pointer stays behind.
    // Emptying the layer keeps this case's bands out of the next count.
    vw.car = nullptr;
    car.reset();
    layer->removeAllChildren();
  }
}

TEST_F(LowriderDrawnTest, TheBottomPistonStretchesOverItsSpanAndANoughtSpanDrawsNothing) {
  PlayerCarLowrider& low = onFlatGround();
  const LowriderPart& piston = low.rearBottomPiston;
  EXPECT_NEAR(piston.lengthScale * 1.0f, piston.sprite->getScaleX(), 0.5f);  // made 1 m wide
  low.update(1.0f / 60.0f);
  const float span = (low.rearWheel->GetPosition() - low.rearStrut.joint->GetAnchorA()).Length();
  // A real distance between wheel and anchor is needed first; with a span near nought the scale
  // check below would pass on almost any small value.
  EXPECT_GT(span, 0.3f);
  EXPECT_NEAR(piston.sprite->getScaleX(), piston.lengthScale * span, 1e-4f);
  // The wheel moved onto the strut's anchor: a span of nought.
  low.rearWheel->SetTransform(low.rearStrut.joint->GetAnchorA(), 0.0f);
  low.update(1.0f / 60.0f);
  // With no distance there is no direction either. The width must become exactly nought and the
  // angle must stay a finite number, as a NaN would spread into the body's transform.
  EXPECT_FLOAT_EQ(piston.sprite->getScaleX(), 0.0f);
  EXPECT_TRUE(std::isfinite(piston.body->GetAngle()));
}

TEST_F(LowriderDrawnTest, ThePopUpIsMadeOnceTheRunHasTheCar) {
  vw.addFlatGround();
  PlayerCarLowrider& low = build<PlayerCarLowrider>(PlayerCarLowrider::kIndex);
  low.update(1.0f / 60.0f);
  EXPECT_EQ(low.popup, nullptr);
  low.contentLayer = &vw.queries;
  low.update(1.0f / 60.0f);
  ASSERT_NE(low.popup, nullptr);
  // The first pointer is kept to show that a further update reuses the pop-up instead of making a
  // second one on the layer.
  SplashText* made = low.popup;
  EXPECT_EQ(made->getParent(), layer);
  EXPECT_EQ(made->getZOrder(), 5);
  EXPECT_FLOAT_EQ(made->baseScale, 0.025f);
  EXPECT_FLOAT_EQ(made->holdLength, 12.0f);
  EXPECT_FALSE(made->removeWhenDone);
  low.update(1.0f / 60.0f);
  EXPECT_EQ(low.popup, made);
}

TEST_F(LowriderDrawnTest, AHopReadsTheFrontWheelAgainstTheRecord) {
  // A low rear and a much higher front make the release throw up the front wheel while the rear
  // stays down, which is what counts as a hop.
  PlayerCarLowrider& low = atHeights(1, 10);
  hold(Pedal::both, 1.0);
  bool shownWhileHopping = false;
  // The hopping phase lasts for part of the flight, so the car is looked at after each frame, for
  // 200 frames or about 3.3 s.
  for (int i = 0; i < 200; ++i) {
    hold(Pedal::none, 1.0 / 60.0);
    if (low.gauge.phase == LowriderGauge::hopping) {
      // A step of no time refreshes the visibility without moving the measurement on.
      low.update(0.0f);  // the visibility follows at the next update
      shownWhileHopping = shownWhileHopping || low.gauge.stick->isVisible();
      // Two metres ahead of where the front wheel was let go.
      EXPECT_NEAR(low.gauge.stickBody->GetPosition().x, low.gauge.releaseFront.x + 2.0f, 1e-5f);
    }
  }
  EXPECT_TRUE(shownWhileHopping);
  ASSERT_GT(lowriderHopRecord, 0);
  EXPECT_EQ(shown(low), formatTranslated("RECORD HOP!\n     %d cm", {lowriderHopRecord}));
  EXPECT_TRUE(low.popup->pulsing);
  EXPECT_FLOAT_EQ(low.popup->holdLength, 18.0f);
  EXPECT_EQ(low.gauge.phase, LowriderGauge::waiting);
  EXPECT_FALSE(low.gauge.stick->isVisible());
  EXPECT_EQ(lowriderJumpRecord, 0);
  // Below a high record the height shows, steady and for 2 s.
  lowriderHopRecord = 1000;
  hold(Pedal::none, 1.0);
  hold(Pedal::both, 1.0);
  for (int i = 0; i < 200; ++i) hold(Pedal::none, 1.0 / 60.0);
  EXPECT_EQ(lowriderHopRecord, 1000);
  // The best height starts again at nought with each measurement, so a value above nought proves
  // that this second hop was read although it set no record.
  ASSERT_GT(low.gauge.best, 0);
  EXPECT_EQ(shown(low), formatTranslated("Hopped     \n%d cm!    ", {low.gauge.best}));
  EXPECT_FALSE(low.popup->pulsing);
  EXPECT_FLOAT_EQ(low.popup->holdLength, 12.0f);
}

TEST_F(LowriderDrawnTest, AJumpReadsTheLowerWheelsBottomFromTheMiddle) {
  // With both ends raised well the release lifts both wheels nearly together, which the gauge
  // takes for a jump.
  PlayerCarLowrider& low = atHeights(5, 15);
  hold(Pedal::both, 1.0);
  bool jumped = false;
  for (int i = 0; i < 240; ++i) {
    hold(Pedal::none, 1.0 / 60.0);
    if (low.gauge.phase == LowriderGauge::jumping && !jumped) {
      jumped = true;
      // The release points are wheel centres. Taking the wheel radius of 0.55 from their middle
      // puts the foot of the stick on the ground.
      const b2Vec2 middle = 0.5f * (low.gauge.releaseFront + low.gauge.releaseRear);
      EXPECT_NEAR(low.gauge.stickBody->GetPosition().x, middle.x, 1e-5f);
      EXPECT_NEAR(low.gauge.stickBody->GetPosition().y, middle.y - 0.55f, 1e-5f);
      // A jump centres its line on the stick, whereas a hop anchors it at the right end.
      EXPECT_FLOAT_EQ(low.gauge.line->getAnchorPoint().x, 0.5f);
    }
  }
  ASSERT_TRUE(jumped);
  ASSERT_GT(lowriderJumpRecord, 50);
  EXPECT_EQ(lowriderHopRecord, 0);
  EXPECT_EQ(shown(low), formatTranslated("RECORD JUMP!\n      %d cm", {lowriderJumpRecord}));
  EXPECT_TRUE(low.popup->pulsing);
}

// The gauge's rules on views made by hand.
class LowriderGaugeRulesTest : public LowriderDrawnTest {
 protected:
  void SetUp() override {
    LowriderDrawnTest::SetUp();
    if (IsSkipped()) return;
    low = &onFlatGround();
    popup = low->popup;
    ASSERT_NE(popup, nullptr);
  }
  // The wheel centres are 0.55 up, one radius, so the ground is at height 0 and a wheel's height
  // above it is its y minus 0.55. A contact count of 0 means that the wheel is off the ground.
  static LowriderGaugeView standing() {
    LowriderGaugeView v;
    v.rear = b2Vec2(-2.0f, 0.55f);
    v.front = b2Vec2(2.2f, 0.55f);
    v.chassis = b2Vec2(0.0f, 1.0f);
    v.rearContacts = v.frontContacts = 64;
    return v;
  }
  LowriderGauge& armed() {
    LowriderGauge& g = low->gauge;
    // Arming during a measurement keeps the old phase, so both fields are reset by hand. Otherwise
    // the phase of the previous row would leak into this one.
    g.phase = LowriderGauge::waiting;
    g.measuring = false;
    EXPECT_TRUE(g.arm(standing(), true, -10.0f));
    return g;
  }
  PlayerCarLowrider* low = nullptr;
  SplashText* popup = nullptr;
};

TEST_F(LowriderGaugeRulesTest, TakeOffTellsAHopFromAJump) {
  struct Case {
    const char* name;
    bool rearDown, frontDown;
    float apart;
    int phase;
  };
  // The time between the two wheels' contact changes decides. With the front alone up, 0.3 s is a
  // hop and 0.1 s is not yet one; with both up, 0.2 s is a jump and 0.3 s is too far apart.
  const Case cases[] = {
      {"both down", true, true, 1.0f, LowriderGauge::waiting},
      {"front up long after the rear changed", true, false, 0.3f, LowriderGauge::hopping},
      {"front up right after the rear changed", true, false, 0.1f, LowriderGauge::waiting},
      {"both up together", false, false, 0.2f, LowriderGauge::jumping},
      {"both up, far apart", false, false, 0.3f, LowriderGauge::waiting},
      {"rear up only", false, true, 1.0f, LowriderGauge::waiting},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LowriderGauge& g = armed();
    LowriderGaugeView v = standing();
    v.rearContacts = c.rearDown ? 64 : 0;
    v.frontContacts = c.frontDown ? 64 : 0;
    v.frontChanged = 5.0f;
    v.rearChanged = 5.0f - c.apart;
    g.step(v, popup);
    EXPECT_EQ(g.phase, c.phase);
    // A take-off that fits neither kind does not cancel the measurement; the gauge stays armed and
    // goes on waiting.
    EXPECT_TRUE(g.measuring);
    if (c.phase == LowriderGauge::hopping) {
      // The front wheel was released at x 2.2 and the stick stands 2 m ahead of it, at 4.2; its
      // foot is at 0.55 - 0.55 = 0.
      EXPECT_NEAR(g.stickBody->GetPosition().x, 4.2f, 1e-5f);
      EXPECT_NEAR(g.stickBody->GetPosition().y, 0.0f, 1e-5f);
      EXPECT_FLOAT_EQ(g.line->getAnchorPoint().x, 1.0f);
    }
  }
}

TEST_F(LowriderGaugeRulesTest, WhatEndsAHop) {
  struct Case {
    const char* name;
    bool pedal, frontDown;
    float rearRise;
    bool read;
  };
  // The order inside a step shows in the pedal row: the height is read before the pedal ends the
  // measurement. A landed front wheel or a lifted rear ends it without a reading.
  const Case cases[] = {
      {"rising freely", false, false, 0.0f, true},
      {"a pedal: read, then ended", true, false, 0.0f, true},
      {"the front lands", false, true, 0.0f, false},
      {"the rear lifts over 0.1", false, false, 0.15f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lowriderHopRecord = 0;
    LowriderGauge& g = armed();
    // The take-off is skipped by setting the phase and placing the stick where a take-off from
    // standing() would have put it.
    g.phase = LowriderGauge::hopping;
    g.stickBody->SetTransform(b2Vec2(4.2f, 0.0f), 0.0f);
    LowriderGaugeView v = standing();
    v.front.y = 1.555f;  // 1.005 m above the ground
    v.frontVy = 2.0f;
    v.frontContacts = c.frontDown ? 64 : 0;
    v.rear.y += c.rearRise;
    v.pedalUsed = c.pedal;
    g.step(v, popup);
    // The wheel's bottom is at 1.555 - 0.55 = 1.005 m, which is cut to 100 cm. The spare 0.005
    // keeps float rounding from turning it into 99.
    EXPECT_EQ(lowriderHopRecord, c.read ? 100 : 0);
    EXPECT_EQ(g.measuring, !c.pedal && c.read);
    if (c.read) {
      EXPECT_NEAR(g.markerBody->GetPosition().x, 4.4f, 1e-5f);
      EXPECT_NEAR(g.markerBody->GetPosition().y, 1.005f, 1e-5f);
      EXPECT_NEAR(popup->getPositionY(), 1.005f + 3.5f, 1e-5f);
    }
  }
}

TEST_F(LowriderGaugeRulesTest, AJumpEndsOnlyOnTouchingDownWhileFalling) {
  lowriderJumpRecord = 0;
  LowriderGauge& g = armed();
  g.phase = LowriderGauge::jumping;
  g.stickBody->SetTransform(b2Vec2(0.1f, 0.0f), 0.0f);
  LowriderGaugeView v = standing();
  // The front wheel is higher, so the rear one counts: 2.555 - 0.55 = 2.005 m, read as 200 cm.
  v.rear.y = 2.555f;  // its bottom 2.005 m up
  v.front.y = 3.0f;
  v.chassisVy = 1.0f;
  v.frontContacts = 64;  // a wheel brushing a ramp on the way up
  v.rearContacts = 0;
  g.step(v, popup);
  EXPECT_EQ(g.phase, LowriderGauge::jumping);
  EXPECT_EQ(lowriderJumpRecord, 200);
  EXPECT_NEAR(popup->getPositionY(), 2.005f + 7.5f, 1e-4f);
  // Falling, no reading; touching while falling ends it.
  v.chassisVy = -1.0f;
  v.frontContacts = 0;
  v.rear.y = 3.55f;
  // The lower wheel is now the front at 3.0, whose bottom at 2.45 m would beat the record of 200.
  // It is not read because the chassis is falling.
  g.step(v, popup);
  EXPECT_EQ(lowriderJumpRecord, 200);
  EXPECT_TRUE(g.measuring);
  v.rearContacts = 64;
  g.step(v, popup);
  EXPECT_EQ(g.phase, LowriderGauge::waiting);
  EXPECT_FALSE(g.measuring);
}

}  // namespace
