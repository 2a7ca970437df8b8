// The one-wheeler drawn on a GL context: casing, wheel and rider at their
// sizes, depths and adding order, the forearm over the vehicle until the
// crash moves the vehicle over the fallen rider once, and the Halloween
// costumes of the one-wheeler (cape after the torso, sleeve under) and the
// mini bike (no cape).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "cape_watch.h"
#include "remote_settings.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/bikes/PlayerCarMiniBike.h"
#include "vehicles/bikes/PlayerCarOneWheeler.h"

using cocos2d::CCNode;
using cocos2d::CCPoint;
using cocos2d::CCSize;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

using vehicle_test::CapeWatch;

// Gives each test a GL context, a physics world and a retained layer to hold the sprites. Nothing
// in these tests draws a frame: they read sizes, z and arrival numbers from the nodes.
class OneWheelerSpritesTest : public testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(256, 160);
    // Without a GL context the test bodies are skipped, but TearDown still runs. It repeats this
    // check because the pool was not pushed and the layer not created.
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    // Autoreleased nodes made during the test stay in this pool until TearDown pops it. The layer
    // takes its own retain, so it lives until it is released by hand.
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer = CCNode::create();
    layer->retain();
    soundEnabled = false;
    halloweenContent = false;
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // The world's pointer goes first, then the car, then the layer its sprites were added to. The
    // physics world is a member and outlives all three.
    vw.car = nullptr;
    car.reset();
    layer->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    selectedCarIndex = 1;
    halloweenContent = false;
  }
  PlayerCarOneWheeler& build() {
    selectedCarIndex = PlayerCarOneWheeler::kIndex;
    car = std::make_unique<PlayerCarOneWheeler>(&vw.physics, layer, nullptr, &stage, CCPoint(0.0f, 0.0f));
    vw.car = car.get();
    return *car;
  }
  // Index in the layer's child array, or -1 when the node is not a child or the layer has no
  // children yet.
  long at(CCNode* node) const {
    cocos2d::CCArray* list = layer->getChildren();
    for (unsigned i = 0; list && i < list->count(); ++i)
      if (list->objectAtIndex(i) == node) return static_cast<long>(i);
    return -1;
  }
  // Which of these nodes draws last: the highest z, then the latest added
  // (the engine sorts by z, then by order of arrival).
  static bool drawsAfter(CCNode* a, CCNode* b) {
    if (a->getZOrder() != b->getZOrder()) return a->getZOrder() > b->getZOrder();
    return a->getOrderOfArrival() > b->getOrderOfArrival();
  }
  // Drawn size from the sprite's own scale; a parent's scale does not count. The absolute value
  // lets a sprite mirrored by a negative scale pass as well.
  static CCSize metres(const cocos2d::CCSprite* sprite) {
    return CCSize(std::fabs(sprite->getContentSize().width * sprite->getScaleX()),
                  std::fabs(sprite->getContentSize().height * sprite->getScaleY()));
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  VehicleWorld vw;
  TestStage stage;
  CCNode* layer = nullptr;
  std::unique_ptr<PlayerCarOneWheeler> car;
};

TEST_F(OneWheelerSpritesTest, CasingWheelAndRiderAtTheirSizesDepthsAndOrder) {
  PlayerCarOneWheeler& one = build();
  ASSERT_TRUE(one.chassisSprite && one.chassisSprite->getTexture()) << "its art was generated";
  ASSERT_TRUE(one.wheelSprite && one.wheelSprite->getTexture());
  EXPECT_NEAR(metres(one.chassisSprite).width, 1.4222222f, 1e-3f);
  EXPECT_NEAR(metres(one.chassisSprite).height, 2.8444445f, 1e-3f);
  EXPECT_NEAR(metres(one.wheelSprite).width, 1.505f, 1e-3f);
  EXPECT_EQ(one.wheelSprite->body, one.wheelBody);
  ASSERT_TRUE(one.dirtEmitter && one.extraDirtEmitter);
  // The +1 checks ask for direct neighbours, so a node added between casing, wheel and the two
  // emitters fails them too.
  EXPECT_EQ(at(one.chassisSprite) + 1, at(one.wheelSprite)) << "the wheel over the casing";
  EXPECT_EQ(at(one.wheelSprite) + 1, at(one.extraDirtEmitter));
  EXPECT_EQ(at(one.extraDirtEmitter) + 1, at(one.dirtEmitter));
  // A sprite absent from the layer would give -1 and still be less. The ordered loop below starts
  // at -1 and needs a greater index, which rules that out for its seven parts.
  for (PhysicsSprite* part : one.rider.sprites) EXPECT_LT(at(part), at(one.chassisSprite)) << "the rider first";
  struct Part {
    RiderPart part;
    CCSize size;
    CCPoint offset;
    int z;
  };
  const Part parts[] = {
      {RiderPart::head, {0.96f, 0.96f}, {0, 0}, 1},         {RiderPart::torso, {0.5016f, 1.083f}, {1, -15}, 1},
      {RiderPart::thigh, {0.3675f, 0.78f}, {0, -15}, 1},    {RiderPart::shin, {0.3675f, 0.78f}, {0, 0}, 1},
      {RiderPart::foot, {0.6375f, 0.51f}, {-4, -35}, 1},    {RiderPart::upperArm, {0.325f, 0.75f}, {0, -5}, 1},
      {RiderPart::forearm, {0.3828125f, 0.853125f}, {0, -5}, 2},
  };
  long previous = -1;
  for (const Part& p : parts) {
    SCOPED_TRACE(static_cast<int>(p.part));
    PhysicsSprite* sprite = one.rider.sprite(p.part);
    EXPECT_NEAR(metres(sprite).width, p.size.width, 1e-3f);
    EXPECT_NEAR(metres(sprite).height, p.size.height, 1e-3f);
    EXPECT_EQ(sprite->offset, p.offset);
    EXPECT_EQ(sprite->getZOrder(), p.z);
    EXPECT_GT(at(sprite), previous) << "plain order: head, torso, thigh, shin, foot, upper arm, forearm";
    previous = at(sprite);
  }
  // The forearm was added before the casing, so it can draw later only through its higher z of 2.
  // The thigh shares the casing's z of 1 and goes under it by arrival.
  EXPECT_TRUE(drawsAfter(one.rider.sprite(RiderPart::forearm), one.chassisSprite)) << "the hand over the handle";
  EXPECT_TRUE(drawsAfter(one.chassisSprite, one.rider.sprite(RiderPart::thigh)));
  // The run's pause reaches both dirt emitters.
  one.setEffectsPaused(true);
  EXPECT_TRUE(one.dirtEmitter->isPaused());
  EXPECT_TRUE(one.extraDirtEmitter->isPaused());
}

TEST_F(OneWheelerSpritesTest, TheCrashPutsTheVehicleOverTheFallenRiderOnce) {
  PlayerCarOneWheeler& one = build();
  PhysicsSprite* forearm = one.rider.sprite(RiderPart::forearm);
  one.update(1.0f / 60.0f);
  EXPECT_EQ(forearm->getZOrder(), 2) << "not before the crash";
  // The flag is set by hand in place of a real head contact; the next update turns it into the
  // crash.
  one.headHit = true;
  one.update(1.0f / 60.0f);
  ASSERT_TRUE(one.isCrashed());
  // With all three at z 1 the order of arrival decides, so casing and wheel must have arrived
  // again after the forearm, the wheel last.
  for (CCNode* node : {static_cast<CCNode*>(forearm), static_cast<CCNode*>(one.chassisSprite),
                       static_cast<CCNode*>(one.wheelSprite)})
    EXPECT_EQ(node->getZOrder(), 1);
  EXPECT_TRUE(drawsAfter(one.chassisSprite, forearm));
  EXPECT_TRUE(drawsAfter(one.wheelSprite, one.chassisSprite));
  for (PhysicsSprite* part : one.rider.sprites) EXPECT_TRUE(drawsAfter(one.wheelSprite, part));
  // Once: a later update leaves the order alone.
  const unsigned arrival = one.wheelSprite->getOrderOfArrival();
  // Reordering a child gives it a new arrival number even when its z stays the same, so an equal
  // number shows that the wheel was not moved again.
  one.update(1.0f / 60.0f);
  EXPECT_EQ(one.wheelSprite->getOrderOfArrival(), arrival);
}

TEST_F(OneWheelerSpritesTest, InHalloweenTheCapeFollowsTheTorsoAndTheSleeveHangsLow) {
  if (!vehicle_test::startAdLibraryWithFestivals()) GTEST_SKIP() << "the ad library runs with other settings";
  halloweenContent = true;
  // The costume checks below mean nothing unless the vampire is chosen, so the test stops here
  // otherwise.
  ASSERT_EQ(PlayerCar::chooseDriverVariant(), PlayerCar::DriverVariant::vampire);
  struct Case {
    const char* name;
    RiderSpec spec;
    unsigned capes;
    CCPoint torsoOffset;
    float forearmOffsetY;
    int forearmZ;
  };
  const Case cases[] = {{"one-wheeler", RiderSpec::oneWheeler(), 1, {1, -5}, -10.0f, 1},
                        {"mini bike", RiderSpec::miniBike(), 0, {1, -3}, -5.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The children of the previous case must go, or its sprites would still sit in the layer while
    // the next rider is built.
    layer->removeAllChildrenWithCleanup(true);
    // Both cases use the one-wheeler's index, so the difference in capes comes from the RiderSpec
    // and not from the selected vehicle.
    CapeWatch watch(&vw.physics, layer, &stage, PlayerCarOneWheeler::kIndex);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    watch.chassisBody = vw.world()->CreateBody(&def);
    const BikeRider rider = buildBikeRider(watch, CCPoint(0, 2), vw.world(), c.spec);
    ASSERT_EQ(watch.capes.size(), c.capes);
    if (c.capes) {
      // Two sprites before the cape are the head and the torso, the first two in the plain adding
      // order.
      EXPECT_EQ(watch.capes[0].spritesBefore, 2u) << "right after the torso";
      EXPECT_EQ(watch.capes[0].z, 2);
      // The costume torso is half as wide again as the plain one: 0.5016 * 1.5 = 0.7524.
      EXPECT_NEAR(metres(rider.sprite(RiderPart::torso)).width, 0.7524f, 1e-3f);
    }
    EXPECT_EQ(rider.sprite(RiderPart::torso)->offset, c.torsoOffset);
    EXPECT_EQ(rider.sprite(RiderPart::forearm)->offset.y, c.forearmOffsetY);
    EXPECT_EQ(rider.sprite(RiderPart::forearm)->getZOrder(), c.forearmZ);
    EXPECT_EQ(rider.sprite(RiderPart::head)->offset, CCPoint(c.capes ? 5.0f : 0.0f, 0.0f));
  }
  // The one-wheeler's vampire keeps his sleeve low: the crash moves nothing.
  PlayerCarOneWheeler& one = build();
  // The sleeve already has z 1, level with the casing that was added after it, so the crash has
  // nothing to lift. An unchanged arrival number proves that the casing was not reordered.
  const unsigned arrival = one.chassisSprite->getOrderOfArrival();
  one.headHit = true;
  one.update(1.0f / 60.0f);
  EXPECT_EQ(one.chassisSprite->getOrderOfArrival(), arrival);
}

}  // namespace
